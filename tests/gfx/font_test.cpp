// Fonts and bitmap conversions against the real toolkit (needs the X server).
#include <cstring>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_bitmap_wx.h"
#include "gfx/orvo_font.h"

namespace {

// Fixed-pitch family with normal style and weight, no underline and default encoding; only the
// point size varies between tests.
orvo_font make_font(int size) {
    return orvo_font(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                     wxEmptyString, wxFONTENCODING_DEFAULT);
}

// Glyphs are white ink on black, so the brightest green channel measures the strongest ink: 0
// means a blank glyph.
int max_green(const orvo_bitmap &b) {
    int m = 0;
    for (int y = 0; y < b.GetHeight(); y++)
        for (int x = 0; x < b.GetWidth(); x++)
            m = std::max(m, orvo_pixel::green(b.get_pixel(x, y)));
    return m;
}

// Only codes 32 to 126 have glyphs. A tab reports a size of 0 and writes 0 to both outputs, and
// empty text measures 0 by 0.
TEST(orvo_font, glyph_table_holds_printable_ascii_only) {
    orvo_font f = make_font(10);
    for (int c = 0; c < 128; c++) {
        const bool printable = c >= 32 && c <= 126;
        EXPECT_EQ(f.glyph(c) != nullptr, printable) << c;
    }
    int w = -1, h = -1;
    EXPECT_EQ(f.GetCharacterSize('\t', &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    f.GetTextSize("", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Each glyph bitmap has exactly the extent the toolkit's DC measures for that character drawn
// alone. The space glyph has no ink, while M reaches at least 200.
TEST(orvo_font, glyphs_are_white_ink_on_black_at_the_text_extent) {
    orvo_font f = make_font(12);
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(f);
    for (int c : {'M', 'i', ' ', '~'}) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(char(c)), &w, &h);
        const orvo_bitmap *g = f.glyph(c);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetWidth(), w) << char(c);
        EXPECT_EQ(g->GetHeight(), h) << char(c);
    }
    EXPECT_EQ(max_green(*f.glyph(' ')), 0);
    EXPECT_GE(max_green(*f.glyph('M')), 200); // full ink on the stems
}

// The tab adds no width, so "a\tb" is exactly as wide as a plus b, and the text is as tall as one
// character.
TEST(orvo_font, text_size_is_the_sum_of_glyph_widths) {
    orvo_font f = make_font(10);
    int wa, wb, h, w, th;
    f.GetCharacterSize('a', &wa, &h);
    f.GetCharacterSize('b', &wb, nullptr);
    f.GetTextSize("a\tb", &w, &th);
    EXPECT_EQ(w, wa + wb);
    EXPECT_EQ(th, h);
}

// A valid size change rebuilds once and makes M wider. Sizes 0 and -7 are refused without a
// rebuild, and 100000 is cut down to max_point_size.
TEST(orvo_font, set_point_size_rebuilds_the_glyphs) {
    orvo_font f = make_font(8);
    const int before = f.rebuild_count(), small = f.GetCharacterSize('M', nullptr, nullptr);
    f.SetPointSize(24);
    EXPECT_EQ(f.rebuild_count(), before + 1);
    EXPECT_EQ(f.GetPointSize(), 24);
    EXPECT_GT(f.GetCharacterSize('M', nullptr, nullptr), small);
    f.SetPointSize(0); // refused
    f.SetPointSize(-7);
    EXPECT_EQ(f.GetPointSize(), 24);
    EXPECT_EQ(f.rebuild_count(), before + 1);
    f.SetPointSize(100000); // capped
    EXPECT_EQ(f.GetPointSize(), orvo_font::max_point_size);
}

// One bulk change copies size, style, weight and underline and rebuilds once; the glyphs then
// match the toolkit's extents in the new font.
TEST(orvo_font, bulk_change_rebuilds_once_with_every_attribute) {
    orvo_font f = make_font(9);
    const int before = f.rebuild_count();
    const wxFont chosen(15, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true);
    f.bulk_change_font(chosen);
    EXPECT_EQ(f.rebuild_count(), before + 1);
    EXPECT_EQ(f.GetPointSize(), 15);
    EXPECT_EQ(f.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(f.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(f.GetUnderlined());
    // The glyphs were rendered with the new attributes.
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(f);
    for (int c : {'M', 'w'}) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(char(c)), &w, &h);
        int gw, gh;
        f.GetCharacterSize(c, &gw, &gh);
        EXPECT_EQ(gw, w);
        EXPECT_EQ(gh, h);
    }
    f.bulk_change_font(wxNullFont); // an invalid font changes nothing
    EXPECT_EQ(f.rebuild_count(), before + 1);
}

// Glyphs are rendered when first read after a change; a plain table copied
// from a font that has not rendered yet still gets the font's glyphs.
TEST(orvo_font, glyphs_of_a_change_come_with_the_first_read) {
    orvo_font f = make_font(8);
    f.SetPointSize(11);
    f.SetPointSize(20);
    // The copy is only the glyph table of a font that has not rendered since its two size changes.
    // Reading from the copy must still give glyphs rendered at 20 points, the same size the font
    // itself later reports.
    const orvo_glyph_table copy = f;
    ASSERT_NE(copy.glyph('M'), nullptr);
    int w = 0, h = 0;
    f.GetCharacterSize('M', &w, &h);
    EXPECT_EQ(copy.glyph('M')->GetWidth(), w);
    EXPECT_EQ(copy.glyph('M')->GetHeight(), h);
    EXPECT_GE(max_green(*copy.glyph('M')), 200);
    orvo_font small = make_font(8);
    int small_h = 0;
    small.GetCharacterSize('M', nullptr, &small_h);
    EXPECT_GT(h, small_h); // rendered at 20 points, not 8 or 11
}

// The character drawn alone, white on black, into a bitmap of its extent.
orvo_bitmap drawn_alone(const wxFont &f, int code) {
    // The one-pixel bitmap only gives the DC something to measure with; the real canvas is made at
    // the measured extent below.
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(f);
    const wxString s(wxUniChar(char(code)), 1);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(s, &w, &h);
    wxBitmap canvas(w, h, 24);
    dc.SelectObject(canvas);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetTextBackground(*wxBLACK);
    dc.DrawText(s, 0, 0);
    // The canvas is released from the DC before it is converted, so the conversion reads a bitmap
    // that no DC holds.
    dc.SelectObject(wxNullBitmap);
    return orvo_bitmap_from_wx(canvas);
}

// Measuring text draws no glyph; a glyph drawn when first asked for has
// the very pixels of its character drawn alone, in plain and slanted fonts.
TEST(orvo_font, glyphs_are_drawn_when_first_used_with_the_same_pixels) {
    // Measuring "Hello, world" draws nothing, so the whole range from first_glyph to last_glyph is
    // still undrawn. Reading H draws exactly one glyph.
    orvo_font f = make_font(10);
    int w = 0, h = 0;
    f.GetTextSize("Hello, world", &w, &h);
    EXPECT_GT(w, 0);
    EXPECT_EQ(f.undrawn_count(), orvo_glyph_table::last_glyph - orvo_glyph_table::first_glyph + 1);
    ASSERT_NE(f.glyph('H'), nullptr);
    EXPECT_EQ(f.undrawn_count(), orvo_glyph_table::last_glyph - orvo_glyph_table::first_glyph);

    orvo_font slanted = make_font(10);
    slanted.bulk_change_font(wxFont(15, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD));
    for (const orvo_font *font : {&f, &slanted}) {
        for (int c : {'M', 'i', 'j', 'W', '_', '@', '~', ' '}) {
            const orvo_bitmap alone = drawn_alone(*font, c);
            const orvo_bitmap *g = font->glyph(c);
            ASSERT_NE(g, nullptr);
            ASSERT_EQ(g->GetWidth(), alone.GetWidth()) << char(c);
            ASSERT_EQ(g->GetHeight(), alone.GetHeight()) << char(c);
            // Pixels are four bytes each. Every row of the glyph must be identical to the
            // character drawn alone, both in the plain font and in the bold italic one.
            for (int y = 0; y < g->GetHeight(); y++)
                ASSERT_EQ(0, memcmp(g->row(y), alone.row(y), sizeof(std::uint32_t) * g->GetWidth()))
                    << char(c) << " row " << y;
        }
    }
}

// The first call makes the text font at 12 points, the small button font at 7 and a teletype large
// button font at 10. A later call with 20 keeps the same objects and sizes.
TEST(orvo_font, global_fonts_are_created_once) {
    create_global_fonts(12);
    ASSERT_NE(global_font, nullptr);
    ASSERT_NE(global_button_small_font, nullptr);
    ASSERT_NE(global_button_large_font, nullptr);
    EXPECT_EQ(global_font->GetPointSize(), 12);
    EXPECT_EQ(global_button_small_font->GetPointSize(), 7);
    EXPECT_EQ(global_button_large_font->GetPointSize(), 10);
    EXPECT_EQ(global_button_large_font->GetFamily(), wxFONTFAMILY_TELETYPE);
    orvo_font *first = global_font;
    create_global_fonts(20);
    EXPECT_EQ(global_font, first);
    EXPECT_EQ(global_font->GetPointSize(), 12);
}

// "Hello" is rendered at (2, 2) on black. More than 20 pixels must be lit, and none outside the
// box from (2, 2) of the measured text size.
TEST(orvo_font, renders_text_into_a_bitmap) {
    orvo_font f = make_font(12);
    orvo_bitmap b(100, 30);
    b.Clear(orvo_BLACK);
    b.RenderText(&f, "Hello", 2, 2, orvo_WHITE, orvo_BLACK);
    int w, h;
    f.GetTextSize("Hello", &w, &h);
    int inked = 0, outside = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 100; x++) {
            const bool lit = b.get_color(x, y) != orvo_BLACK;
            inked += lit;
            outside += lit && (x < 2 || y < 2 || x >= 2 + w || y >= 2 + h);
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}

// pack takes alpha first, then red, green, blue: the image alpha 7 stays 7. A masked image gives
// alpha 0 to pixels of the mask colour and 255 to the rest. An empty wxImage yields a bitmap that
// is not OK.
TEST(bitmap_conversion, image_keeps_alpha_or_mask) {
    wxImage image(2, 1);
    image.SetRGB(0, 0, 10, 20, 30);
    image.SetRGB(1, 0, 40, 50, 60);
    image.SetAlpha();
    image.SetAlpha(0, 0, 7);
    image.SetAlpha(1, 0, 255);
    const orvo_bitmap b(image);
    EXPECT_EQ(b.get_pixel(0, 0), orvo_pixel::pack(7, 10, 20, 30));
    EXPECT_EQ(b.get_pixel(1, 0), orvo_pixel::pack(255, 40, 50, 60));

    wxImage masked(2, 1);
    masked.SetRGB(0, 0, 1, 2, 3);
    masked.SetRGB(1, 0, 9, 9, 9);
    masked.SetMaskColour(1, 2, 3);
    const orvo_bitmap m(masked);
    EXPECT_EQ(orvo_pixel::alpha(m.get_pixel(0, 0)), 0);
    EXPECT_EQ(m.get_pixel(1, 0), orvo_pixel::pack(255, 9, 9, 9));

    const orvo_bitmap bad{wxImage()};
    EXPECT_FALSE(bad.IsOk());
}

// The toolkit copy keeps only red, green and blue, so the pixel with alpha 0 shows as 10, 200, 30.
// Converting back gives alpha 255.
TEST(bitmap_conversion, screen_copy_is_opaque_rgb) {
    orvo_bitmap b(3, 2);
    b.Clear(orvo_RED);
    b.set_pixel(1, 1, orvo_pixel::pack(0, 10, 200, 30)); // alpha plays no part
    wxBitmap shown;
    orvo_bitmap_to_wx(b, shown);
    ASSERT_TRUE(shown.IsOk());
    const wxImage back = shown.ConvertToImage();
    EXPECT_EQ(back.GetRed(0, 0), 255);
    EXPECT_EQ(back.GetGreen(0, 0), 0);
    EXPECT_EQ(back.GetRed(1, 1), 10);
    EXPECT_EQ(back.GetGreen(1, 1), 200);
    EXPECT_EQ(back.GetBlue(1, 1), 30);
    EXPECT_FALSE(back.HasAlpha() && back.GetAlpha(1, 1) != 255);
    const orvo_bitmap round_trip = orvo_bitmap_from_wx(shown);
    EXPECT_EQ(round_trip.get_pixel(1, 1), orvo_pixel::pack(255, 10, 200, 30));
}

// The same triangle given as wxPoint and as orvo_point must give the same pixels. The memcmp over
// 9 * 7 pixels from row(0) assumes rows are stored back to back. Point (4, 4) lies inside the
// triangle and takes the second colour.
TEST(bitmap_conversion, polygon_takes_toolkit_points) {
    const wxPoint wx_points[] = {wxPoint(4, 1), wxPoint(8, 5), wxPoint(0, 5)};
    const orvo_point points[] = {{4, 1}, {8, 5}, {0, 5}};
    orvo_bitmap a(9, 7), b(9, 7);
    a.Clear(orvo_BLACK);
    b.Clear(orvo_BLACK);
    a.DrawPolygon(3, wx_points, 0, 1, orvo_WHITE, orvo_RED);
    b.DrawPolygon(3, points, 0, 1, orvo_WHITE, orvo_RED);
    EXPECT_EQ(0, memcmp(a.row(0), b.row(0), sizeof(std::uint32_t) * 9 * 7));
    EXPECT_EQ(a.get_color(4, 4), orvo_RED);
}

} // namespace
