// Pixel-exact tests of the software raster on tiny bitmaps.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_glyph_table.h"
#include "raster_text.h"

namespace {

// Untouched pixels stay black, which the basic palette prints as '.', so each expected picture
// only has to spell out what was drawn.
orvo_bitmap black(int w, int h) {
    orvo_bitmap b(w, h);
    b.Clear(orvo_BLACK);
    return b;
}

// expected is the to_text picture under the basic palette, with rows ended by '\n'; name is
// printed on failure.
struct golden_case {
    const char *name;
    int width, height;
    std::function<void(orvo_bitmap &)> draw;
    const char *expected;
};

// One table for the shapes whose whole picture is the clearest check.
const golden_case golden_cases[] = {
    {"line with equal end points is one pixel", 4, 3,
     [](orvo_bitmap &b) { b.DrawLine(2, 1, 2, 1, orvo_WHITE); }, "....\n..#.\n....\n"},
    {"x-major line (5,5)-(0,7)", 7, 8, [](orvo_bitmap &b) { b.DrawLine(5, 5, 0, 7, orvo_WHITE); },
     ".......\n.......\n.......\n.......\n.......\n....##.\n..##...\n##.....\n"},
    {"y-major line is walked from its top end", 4, 6,
     [](orvo_bitmap &b) { b.DrawLine(3, 5, 0, 0, orvo_WHITE); },
     "#...\n.#..\n.#..\n..#.\n..#.\n...#\n"},
    {"line off every edge is clipped, not wrapped", 4, 3,
     [](orvo_bitmap &b) { b.DrawLine(-3, 1, 9, 1, orvo_WHITE); }, "....\n####\n....\n"},
    {"rectangle with corners in reverse order", 6, 5,
     [](orvo_bitmap &b) { b.DrawFilledRectangle(4, 3, 1, 1, orvo_RED); },
     "......\n.RRRR.\n.RRRR.\n.RRRR.\n......\n"},
    {"rectangle hanging over the top-left corner", 4, 3,
     [](orvo_bitmap &b) { b.DrawFilledRectangle(-5, -5, 1, 0, orvo_RED); }, "RR..\n....\n....\n"},
    {"rectangle entirely outside draws nothing", 4, 3,
     [](orvo_bitmap &b) {
         // The first rectangle starts at x=4, one past the last column of the 4-wide raster; the
         // second has both y values negative.
         b.DrawFilledRectangle(4, 0, 9, 2, orvo_RED);
         b.DrawFilledRectangle(0, -3, 3, -1, orvo_RED);
     },
     "....\n....\n....\n"},
    {"circle radius 0 is one pixel", 3, 3,
     [](orvo_bitmap &b) { b.DrawFilledCircle(1, 1, 0, orvo_WHITE); }, "...\n.#.\n...\n"},
    {"negative radius counts as 0", 3, 3,
     [](orvo_bitmap &b) { b.DrawFilledCircle(1, 1, -4, orvo_WHITE); }, "...\n.#.\n...\n"},
    {"circle radius 1 is a 3 x 3 block", 5, 5,
     [](orvo_bitmap &b) { b.DrawFilledCircle(2, 2, 1, orvo_WHITE); },
     ".....\n.###.\n.###.\n.###.\n.....\n"},
    {"circle radius 2 has rows 3, 5, 5, 5, 3", 7, 7,
     [](orvo_bitmap &b) { b.DrawFilledCircle(3, 3, 2, orvo_WHITE); },
     ".......\n..###..\n.#####.\n.#####.\n.#####.\n..###..\n.......\n"},
    {"circle clipped at the left and top", 4, 3,
     [](orvo_bitmap &b) { b.DrawFilledCircle(0, 0, 2, orvo_WHITE); }, "###.\n###.\n##..\n"},
    {"triangle: fill inside the outline, top row outline only", 9, 7,
     [](orvo_bitmap &b) {
         // Outline pixels print as '#' and fill as 'R'. The top vertex row holds only the outline
         // pixel, and the bottom edge row is outline from end to end, so fill appears only
         // strictly inside.
         const orvo_point p[] = {{4, 1}, {8, 5}, {0, 5}};
         b.DrawPolygon(3, p, 0, 0, orvo_WHITE, orvo_RED);
     },
     ".........\n....#....\n...#R#...\n..#RRR#..\n.#RRRRR#.\n#########\n.........\n"},
    {"polygon offset moves every corner", 5, 4,
     [](orvo_bitmap &b) {
         // The offset (1,1) moves the 0..3 x 0..2 box to 1..4 x 1..3. Its right edge lands on
         // column 4, the last column, and its bottom on row 3, the last row.
         const orvo_point p[] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
         b.DrawPolygon(4, p, 1, 1, orvo_WHITE, orvo_RED);
     },
     ".....\n.####\n.#RR#\n.####\n"},
    {"polygon with 2 points draws nothing", 4, 3,
     [](orvo_bitmap &b) {
         // With fewer than three points neither the outline nor the fill is drawn.
         const orvo_point p[] = {{0, 0}, {3, 2}};
         b.DrawPolygon(2, p, 0, 0, orvo_WHITE, orvo_RED);
     },
     "....\n....\n....\n"},
    {"thin border has black corners", 5, 4,
     [](orvo_bitmap &b) {
         // The raster is cleared grey first, so the interior shows 'g' and the four corners,
         // written black, show '.'.
         b.Clear(orvo_GREY);
         draw_thin_border(b, orvo_WHITE, 5, 4);
     },
     ".###.\n#ggg#\n#ggg#\n.###.\n"},
    {"strong border left and top: light over dark", 5, 4,
     [](orvo_bitmap &b) { draw_strong_border(b, 5, 4, 8 | 1, nullptr); },
     "#####\n#g...\n#g...\n#g...\n"},
    {"strong border on all four sides", 5, 4,
     [](orvo_bitmap &b) { draw_strong_border(b, 5, 4, 15, nullptr); },
     "#####\n#g.##\n#g.##\n#####\n"},
    {"strong border in one given colour", 4, 3,
     [](orvo_bitmap &b) {
         const orvo_color c = orvo_RED;
         draw_strong_border(b, 4, 3, 8 | 4, &c);
     },
     "RR..\nRR..\nRRRR\n"},
};

// Each golden_cases entry becomes its own test instance, so one bad shape does not hide the
// others.
class golden : public ::testing::TestWithParam<golden_case> {};

// Every case draws on a black raster of its own size; the name is streamed so a failure names the
// shape.
TEST_P(golden, draws_expected_picture) {
    const golden_case &c = GetParam();
    orvo_bitmap b = black(c.width, c.height);
    c.draw(b);
    EXPECT_EQ(to_text(b), c.expected) << c.name;
}

// ValuesIn takes the array as it stands, so adding an entry to golden_cases is enough to add a
// test.
INSTANTIATE_TEST_SUITE_P(shapes, golden, ::testing::ValuesIn(golden_cases));

// pack takes alpha first. DrawPixel keeps the stored alpha 77 and writes only the low 8 bits of
// each channel: 261 becomes 5, and -1 and 511 both become 255.
TEST(orvo_bitmap, pixel_stores_low_bits_and_keeps_alpha) {
    orvo_bitmap b(3, 2);
    b.set_pixel(1, 1, orvo_pixel::pack(77, 0, 0, 0));
    b.DrawPixel(1, 1, 256 + 5, -1, 511);
    EXPECT_EQ(b.get_pixel(1, 1), orvo_pixel::pack(77, 5, 255, 255));
    const orvo_bitmap before = b;
    // The points tried are (-1,-1), (3,0) just past the width, (2e9,2e9), and below (0,2) just
    // past the height. None may change any pixel.
    for (int xy : {-1, 3, 2000000000})
        b.DrawPixel(xy, xy == 3 ? 0 : xy, orvo_WHITE);
    b.DrawPixel(0, 2, orvo_WHITE);
    EXPECT_EQ(to_text(b), to_text(before));
}

// Clear writes alpha 255. Every pixel is then given its own alpha x*10+y, and after every drawing
// primitive and blit each of the 16 pixels must still hold that value.
TEST(orvo_bitmap, primitives_leave_alpha_and_clear_sets_it) {
    orvo_bitmap b(4, 4);
    b.Clear(orvo_BLACK);
    EXPECT_EQ(orvo_pixel::alpha(b.get_pixel(3, 3)), 255);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            b.set_pixel(x, y, orvo_pixel::pack(x * 10 + y, 0, 0, 0));
    orvo_bitmap src(4, 4);
    src.Clear(orvo_WHITE);
    b.DrawFilledRectangle(0, 0, 3, 3, orvo_RED);
    b.DrawYGradientRectangle(0, 0, 3, 1, orvo_RED, orvo_BLUE);
    b.DrawXGradientRectangle(0, 2, 3, 3, orvo_RED, orvo_BLUE);
    b.DrawFilledCircle(1, 1, 2, orvo_GREEN);
    b.DrawGradientLine(0, 3, 3, 0, orvo_RED, orvo_GREEN);
    b.DrawBitmap(src, 0, 0);
    b.DrawBitmapNukeAlpha(src, 1, 1);
    b.DrawTextGlyph(src, 2, 2, orvo_RED, orvo_BLUE);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(orvo_pixel::alpha(b.get_pixel(x, y)), x * 10 + y) << x << "," << y;
}

// Both the copy constructor and assignment give independent pixels. Assignment also takes the 3x2
// size over a 1x1 target.
TEST(orvo_bitmap, copies_are_deep) {
    orvo_bitmap a(3, 2);
    a.Clear(orvo_RED);
    orvo_bitmap b(a);
    orvo_bitmap c(1, 1);
    c = a;
    a.DrawPixel(0, 0, orvo_WHITE);
    EXPECT_EQ(b.get_color(0, 0), orvo_RED);
    EXPECT_EQ(c.get_color(0, 0), orvo_RED);
    EXPECT_EQ(c.GetWidth(), 3);
    EXPECT_EQ(c.GetHeight(), 2);
    // Self-assignment has to leave the pixel data readable, which the read of (2,1) checks.
    c = c; // self-assignment keeps the pixels
    EXPECT_EQ(c.get_color(2, 1), orvo_RED);
}

// The default constructor gives 16x16. A size of 0, a negative size or 10^6 x 10^6 leaves a bitmap
// with no pixels: IsOk is false, the width reads 0, every draw and blit in either direction does
// nothing, and get_pixel returns 0.
TEST(orvo_bitmap, sizes_without_pixels_make_every_routine_a_no_op) {
    orvo_bitmap def;
    EXPECT_EQ(def.GetWidth(), 16);
    EXPECT_EQ(def.GetHeight(), 16);
    for (auto wh : {std::pair<int, int>{0, 5}, {-3, -3}, {1000000, 1000000}}) {
        orvo_bitmap b(wh.first, wh.second);
        EXPECT_FALSE(b.IsOk());
        EXPECT_EQ(b.GetWidth(), 0);
        b.Clear(orvo_WHITE);
        b.DrawFilledRectangle(0, 0, 5, 5, orvo_WHITE);
        b.DrawLine(0, 0, 5, 5, orvo_WHITE);
        b.DrawBitmap(def, 0, 0);
        def.DrawBitmap(b, 0, 0);
        EXPECT_EQ(b.get_pixel(0, 0), 0u);
    }
}

struct gradient_case {
    const char *name;
    std::function<void(orvo_bitmap &)> draw;
    int x, y;
    orvo_color expected;
};

// For lines, the expected values fit a per-pixel step of (end-start)/n, where n is the pixel
// count, truncated. Over 256 pixels from 0 to 255, pixel 100 gets 99.6, giving 99, and the last
// gets 254, one step short. Going from white to black over 11 pixels, the last is 255-10*255/11 ≈
// 23.2, giving 23.
TEST(orvo_bitmap, gradients_step_in_fixed_point) {
    // The rectangle gradients split into rows+1 (or columns+1) steps, and the first row already
    // carries one step. Rows 0..2 give 255/4 = 63 and then 191; a single row gives 127. Clipping
    // rows -2..1 makes 5 steps of 51, and the first visible row gets 51.
    const gradient_case cases[] = {
        {"gradient line first pixel is the start colour",
         [](orvo_bitmap &b) { b.DrawGradientLine(0, 0, 255, 0, orvo_BLACK, orvo_WHITE); }, 0, 0,
         orvo_BLACK},
        {"gradient line steps by 255 / 256 per pixel",
         [](orvo_bitmap &b) { b.DrawGradientLine(0, 0, 255, 0, orvo_BLACK, orvo_WHITE); }, 100, 0,
         orvo_color(99, 99, 99)},
        {"gradient line stops one step short of the end colour",
         [](orvo_bitmap &b) { b.DrawGradientLine(0, 0, 255, 0, orvo_BLACK, orvo_WHITE); }, 255, 0,
         orvo_color(254, 254, 254)},
        {"reversed gradient line starts at its first point",
         [](orvo_bitmap &b) { b.DrawGradientLine(255, 1, 0, 1, orvo_BLACK, orvo_WHITE); }, 255, 1,
         orvo_BLACK},
        {"reversed gradient line ends near the end colour",
         [](orvo_bitmap &b) { b.DrawGradientLine(255, 1, 0, 1, orvo_BLACK, orvo_WHITE); }, 0, 1,
         orvo_color(254, 254, 254)},
        {"gradient line of equal colours is flat",
         [](orvo_bitmap &b) { b.DrawGradientLine(3, 0, 40, 2, orvo_RED, orvo_RED); }, 21, 1,
         orvo_RED},
        {"falling gradient line",
         [](orvo_bitmap &b) { b.DrawGradientLine(10, 0, 0, 0, orvo_WHITE, orvo_BLACK); }, 0, 0,
         orvo_color(23, 23, 23)},
        {"one-row Y gradient is half-way (d = 2)",
         [](orvo_bitmap &b) { b.DrawYGradientRectangle(0, 2, 5, 2, orvo_BLACK, orvo_WHITE); }, 3, 2,
         orvo_color(127, 127, 127)},
        {"Y gradient: first row already carries one step",
         [](orvo_bitmap &b) { b.DrawYGradientRectangle(0, 0, 0, 2, orvo_BLACK, orvo_WHITE); }, 0, 0,
         orvo_color(63, 63, 63)},
        {"Y gradient: last row one step short",
         [](orvo_bitmap &b) { b.DrawYGradientRectangle(0, 0, 0, 2, orvo_BLACK, orvo_WHITE); }, 0, 2,
         orvo_color(191, 191, 191)},
        {"Y gradient: first colour is the top one whatever the order",
         [](orvo_bitmap &b) { b.DrawYGradientRectangle(0, 2, 0, 0, orvo_BLACK, orvo_WHITE); }, 0, 0,
         orvo_color(63, 63, 63)},
        {"Y gradient clipped above restarts at the first visible row",
         [](orvo_bitmap &b) { b.DrawYGradientRectangle(0, -2, 0, 1, orvo_BLACK, orvo_WHITE); }, 0,
         0, orvo_color(51, 51, 51)},
        {"X gradient: one column is half-way",
         [](orvo_bitmap &b) { b.DrawXGradientRectangle(4, 0, 4, 3, orvo_WHITE, orvo_BLACK); }, 4, 3,
         orvo_color(127, 127, 127)},
        {"X gradient: per column, per channel",
         [](orvo_bitmap &b) { b.DrawXGradientRectangle(0, 0, 2, 0, orvo_RED, orvo_BLUE); }, 1, 0,
         orvo_color(127, 0, 127)},
        {"X gradient clipped at the left restarts too",
         [](orvo_bitmap &b) { b.DrawXGradientRectangle(-2, 0, 1, 0, orvo_BLACK, orvo_WHITE); }, 0,
         0, orvo_color(51, 51, 51)},
    };
    // Each case starts from a fresh black 300x4 raster, so no case sees another's pixels.
    for (const auto &c : cases) {
        orvo_bitmap b = black(300, 4);
        c.draw(b);
        EXPECT_EQ(b.get_color(c.x, c.y), c.expected) << c.name;
    }
}

// Ends (1,1)-(2,1) give two pixels on one row. For (0,0)-(3,2), x advances faster, so columns 0
// and 1 sit on rows 0 and 1 and columns 2 and 3 both land on row 2.
TEST(orvo_bitmap, gradient_line_with_adjacent_ends_stays_on_one_row) {
    orvo_bitmap b = black(4, 3);
    b.DrawGradientLine(1, 1, 2, 1, orvo_WHITE, orvo_WHITE);
    EXPECT_EQ(to_text(b), "....\n.##.\n....\n");
    b = black(4, 3);
    b.DrawGradientLine(0, 0, 3, 2, orvo_WHITE, orvo_WHITE);
    EXPECT_EQ(to_text(b), "#...\n.#..\n..##\n");
}

// The source is red with a white top-left pixel. It is placed inside the raster, hanging over the
// top-left (only its bottom row is left), at the bottom-right corner (only the white pixel lands,
// on (3,2)), wholly to the right, wholly above, and at ±2e9.
TEST(orvo_bitmap, blits_clip_and_keep_destination_alpha) {
    orvo_bitmap src(3, 2);
    src.Clear(orvo_RED);
    src.DrawPixel(0, 0, orvo_WHITE);
    struct {
        int x, y;
        const char *expected;
    } cases[] = {
        {1, 1, "....\n.#RR\n.RRR\n"},  {-1, -1, "RR..\n....\n....\n"},
        {3, 2, "....\n....\n...#\n"},  {4, 0, "....\n....\n....\n"},
        {0, -2, "....\n....\n....\n"}, {-2000000000, 2000000000, "....\n....\n....\n"},
    };
    for (const auto &c : cases) {
        orvo_bitmap b = black(4, 3);
        // Alpha 9 on the corner that the {3,2} case paints white shows that the blit keeps
        // destination alpha.
        b.set_pixel(3, 2, orvo_pixel::pack(9, 0, 0, 0));
        b.DrawBitmap(src, c.x, c.y);
        EXPECT_EQ(to_text(b), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(orvo_pixel::alpha(b.get_pixel(3, 2)), 9);
    }
}

// The expected colours are the source channel times source alpha over 256: 255*255/256 gives 254,
// and (200,100,50)*128/256 gives (100,50,25). Alpha 0 gives black, and in every case the green
// underneath is replaced.
TEST(orvo_bitmap, nuke_alpha_multiplies_by_source_alpha) {
    orvo_bitmap src(3, 1);
    src.set_pixel(0, 0, orvo_pixel::pack(0, 255, 255, 255));
    src.set_pixel(1, 0, orvo_pixel::pack(255, 255, 255, 255));
    src.set_pixel(2, 0, orvo_pixel::pack(128, 200, 100, 50));
    orvo_bitmap b = black(3, 1);
    b.Clear(orvo_GREEN);
    b.DrawBitmapNukeAlpha(src, 0, 0);
    EXPECT_EQ(b.get_color(0, 0), orvo_BLACK);
    EXPECT_EQ(b.get_color(1, 0), orvo_color(254, 254, 254));
    EXPECT_EQ(b.get_color(2, 0), orvo_color(100, 50, 25));
}

// Blitting a bitmap onto itself one pixel to the right copies the original picture once, not a
// smear of white along the row.
TEST(orvo_bitmap, blit_onto_itself_reads_the_old_picture) {
    orvo_bitmap b = black(4, 1);
    b.DrawPixel(0, 0, orvo_WHITE);
    b.DrawBitmap(b, 1, 0);
    EXPECT_EQ(to_text(b), "##..\n");
}

// The expected colours fit (fg*k + bg*(255-k))/256, truncated, with k the glyph's green channel.
// For example, k=64 gives red (200*64+10*191)/256 = 57 and green (100*64+20*191)/256 = 39. With
// k=0 the background is written exactly. Out-of-range inputs blend first: -10*128/256 = -5, which
// wraps to 251.
TEST(orvo_bitmap, glyph_blends_use_green_as_coverage) {
    struct {
        int k;
        orvo_color fg, bg, expected;
    } opaque[] = {
        {0, orvo_WHITE, orvo_color(10, 20, 30), orvo_color(10, 20, 30)},
        {255, orvo_WHITE, orvo_BLACK, orvo_color(254, 254, 254)},
        {128, orvo_WHITE, orvo_BLACK, orvo_color(127, 127, 127)},
        {64, orvo_color(200, 100, 0), orvo_color(10, 20, 30), orvo_color(57, 39, 22)},
        // Out-of-range colours blend with their full values, then wrap.
        {128, orvo_color(-10, 300, 0), orvo_BLACK, orvo_color(251, 150, 0)},
    };
    for (const auto &c : opaque) {
        orvo_bitmap glyph(1, 1);
        // Alpha, red and blue all differ from green, so the expected colour appears only if green
        // alone is read as coverage.
        glyph.set_pixel(0, 0, orvo_pixel::pack(255, 255 - c.k, c.k, 7)); // only green counts
        orvo_bitmap b = black(1, 1);
        b.DrawTextGlyph(glyph, 0, 0, c.fg, c.bg);
        EXPECT_EQ(b.get_color(0, 0), c.expected) << "k=" << c.k;
    }
    // Transparent drawing blends with the pixel already there, by the same formula. At k=128 over
    // 100, red gives (255*128+100*127)/256 = 177, and green and blue give 100*127/256 = 49.
    struct {
        int k;
        orvo_color expected;
    } over[] = {{0, orvo_color(100, 100, 100)},
                {128, orvo_color(177, 49, 49)},
                {255, orvo_color(254, 0, 0)}};
    for (const auto &c : over) {
        orvo_bitmap glyph(1, 1);
        glyph.set_pixel(0, 0, orvo_pixel::pack(0, 0, c.k, 0));
        orvo_bitmap b(1, 1);
        b.Clear(orvo_color(100, 100, 100));
        b.DrawTextGlyphTransparent(glyph, 0, 0, orvo_RED);
        EXPECT_EQ(b.get_color(0, 0), c.expected) << "k=" << c.k;
    }
}

// 'A' is 2x2 and 'B' is 3x3, and B's top-left pixel is '+', coverage 128.
class text_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        font.set_glyph('A', glyph_from_text({"#.", "##"}));
        font.set_glyph('B', glyph_from_text({"+.#", "#.#", "###"}));
    }
    orvo_glyph_table font;
};

// The glyphs sit side by side on one row: A at x 0-1, B at 2-4, A at 5-6. Tab and newline have no
// glyph and neither advance the pen nor break the line. Cells take the blue background, while rows
// below a shorter glyph and column 7 keep their green. The '+' gives (127,127,254).
TEST_F(text_fixture, render_text_places_glyphs_and_skips_codes_without_one) {
    orvo_bitmap b = black(8, 3);
    b.Clear(orvo_GREEN);
    b.RenderText(&font, "A\tB\nA", 0, 0, orvo_WHITE, orvo_BLUE);
    const palette p = {{'G', orvo_GREEN},
                       {'B', orvo_BLUE},
                       {'#', orvo_color(254, 254, 254)},
                       {'+', orvo_color(127, 127, 254)}};
    EXPECT_EQ(to_text(b, p), "#B+B##BG\n###B###G\nGG###GGG\n");
}

// The high bit is masked off, so 'A'+128 draws 'A'. The 'x' is skipped, and only inked pixels
// change the black.
TEST_F(text_fixture, render_text_masks_high_bit_and_blends_over_existing_pixels) {
    orvo_bitmap b = black(4, 2);
    const char text[] = {char('A' + 128), 'x', 0}; // 'x' has no glyph in this font
    b.RenderTextTransparent(&font, text, 1, 0, orvo_RED);
    const palette p = {{'.', orvo_BLACK}, {'R', orvo_color(254, 0, 0)}};
    EXPECT_EQ(to_text(b, p), ".R..\n.RR.\n");
}

// Null text, a null font, a start past the right edge (5 > 3) or the bottom (3 > 1), and a
// far-left start all leave the raster black.
TEST_F(text_fixture, render_text_rejects_null_text_and_far_positions) {
    orvo_bitmap b = black(4, 2);
    b.RenderText(&font, nullptr, 0, 0, orvo_WHITE, orvo_RED);
    b.RenderText(nullptr, "A", 0, 0, orvo_WHITE, orvo_RED);
    b.RenderText(&font, "A", 5, 0, orvo_WHITE, orvo_RED);
    b.RenderText(&font, "A", 0, 3, orvo_WHITE, orvo_RED);
    b.RenderText(&font, "AAAA", -2000000000, 0, orvo_WHITE, orvo_RED);
    b.RenderTextTransparent(&font, "BBBB", 3, -2, orvo_WHITE);
    // Only the bottom row of the first B reaches the raster.
    const palette p = {{'.', orvo_BLACK}, {'W', orvo_color(254, 254, 254)}};
    EXPECT_EQ(to_text(b, p), "...W\n....\n");
}

// The width is the sum of the widths of codes that have glyphs, and the height is that of the last
// such glyph: "AB" gives 2+3=5 by 3, "BA" gives 5 by 2. Codes without glyphs count for nothing, so
// "\t" and "" give 0 by 0.
TEST_F(text_fixture, text_size_sums_widths_and_takes_last_height) {
    struct {
        const char *text;
        int width, height;
    } cases[] = {{"", 0, 0},   {"A", 2, 2},        {"AB", 5, 3},
                 {"BA", 5, 2}, {"B\tA\x01", 5, 2}, {"\t", 0, 0}};
    for (const auto &c : cases) {
        int w = -1, h = -1;
        font.GetTextSize(c.text, &w, &h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
        orvo_bitmap b(1, 1);
        w = h = -1;
        b.GetTextSize(&font, c.text, &w, &h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    // Null text leaves both outputs as they were (7, 8).
    int w = 7, h = 8;
    font.GetTextSize(nullptr, &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
    // GetCharacterSize returns the width: 0 (with w set to 0) for a code without a glyph, 3 for
    // 'B'. A null output pointer is accepted.
    EXPECT_EQ(font.GetCharacterSize('\t', &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(font.GetCharacterSize('B', nullptr, &h), 3);
}

// Codes 9 and 127 are refused, so glyph() returns null for them. The copy holds its own glyph
// bitmaps, which still answer after the original is cleared.
TEST_F(text_fixture, glyph_table_holds_only_printable_codes_and_copies_deeply) {
    font.set_glyph(9, solid_glyph(2, 2, 255));
    font.set_glyph(127, solid_glyph(2, 2, 255));
    EXPECT_EQ(font.glyph(9), nullptr);
    EXPECT_EQ(font.glyph(127), nullptr);
    orvo_glyph_table copy(font);
    ASSERT_NE(copy.glyph('A'), nullptr);
    EXPECT_NE(copy.glyph('A'), font.glyph('A'));
    font.clear_glyphs();
    EXPECT_EQ(copy.GetCharacterSize('A', nullptr, nullptr), 2);
}

// y grows downward, so (0,1) lies near 90. The expected values are not the exact angle truncated:
// (0,1) gives 89, (0,-1) 271, (1,1) 44, and (100,-1), exactly about 359.4, gives 0. INT_MIN for dx
// still gives 180.
TEST(calc_angle, whole_degrees_clockwise_from_plus_x) {
    struct {
        int dx, dy, degrees;
    } cases[] = {{0, 0, 0},
                 {1, 0, 0},
                 {0, 1, 89},
                 {-1, 0, 180},
                 {0, -1, 271},
                 {1, 1, 44},
                 {1, -1, 316},
                 {-1, -1, 225},
                 {-1, 1, 135},
                 {3, 4, 53},
                 {100, -1, 0},
                 {-100, 1, 180},
                 {-2147483647 - 1, 5, 180}};
    for (const auto &c : cases)
        EXPECT_EQ(calc_angle(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
}

} // namespace
