// The clipped, fast-forwarding walks must draw exactly the pixels of the
// plain walks, wherever the shapes lie relative to the raster.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "raster_text.h"
#include "reference_raster.h"

namespace {

// The raster is small, so most random shapes cross its edges or lie far outside.
constexpr int W = 40, H = 30;

// Dark grey rather than black, so a pixel drawn black still differs from the background.
orvo_bitmap cleared() {
    orvo_bitmap b(W, H);
    b.Clear(orvo_DARK_GREY);
    return b;
}

// The fixed seed makes every run draw the same shapes, so a failing case can be reproduced. One
// coordinate in 8 is uniform in [-far, far]; the rest fall in [-size, 2*size).
struct random_coords {
    std::mt19937 rng{20260216};
    // Mostly near the raster, sometimes far outside it.
    int coord(int size, int far = 100000) {
        if (rng() % 8 == 0)
            return int(rng() % (2 * far + 1)) - far;
        return int(rng() % (size * 3)) - size;
    }
    orvo_color color() { return orvo_color(rng() % 256, rng() % 256, rng() % 256); }
};

// The text picture, whose palette has only the background so every drawn pixel shows as '?', tells
// which pixels differ. The memcmp then compares the raw words of all W*H pixels from row(0),
// catching colour and alpha differences too.
TEST(reference_compare, lines_match_the_plain_walk) {
    random_coords r;
    for (int i = 0; i < 3000; i++) {
        const int x1 = r.coord(W), y1 = r.coord(H), x2 = r.coord(W), y2 = r.coord(H);
        const orvo_color c = r.color();
        orvo_bitmap fast = cleared(), slow = cleared();
        fast.DrawLine(x1, y1, x2, y2, c);
        reference::line(slow, x1, y1, x2, y2, c);
        ASSERT_EQ(to_text(fast, {{'.', orvo_DARK_GREY}}), to_text(slow, {{'.', orvo_DARK_GREY}}))
            << x1 << "," << y1 << " - " << x2 << "," << y2;
        ASSERT_EQ(0, memcmp(fast.row(0), slow.row(0), sizeof(std::uint32_t) * W * H));
    }
}

TEST(reference_compare, gradient_lines_match_the_plain_walk) {
    random_coords r;
    for (int i = 0; i < 3000; i++) {
        const int x1 = r.coord(W), y1 = r.coord(H), x2 = r.coord(W), y2 = r.coord(H);
        const orvo_color from = r.color(), to = r.color();
        orvo_bitmap fast = cleared(), slow = cleared();
        fast.DrawGradientLine(x1, y1, x2, y2, from, to);
        reference::gradient_line(slow, x1, y1, x2, y2, from, to);
        ASSERT_EQ(0, memcmp(fast.row(0), slow.row(0), sizeof(std::uint32_t) * W * H))
            << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

// Every tenth polygon has 33 to 72 points and the rest 3 to 11, so p[80] always has room.
// Coordinates reach ±3000, and offsets run from -5 to 5.
TEST(reference_compare, polygons_match_the_plain_scan) {
    random_coords r;
    for (int i = 0; i < 1500; i++) {
        // Some with more edges than the small-table sort handles.
        const int count = i % 10 == 0 ? 33 + int(r.rng() % 40) : 3 + int(r.rng() % 9);
        orvo_point p[80];
        for (int k = 0; k < count; k++)
            p[k] = orvo_point{r.coord(W, 3000), r.coord(H, 3000)};
        const int xo = int(r.rng() % 11) - 5, yo = int(r.rng() % 11) - 5;
        orvo_bitmap fast = cleared(), slow = cleared();
        fast.DrawPolygon(count, p, xo, yo, orvo_WHITE, orvo_RED);
        reference::polygon(slow, count, p, xo, yo, orvo_WHITE, orvo_RED);
        ASSERT_EQ(to_text(fast), to_text(slow)) << "polygon " << i << " of " << count;
    }
}

// Text through a font skips glyph rows and columns without ink; it must
// match drawing every glyph cell in full.
TEST(reference_compare, text_matches_glyph_by_glyph_drawing) {
    // The glyphs are 1-9 wide and 1-12 tall. About a third of rows are blank, and the other
    // coverages are 0, 255 or random. Red is random too, so only green may matter.
    random_coords r;
    orvo_glyph_table font;
    for (int c = 32; c <= 126; c++) {
        auto *g = new orvo_bitmap(1 + int(r.rng() % 9), 1 + int(r.rng() % 12));
        for (int y = 0; y < g->GetHeight(); y++) {
            const bool blank_row = r.rng() % 3 == 0;
            for (int x = 0; x < g->GetWidth(); x++) {
                const unsigned v = r.rng() % 4;
                const int k = blank_row || v == 0 ? 0 : v == 1 ? 255 : int(r.rng() % 256);
                g->set_pixel(x, y, orvo_pixel::pack(255, int(r.rng() % 256), k, 0));
            }
        }
        font.set_glyph(c, g);
    }
    // Twelve random bytes from 1 to 255, including high-bit codes, are cut by a NUL at a random
    // index 0-11, so the string always ends inside the array.
    for (int i = 0; i < 3000; i++) {
        char text[12];
        for (char &ch : text)
            ch = char(1 + r.rng() % 255);
        text[r.rng() % 12] = 0;
        const int x = r.coord(W, 500), y = r.coord(H, 500);
        const orvo_color fg = r.color(), bg = r.color();
        const bool transparent = i % 2;
        orvo_bitmap fast = cleared(), slow = cleared();
        // A red pixel under the text makes the transparent path show that it blends over what is
        // already drawn.
        fast.DrawPixel(x + 1, y + 1, orvo_RED); // something under the text
        slow.DrawPixel(x + 1, y + 1, orvo_RED);
        if (transparent)
            fast.RenderTextTransparent(&font, text, x, y, fg);
        else
            fast.RenderText(&font, text, x, y, fg, bg);
        // The reference draws only when the start is not past the right or bottom edge. It skips
        // codes without a glyph and advances the pen by each glyph's width, which is what
        // RenderText must match.
        if (x <= W && y <= H) {
            int pen = x;
            for (const char *p = text; *p; p++) {
                // The '& 127' mirrors RenderText's masking of the high bit.
                const orvo_bitmap *g = font.glyph(*p & 127);
                if (!g)
                    continue;
                if (transparent)
                    slow.DrawTextGlyphTransparent(*g, pen, y, fg);
                else
                    slow.DrawTextGlyph(*g, pen, y, fg, bg);
                pen += g->GetWidth();
            }
        }
        ASSERT_EQ(0, memcmp(fast.row(0), slow.row(0), sizeof(std::uint32_t) * W * H))
            << "case " << i << " at " << x << "," << y;
    }
}

} // namespace
