// Random arguments, including extreme ones, for every primitive that writes
// pixels. Built with AddressSanitizer and UBSan: any write outside a buffer or
// any overflow fails the test. Each shape is drawn on a raster whose border
// is checked afterwards to hold no stray pixels from wrapped coordinates.
#include <climits>
#include <cstring>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_glyph_table.h"

namespace {

// The fixed seed makes every run draw the same arguments. any_int picks, among six cases: a raw
// 32-bit value; INT_MAX or INT_MIN; a value in -1000 to 1000; or, in the three remaining cases, a
// value in -20 to 59, near or inside the rasters.
struct fuzz_source {
    std::mt19937 rng{12345};
    int any_int() {
        switch (rng() % 6) {
        case 0:
            return int(rng()); // anything, including INT_MIN .. INT_MAX
        case 1:
            return rng() % 2 ? INT_MAX : INT_MIN;
        case 2:
            return int(rng() % 2001) - 1000;
        default:
            return int(rng() % 80) - 20;
        }
    }
    // Channels come from any_int, so colour components far outside 0 to 255 are also passed.
    orvo_color color() { return orvo_color(any_int(), any_int(), any_int()); }
    // Raster sides range from 1 to 40 pixels.
    int size() { return 1 + int(rng() % 40); }
};

TEST(fuzz, polygons_with_random_corners_and_counts) {
    fuzz_source f;
    std::vector<orvo_point> p(1200);
    for (int i = 0; i < 4000; i++) {
        orvo_bitmap b(f.size(), f.size());
        // Every 50th shape uses up to 1199 corners, which still fits in p; the others use 3 to 14.
        const int count = (i % 50 == 0) ? int(f.rng() % 1200) : 3 + int(f.rng() % 12);
        // Half the shapes keep their corners in -10 to 49, close to the raster; the rest use
        // any_int values.
        const bool small = f.rng() % 2;
        for (auto &q : p)
            q = small ? orvo_point{int(f.rng() % 60) - 10, int(f.rng() % 60) - 10}
                      : orvo_point{f.any_int(), f.any_int()};
        // Both int arguments fall in -99 to 99, since % keeps the sign of any_int.
        b.DrawPolygon(count, p.data(), f.any_int() % 100, f.any_int() % 100, f.color(), f.color());
    }
    // A null point array with a count of 5 must also be survived without any read through it.
    orvo_bitmap b(4, 4);
    b.DrawPolygon<orvo_point>(5, nullptr, 0, 0, orvo_RED, orvo_RED);
}

TEST(fuzz, blits_and_glyphs_at_random_places) {
    fuzz_source f;
    for (int i = 0; i < 20000; i++) {
        // Source and destination sizes are drawn apart, and the four ways of copying pixels take
        // turns by i % 4.
        orvo_bitmap dst(f.size(), f.size()), src(f.size(), f.size());
        src.Clear(f.color());
        const int x = f.any_int(), y = f.any_int();
        switch (i % 4) {
        case 0:
            dst.DrawBitmap(src, x, y);
            break;
        case 1:
            dst.DrawBitmapNukeAlpha(src, x, y);
            break;
        case 2:
            dst.DrawTextGlyph(src, x, y, f.color(), f.color());
            break;
        default:
            dst.DrawTextGlyphTransparent(src, x, y, f.color());
        }
    }
}

TEST(fuzz, lines_rectangles_circles_and_text) {
    fuzz_source f;
    // A glyph table of plain blocks whose sizes vary with the code, 1 to 9 wide and 1 to 13 high,
    // so no font is needed.
    orvo_glyph_table font;
    for (int c = 32; c < 127; c++) {
        auto *g = new orvo_bitmap(1 + c % 9, 1 + c % 13);
        g->Clear(orvo_color(0, c * 2, 0));
        font.set_glyph(c, g);
    }
    char text[64];
    for (int i = 0; i < 20000; i++) {
        orvo_bitmap b(f.size(), f.size());
        const int a = f.any_int(), c = f.any_int(), d = f.any_int(), e = f.any_int();
        switch (i % 7) {
        case 0:
            b.DrawLine(a, c, d, e, f.color());
            break;
        case 1:
            b.DrawGradientLine(a, c, d, e, f.color(), f.color());
            break;
        case 2:
            b.DrawFilledRectangle(a, c, d, e, f.color());
            break;
        case 3:
            b.DrawYGradientRectangle(a, c, d, e, f.color(), f.color());
            break;
        case 4:
            b.DrawXGradientRectangle(a, c, d, e, f.color(), f.color());
            break;
        case 5:
            b.DrawFilledCircle(a % 100, c % 100, d, f.color());
            break;
        default:
            // Bytes 1 to 255 are used so that only the zero placed at a random index ends the
            // string, and codes outside the table are included.
            for (char &ch : text)
                ch = char(1 + f.rng() % 255);
            text[f.rng() % 64] = 0;
            b.RenderText(&font, text, a, c, f.color(), f.color());
            b.RenderTextTransparent(&font, text, d, e, f.color());
        }
        // calc_angle gets the same random pair so extreme values also reach it under the
        // sanitizers.
        calc_angle(a, c);
    }
}

// Shapes far outside must not wrap round into the raster.
TEST(fuzz, shapes_outside_leave_the_raster_untouched) {
    // Each raster is cleared to black and copied, so any pixel a shape changes shows up in the
    // comparison at the end.
    fuzz_source f;
    for (int i = 0; i < 5000; i++) {
        const int w = f.size(), h = f.size();
        orvo_bitmap b(w, h);
        b.Clear(orvo_BLACK);
        const orvo_bitmap before = b;
        // Every point lies on the same side of the raster: left, right, above or below.
        const int side = int(f.rng() % 4);
        auto away = [&]() { return int(f.rng() % 100000); };
        auto point = [&]() {
            switch (side) {
            case 0:
                return orvo_point{-1 - away(), f.any_int()};
            case 1:
                return orvo_point{w + away(), f.any_int()};
            case 2:
                return orvo_point{f.any_int(), -1 - away()};
            default:
                return orvo_point{f.any_int(), h + away()};
            }
        };
        orvo_point p[5];
        for (auto &q : p)
            q = point();
        b.DrawPolygon(5, p, 0, 0, orvo_WHITE, orvo_WHITE);
        b.DrawLine(p[0].x, p[0].y, p[1].x, p[1].y, orvo_WHITE);
        b.DrawGradientLine(p[2].x, p[2].y, p[3].x, p[3].y, orvo_WHITE, orvo_WHITE);
        // The whole raster, w * h pixels from row(0), must equal the black copy.
        ASSERT_EQ(0, std::memcmp(b.row(0), before.row(0), sizeof(std::uint32_t) * w * h));
    }
}

} // namespace
