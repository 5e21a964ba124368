// A toolkit font that keeps a pre-rendered glyph bitmap (white ink on black,
// coverage in the green channel) for every printable ASCII code, so drawing
// text never calls the toolkit's text renderer. The glyphs are measured when
// first asked for after a change, and each is drawn when first drawn with: a
// font that is never used (the buttons of hidden bars) or changed before use
// (a profile's font replacing the default) costs no rendering, nor the
// toolkit's caches that rendering fills, and measuring a layout before the
// window shows draws no glyph. Part of the wx shell.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "gfx/orvo_glyph_table.h"

class orvo_font : public wxFont, public orvo_glyph_table {
  public:
    orvo_font(int point_size, wxFontFamily family, int style, wxFontWeight weight, bool underlined,
              const wxString &face_name, wxFontEncoding encoding);

    // The glyphs of codes 32..126 are rendered again from the current font
    // when next asked for.
    void rebuild_font_glyphs();

    static constexpr int max_point_size = 300;

    // Sets the size (1..max_point_size; below 1 changes nothing) and
    // rebuilds the glyphs.
    void SetPointSize(int points) override;
    // Takes face name, style, underline and weight from f, then its point size
    // (one glyph rebuild, after all attributes are set). The family is kept.
    void bulk_change_font(const wxFont &f);

    // Number of glyph rebuilds so far (lets callers see whether glyphs changed).
    int rebuild_count() const { return rebuilds; }

  private:
    void build_glyphs() override;
    orvo_bitmap *draw_glyph(int code) override;

    int rebuilds = 0;
};

// The three fonts shared by all windows; null until create_global_fonts().
extern orvo_font *global_font;
extern orvo_font *global_button_small_font;
extern orvo_font *global_button_large_font;

// Called once at start-up (after the toolkit is up, before any window):
// global_font at main_font_size, family modern; the button fonts at 7 and 10
// points, family teletype. Calling it again does nothing.
void create_global_fonts(int main_font_size);
