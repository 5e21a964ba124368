#include "gfx/orvo_font.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_bitmap_wx.h"

orvo_font *global_font = nullptr;
orvo_font *global_button_small_font = nullptr;
orvo_font *global_button_large_font = nullptr;

orvo_font::orvo_font(int point_size, wxFontFamily family, int style, wxFontWeight weight,
                     bool underlined, const wxString &face_name, wxFontEncoding encoding)
    : wxFont(point_size, family, wxFontStyle(style), weight, underlined, face_name, encoding) {
    rebuild_font_glyphs();
}

void orvo_font::rebuild_font_glyphs() {
    if (!IsOk())
        return;
    glyphs_outdated();
    rebuilds++;
}

// Every glyph is measured at once; each is drawn when first asked for (most
// windows draw few of them, and measuring costs half of what drawing does).
// A glyph measured empty takes no room.
void orvo_font::build_glyphs() {
    if (!IsOk())
        return;
    wxBitmap scratch(1, 1, 24); // some ports measure text only with a bitmap selected
    wxMemoryDC dc(scratch);
    dc.SetFont(*this);
    for (int c = first_glyph; c <= last_glyph; c++) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(wxUniChar(char(c)), 1), &w, &h);
        set_glyph_size(c, w, h);
    }
    dc.SelectObject(wxNullBitmap);
}

// One character drawn white on black into a bitmap of its text extent.
orvo_bitmap *orvo_font::draw_glyph(int code) {
    int w = 0, h = 0;
    GetCharacterSize(code, &w, &h);
    if (w < 1 || h < 1)
        return new orvo_bitmap(0, 0);
    wxBitmap canvas(w, h, 24);
    wxMemoryDC dc(canvas);
    dc.SetFont(*this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetTextBackground(*wxBLACK);
    dc.DrawText(wxString(wxUniChar(char(code)), 1), 0, 0);
    dc.SelectObject(wxNullBitmap);
    return new orvo_bitmap(orvo_bitmap_from_wx(canvas));
}

void orvo_font::SetPointSize(int points) {
    // A size below 1 is refused; a huge one would make glyph tables of
    // hundreds of megabytes, so sizes are capped.
    if (points < 1)
        return;
    wxFont::SetPointSize(std::min(points, max_point_size));
    rebuild_font_glyphs();
}

void orvo_font::bulk_change_font(const wxFont &f) {
    if (!f.IsOk())
        return;
    const wxString face = f.GetFaceName();
    if (!face.empty())
        SetFaceName(face);
    SetStyle(f.GetStyle());
    SetUnderlined(f.GetUnderlined());
    SetWeight(f.GetWeight());
    SetPointSize(f.GetPointSize());
}

void create_global_fonts(int main_font_size) {
    if (global_font)
        return;
    global_font = new orvo_font(main_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                wxFONTWEIGHT_NORMAL, false, wxEmptyString, wxFONTENCODING_DEFAULT);
    global_button_small_font =
        new orvo_font(7, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxEmptyString, wxFONTENCODING_DEFAULT);
    global_button_large_font =
        new orvo_font(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxEmptyString, wxFONTENCODING_DEFAULT);
}
