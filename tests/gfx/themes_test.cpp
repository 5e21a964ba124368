// Themes, background pictures, the main window's logo and frame, and the
// pictures and mouse rules of the image buttons, all without a display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/backgrounds.h"
#include "gfx/image_button_state.h"
#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_theme.h"
#include "raster_text.h"
#include "util/nrandom.h"

namespace {

// Builds the theme tables once for the whole suite, before any of its tests run.
struct themes_ready : ::testing::Test {
    static void SetUpTestSuite() { initialize_themes(); }
};

// The button theme table as the design lists it: one row per slot, one
// column per theme. Read independently of the per-theme lists in the code.
const char *const button_table = R"(
| T0 | 192, 192, 0 | 192, 0, 0 | 160, 96, 64 | 144, 192, 0 | 0, 192, 0 | 48, 144, 192 | 48, 48, 192 | 192, 96, 192 | 192, 192, 192 |
| T1 | 192, 192, 0 | 192, 0, 0 | 160, 96, 64 | 144, 192, 0 | 0, 192, 0 | 48, 144, 192 | 48, 48, 192 | 192, 96, 192 | 192, 192, 192 |
| T2 | 255, 255, 0 | 255, 192, 0 | 160, 96, 64 | 192, 255, 0 | 128, 255, 128 | 64, 192, 255 | 64, 64, 255 | 255, 192, 255 | 192, 192, 192 |
| T3 | 96, 96, 96 | 80, 0, 0 | 80, 48, 32 | 72, 96, 0 | 0, 80, 0 | 0, 64, 80 | 0, 0, 80 | 80, 0, 80 | 80, 80, 80 |
| T4 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 0 | 255, 255, 255 | 255, 255, 255 |
| T5 | 192, 192, 0 | 96, 96, 96 | 96, 96, 96 | 144, 192, 0 | 48, 96, 48 | 48, 144, 192 | 48, 48, 192 | 96, 48, 96 | 128, 128, 128 |
| T6 | 64, 64, 64 | 64, 0, 0 | 64, 48, 32 | 48, 64, 0 | 0, 64, 0 | 0, 48, 64 | 0, 0, 64 | 64, 0, 64 | 64, 64, 64 |
| T7 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 0 | 255, 255, 255 | 255, 255, 255 |
| T8 | 192, 192, 0 | 128, 96, 0 | 128, 96, 64 | 144, 192, 0 | 0, 128, 0 | 32, 96, 128 | 32, 32, 128 | 128, 64, 128 | 96, 96, 96 |
| T9 | 48, 48, 48 | 48, 0, 0 | 48, 32, 16 | 32, 48, 0 | 0, 48, 0 | 0, 32, 48 | 0, 0, 48 | 48, 0, 48 | 48, 48, 48 |
| T10 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 0 | 255, 255, 255 | 255, 255, 255 |
| T11 | 255, 255, 0 | 128, 128, 128 | 128, 128, 128 | 192, 255, 0 | 64, 128, 64 | 64, 192, 255 | 64, 64, 255 | 128, 64, 128 | 128, 128, 128 |
| T12 | 64, 64, 64 | 64, 0, 0 | 64, 48, 32 | 48, 64, 0 | 0, 64, 0 | 0, 48, 64 | 0, 0, 64 | 64, 0, 64 | 64, 64, 64 |
| T13 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 0 | 255, 255, 255 | 255, 255, 255 |
| T14 | 128, 128, 0 | 64, 64, 64 | 64, 64, 64 | 96, 128, 0 | 32, 64, 32 | 0, 96, 128 | 0, 0, 128 | 64, 32, 64 | 64, 64, 64 |
| T15 | 48, 48, 48 | 48, 0, 0 | 48, 32, 16 | 32, 48, 0 | 0, 48, 0 | 0, 32, 48 | 0, 0, 48 | 48, 0, 48 | 32, 32, 32 |
| T16 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 | 192, 192, 192 |
| T17 | 255, 255, 0 | 128, 128, 128 | 128, 128, 128 | 192, 255, 0 | 64, 128, 64 | 0, 192, 255 | 0, 0, 255 | 128, 64, 128 | 128, 128, 128 |
| T18 | 48, 48, 48 | 48, 0, 0 | 48, 32, 16 | 32, 48, 0 | 0, 48, 0 | 0, 32, 48 | 0, 0, 48 | 48, 0, 48 | 48, 48, 48 |
| T19 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 0 | 255, 255, 255 | 255, 255, 255 |
| T20 | 192, 192, 0 | 96, 96, 96 | 96, 96, 96 | 144, 192, 0 | 48, 96, 48 | 0, 144, 192 | 0, 0, 192 | 96, 48, 96 | 96, 96, 96 |
| T21 | 32, 32, 32 | 32, 0, 0 | 32, 24, 16 | 16, 32, 0 | 0, 32, 0 | 0, 24, 32 | 0, 0, 32 | 32, 0, 32 | 32, 32, 32 |
| T22 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 255 | 255, 255, 0 | 255, 255, 255 | 255, 255, 255 |
| T23 | 96, 96, 48 | 48, 48, 48 | 48, 48, 48 | 72, 96, 48 | 24, 48, 24 | 24, 72, 96 | 24, 24, 96 | 48, 24, 48 | 64, 64, 64 |
| T24 | 32, 32, 32 | 32, 0, 0 | 32, 24, 16 | 16, 32, 0 | 0, 32, 0 | 0, 24, 32 | 0, 0, 32 | 32, 0, 32 | 32, 32, 32 |
| T25 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 | 96, 96, 96 |)";

// Turns each non-empty line into one row of colours. Each cell after a '|' is read as three
// integers. The search starts past the leading '|', and a cell that does not parse as three
// numbers is skipped, so the label never becomes a colour. Example: "| T0 | 192, 192, 0 | 192, 0,
// 0 |" gives two colours; the final '|' ends the scan because nothing follows it.
std::vector<std::vector<orvo_color>> parse_rows(const char *table) {
    std::vector<std::vector<orvo_color>> rows;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<orvo_color> row;
        size_t cell = line.find('|', 1); // skip the label cell
        while ((cell = line.find('|', cell)) != std::string::npos && cell + 1 < line.size()) {
            orvo_color c;
            if (std::sscanf(line.c_str() + cell + 1, " %d, %d, %d", &c.red, &c.green, &c.blue) == 3)
                row.push_back(c);
            cell++;
        }
        rows.push_back(row);
    }
    return rows;
}

// Glyph ink is blended, so full coverage can land one step short of the colour.
bool near(const orvo_color &a, const orvo_color &b) {
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 &&
           std::abs(a.blue - b.blue) <= 1;
}

// Gives colours a printable form, so a failed comparison shows the numbers.
std::string str(const orvo_color &c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// Row slot of the table must equal slot slot of each theme. The themes array is in the same order
// as the table's nine columns.
TEST_F(themes_ready, button_themes_hold_the_listed_colours) {
    const orvo_button_theme *themes[] = {
        &button_theme_yellow, &button_theme_red,    &button_theme_brown,
        &button_theme_ygreen, &button_theme_green,  &button_theme_cyan,
        &button_theme_blue,   &button_theme_purple, &button_theme_grey};
    const auto rows = parse_rows(button_table);
    // The 26 rows are slots T0 to T25.
    ASSERT_EQ(rows.size(), 26u);
    for (int slot = 0; slot < 26; slot++) {
        ASSERT_EQ(rows[slot].size(), 9u);
        for (int t = 0; t < 9; t++)
            EXPECT_EQ(str((*themes[t])[slot]), str(rows[slot][t])) << "theme " << t << " T" << slot;
    }
}

// Each row lists a theme's three background colours, b0, b1 and b2. The setting value that selects
// that theme is given in brackets.
TEST_F(themes_ready, background_themes_hold_the_listed_colours) {
    const auto rows = parse_rows(R"(
| Yellow (0) | 80, 80, 0 | 56, 56, 0 | 32, 32, 0 |
| Red (2) | 80, 0, 0 | 56, 0, 0 | 32, 0, 0 |
| Brown (40) | 80, 32, 16 | 56, 24, 16 | 32, 16, 8 |
| Yellow-green (50) | 48, 80, 0 | 32, 56, 0 | 16, 32, 0 |
| Green (60) | 0, 80, 0 | 0, 48, 0 | 0, 32, 0 |
| Cyan (70) | 0, 56, 80 | 0, 40, 64 | 0, 24, 48 |
| Blue (1) | 0, 0, 96 | 0, 0, 64 | 0, 0, 32 |
| Purple (80) | 80, 0, 80 | 56, 0, 56 | 32, 0, 32 |
| Grey (90) | 64, 64, 64 | 32, 32, 32 | 16, 16, 16 |
)");
    // Setting values in the same order as the table rows, with 1 (blue) after cyan.
    const int settings[] = {0, 2, 40, 50, 60, 70, 1, 80, 90};
    ASSERT_EQ(rows.size(), 9u);
    for (int i = 0; i < 9; i++) {
        const orvo_background_theme &t = background_theme_for_setting(settings[i]);
        EXPECT_EQ(str(t.b0), str(rows[i][0])) << settings[i];
        EXPECT_EQ(str(t.b1), str(rows[i][1])) << settings[i];
        EXPECT_EQ(str(t.b2), str(rows[i][2])) << settings[i];
    }
}

// The listed settings each pick their own pair of themes. 1 picks blue, as does every value tried
// that is not listed: 30, -5 and the largest int.
TEST_F(themes_ready, settings_pick_themes_and_unknown_values_pick_blue) {
    const struct {
        int value;
        const orvo_button_theme *buttons;
        const orvo_background_theme *background;
    } cases[] = {{0, &button_theme_yellow, &background_theme_yellow},
                 {2, &button_theme_red, &background_theme_red},
                 {40, &button_theme_brown, &background_theme_brown},
                 {50, &button_theme_ygreen, &background_theme_ygreen},
                 {60, &button_theme_green, &background_theme_green},
                 {70, &button_theme_cyan, &background_theme_cyan},
                 {80, &button_theme_purple, &background_theme_purple},
                 {90, &button_theme_grey, &background_theme_grey},
                 {1, &button_theme_blue, &background_theme_blue},
                 {30, &button_theme_blue, &background_theme_blue},
                 {-5, &button_theme_blue, &background_theme_blue},
                 {2147483647, &button_theme_blue, &background_theme_blue}};
    for (const auto &c : cases) {
        EXPECT_EQ(&button_theme_for_setting(c.value), c.buttons) << c.value;
        EXPECT_EQ(&background_theme_for_setting(c.value), c.background) << c.value;
    }
}

// ---- background pictures

TEST(background_picture, grows_in_steps_of_256_and_never_shrinks) {
    // With no current extent (-1), the result is the smallest multiple of 256 strictly above the
    // need: 0 and 255 give 256, 256 gives 512, 512 gives 768. A current extent of 768 gives 1024
    // even for a need of 100.
    EXPECT_EQ(background_picture_extent(-1, 512), 768);
    EXPECT_EQ(background_picture_extent(-1, 0), 256);
    EXPECT_EQ(background_picture_extent(-1, 255), 256);
    EXPECT_EQ(background_picture_extent(-1, 256), 512);
    EXPECT_EQ(background_picture_extent(768, 100), 1024);

    orvo_background bg;
    EXPECT_EQ(bg.picture(), nullptr);
    // Returns true when the picture is rebuilt: 700 x 500 becomes 768 x 512.
    EXPECT_TRUE(bg.redraw(700, 500, 1, 2, 0));
    EXPECT_EQ(bg.width(), 768);
    EXPECT_EQ(bg.height(), 512);
    EXPECT_FALSE(bg.redraw(700, 500, 1, 2, 0));
    EXPECT_FALSE(bg.redraw(300, 200, 1, 2, 0)); // smaller: the picture is kept
    EXPECT_EQ(bg.width(), 768);
    // Only 770 exceeds the old width, yet both sizes move one step above the old ones: 1024 x 768.
    EXPECT_TRUE(bg.redraw(770, 500, 1, 2, 0));
    EXPECT_EQ(bg.width(), 1024);
    EXPECT_EQ(bg.height(), 768);
    // A forced rebuild still steps up from the current 1024 x 768, giving 1280 x 1024.
    EXPECT_TRUE(bg.redraw(10, 10, 1, 2, 1)); // forced: rebuilt, still not smaller
    EXPECT_EQ(bg.width(), 1280);
    EXPECT_EQ(bg.height(), 1024);
}

// A change of style or colour setting rebuilds the picture at the same size; repeating the same
// settings does not.
TEST_F(themes_ready, a_new_style_or_colour_repaints_the_picture) {
    orvo_background bg;
    // Setting 2 is red, and the solid style fills with the theme's third colour.
    bg.redraw(100, 100, background_solid, 2, 0);
    EXPECT_EQ(str(bg.picture()->get_color(5, 5)), "32,0,0"); // red B2
    EXPECT_TRUE(bg.redraw(100, 100, background_solid, 60, 0));
    EXPECT_EQ(str(bg.picture()->get_color(5, 5)), "0,32,0"); // green B2
    EXPECT_TRUE(bg.redraw(100, 100, background_none, 60, 0));
    EXPECT_EQ(str(bg.picture()->get_color(5, 5)), "0,0,0");
    EXPECT_FALSE(bg.redraw(100, 100, background_none, 60, 0));
}

// Colours present in a picture.
std::vector<std::string> colours_in(const orvo_bitmap &b) {
    std::vector<std::string> seen;
    for (int y = 0; y < b.GetHeight(); y++)
        for (int x = 0; x < b.GetWidth(); x++) {
            const std::string c = str(b.get_color(x, y));
            if (std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
        }
    std::sort(seen.begin(), seen.end());
    return seen;
}

// Each style is drawn on a 256 x 256 and a 512 x 768 picture in the red theme. The colour sets are
// checked, and the two pictures must agree in the top-left 236 x 236, so a pattern depends on the
// position of a pixel and not on the size of the picture.
TEST_F(themes_ready, patterns_use_their_colours_and_continue_when_the_picture_grows) {
    const orvo_background_theme &red = background_theme_red; // 80 / 56 / 32
    const struct {
        int style;
        std::vector<std::string> colours;
    } cases[] = {{background_maze1, {"0,0,0", "56,0,0"}},
                 {background_maze2, {"0,0,0", "56,0,0", "80,0,0"}},
                 {background_bubbles, {"0,0,0", "32,0,0", "56,0,0", "80,0,0"}},
                 {17, {"0,0,0", "56,0,0", "80,0,0"}}}; // unknown styles draw maze 2
    for (const auto &c : cases) {
        orvo_bitmap small(256, 256), large(512, 768);
        paint_background_style(small, c.style, red);
        paint_background_style(large, c.style, red);
        EXPECT_EQ(colours_in(small), c.colours) << c.style;
        // Strokes and bubbles that cross the small picture's edge are cut
        // there; inside that margin both pictures must be the same.
        for (int y = 0; y < 236; y++)
            for (int x = 0; x < 236; x++)
                ASSERT_EQ(small.get_pixel(x, y), large.get_pixel(x, y))
                    << "style " << c.style << " at " << x << "," << y;
    }
}

// Maze 2 on a one-row-high picture, checked against a generator replayed with the same seed.
TEST_F(themes_ready, maze_2_draws_one_stroke_in_eight_bright) {
    orvo_bitmap b(400, 5);
    paint_maze2_background(b, background_theme_red);
    // Row 0 is seeded with 0; cells whose number has bits 2..4 clear are B0.
    NRandom prng;
    prng.init(0);
    int bright = 0, strokes_right = 0;
    // Cells are five pixels wide. One number is drawn per cell even when the cell is skipped, so
    // the replay stays in step with the painter; x + 2 lies on a stroke to the right.
    for (int x = 0; x < 400; x += 5) {
        const int r = prng.rnd();
        if ((r & 3) != 0)
            continue; // only strokes to the right stay inside this one-row picture
        strokes_right++;
        // Bits 2 to 4 clear happens for one value in eight, which gives the bright 80,0,0;
        // otherwise the stroke is 56,0,0.
        const orvo_color expect = (r & 28) == 0 ? orvo_color(80, 0, 0) : orvo_color(56, 0, 0);
        bright += (r & 28) == 0;
        EXPECT_EQ(str(b.get_color(x + 2, 0)), str(expect)) << "cell " << x;
    }
    // Guards against the checks passing because none of them ran.
    EXPECT_GT(strokes_right, 5);
    EXPECT_GT(bright, 0);
}

// ---- logo and frame

TEST(logo, placement_by_layout_and_strict_hits) {
    // A 700 x 500 client area, text 90 x 12, logo 192 x 43: A = 192, B = 50.
    const struct {
        // Expected corners of the logo, its link text and its click area for each layout. Layout 7
        // is not listed by the code and lands where layout 0 does.
        int layout;
        int logo_x, logo_y, text_x, text_y, area_x, area_y;
    } cases[] = {{2, 0, 0, 51, 38, 0, 0},
                 {1, 0, 455, 51, 488, 0, 450},
                 {0, 508, 455, 559, 488, 508, 450},
                 {7, 508, 455, 559, 488, 508, 450}};
    for (const auto &c : cases) {
        const logo_placement p = place_logo(c.layout, 700, 500, 90, 12, 192, 43);
        EXPECT_EQ(p.logo_x, c.logo_x) << c.layout;
        EXPECT_EQ(p.logo_y, c.logo_y) << c.layout;
        EXPECT_EQ(p.text_x, c.text_x) << c.layout;
        EXPECT_EQ(p.text_y, c.text_y) << c.layout;
        EXPECT_EQ(p.area_x, c.area_x) << c.layout;
        EXPECT_EQ(p.area_y, c.area_y) << c.layout;
        EXPECT_EQ(p.area_w, 192);
        EXPECT_EQ(p.area_h, 50);
        // Only points strictly inside count: x from area_x + 1 to area_x + 191 and y from area_y +
        // 1 to area_y + 49.
        EXPECT_TRUE(logo_area_hit(p, c.area_x + 1, c.area_y + 1));
        EXPECT_TRUE(logo_area_hit(p, c.area_x + 191, c.area_y + 49));
        EXPECT_FALSE(logo_area_hit(p, c.area_x, c.area_y + 10)); // the edges do not count
        EXPECT_FALSE(logo_area_hit(p, c.area_x + 10, c.area_y));
        EXPECT_FALSE(logo_area_hit(p, c.area_x + 192, c.area_y + 10));
        EXPECT_FALSE(logo_area_hit(p, c.area_x + 10, c.area_y + 50));
    }
}

// Composes a 9 x 5 picture with no font or link text. The frame covers the two outer columns on
// each side and the two bottom rows, but not the top.
TEST_F(themes_ready, main_picture_has_the_logo_over_the_background_and_the_frame) {
    orvo_bitmap picture(256, 256);
    picture.Clear(orvo_color(0, 0, 96));
    orvo_bitmap logo(4, 2); // opaque white, half-transparent white, transparent
    logo.set_pixel(0, 0, orvo_pixel::pack(255, 255, 255, 255));
    // Half-transparent white over 0,0,96 blends to 128,128,176, since 96 + (255 - 96) * 128 / 255
    // rounds to 176. The fully transparent pixel beside it leaves the background.
    logo.set_pixel(1, 0, orvo_pixel::pack(128, 255, 255, 255));
    logo.set_pixel(2, 0, orvo_pixel::pack(0, 255, 255, 255));
    logo_placement p;
    p.logo_x = 3;
    p.logo_y = 1;
    orvo_bitmap out;
    compose_main_background(out, 9, 5, &picture, &logo, nullptr, nullptr, p, button_theme_red);
    ASSERT_EQ(out.GetWidth(), 9);
    ASSERT_EQ(out.GetHeight(), 5);
    const palette pal = {{'o', orvo_color(192, 0, 0)}, // T0 outer
                         {'i', orvo_color(80, 0, 0)},  // T3 inner
                         {'.', orvo_color(0, 0, 96)},  // background
                         {'#', orvo_WHITE},
                         {'+', orvo_color(128, 128, 176)}};
    EXPECT_EQ(to_text(out, pal), "oi.....io\n"
                                 "oi.#+..io\n"
                                 "oi.....io\n"
                                 "oiiiiiiio\n"
                                 "ooooooooo\n");
}

// The main picture kept between sizes: after every step of a drag, a new
// picture, a new theme or a window larger than the picture, the shown part
// equals the picture composed whole, and a copy that takes only the
// rectangles reported as changed shows the same.
TEST_F(themes_ready, main_picture_kept_between_sizes_equals_one_composed_whole) {
    // Every printable character is a solid 5 x 9 glyph, so the link text has a known size.
    orvo_glyph_table font;
    for (int c = 32; c <= 126; c++)
        font.set_glyph(c, solid_glyph(5, 9, 200));
    orvo_bitmap logo(12, 7);
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 12; x++)
            logo.set_pixel(x, y, orvo_pixel::pack(x * 20, 255, 128, y * 30));
    orvo_bitmap maze(256, 256), bubbles(512, 256);
    paint_background_style(maze, background_maze2, background_theme_for_setting(0));
    paint_background_style(bubbles, background_bubbles, background_theme_for_setting(1));
    struct step {
        int w, h, layout;
        const orvo_bitmap *picture;
        int generation;
        const orvo_button_theme *theme;
    };
    // The steps shrink, grow, switch layout, bump the generation with the same picture (so the
    // generation alone must cause a redraw), change the theme, go wider than the 256-pixel maze,
    // and drop to 2 x 2.
    const step steps[] = {
        {200, 150, 0, &maze, 1, &button_theme_red},     {196, 147, 0, &maze, 1, &button_theme_red},
        {203, 151, 0, &maze, 1, &button_theme_red},     {120, 90, 0, &maze, 1, &button_theme_red},
        {120, 90, 1, &maze, 1, &button_theme_red},      {118, 95, 2, &maze, 1, &button_theme_red},
        {118, 95, 2, &maze, 2, &button_theme_red},      {118, 95, 2, &maze, 2, &button_theme_grey},
        {300, 200, 0, &maze, 2, &button_theme_grey},    {290, 180, 0, &maze, 2, &button_theme_grey},
        {290, 180, 0, &bubbles, 3, &button_theme_grey}, {2, 2, 0, &bubbles, 3, &button_theme_grey},
        {40, 30, 0, &bubbles, 3, &button_theme_grey},
    };
    const char link[] = "www.example.org";
    int tw = 0, th = 0;
    // The text size is measured once, and every step places the logo with it.
    maze.GetTextSize(&font, link, &tw, &th);
    main_background_composer composer;
    // Stands for a screen that only ever receives the rectangles update reports. It is recreated
    // blank whenever the size changes, so after a resize those rectangles must cover the whole new
    // area.
    orvo_bitmap display(0, 0);
    for (const step &s : steps) {
        main_background_inputs in;
        in.client_w = s.w;
        in.client_h = s.h;
        in.picture = s.picture;
        in.picture_generation = s.generation;
        in.logo = &logo;
        in.font = &font;
        in.link_text = link;
        in.place = place_logo(s.layout, s.w, s.h, tw, th, logo.GetWidth(), logo.GetHeight());
        in.theme = s.theme;
        const std::vector<orvo_rect> &changed = composer.update(in);
        const orvo_bitmap &kept = composer.bitmap();
        if (display.GetWidth() != kept.GetWidth() || display.GetHeight() != kept.GetHeight())
            display = orvo_bitmap(kept.GetWidth(), kept.GetHeight());
        // Rectangles are clipped to the kept bitmap before copying.
        for (const orvo_rect &r : changed)
            for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kept.GetHeight()); y++)
                for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kept.GetWidth()); x++)
                    display.set_pixel(x, y, kept.get_pixel(x, y));
        // The reference: the same inputs composed from scratch in one call.
        orvo_bitmap whole;
        compose_main_background(whole, s.w, s.h, s.picture, &logo, &font, link, in.place, *s.theme);
        int kept_wrong = 0, shown_wrong = 0;
        // Only the client area of this step is compared.
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) {
                kept_wrong += kept.get_pixel(x, y) != whole.get_pixel(x, y);
                shown_wrong += display.get_pixel(x, y) != whole.get_pixel(x, y);
            }
        EXPECT_EQ(kept_wrong, 0) << s.w << " x " << s.h << " layout " << s.layout;
        EXPECT_EQ(shown_wrong, 0) << s.w << " x " << s.h << " layout " << s.layout;
    }
}

// ---- button pictures

orvo_glyph_table &six_wide_font() {
    // Built on the first call, the only time glyph('a') is still unset, and shared by the tests
    // after that.
    static orvo_glyph_table font;
    if (!font.glyph('a'))
        for (int c = 32; c <= 126; c++)
            font.set_glyph(c, solid_glyph(6, 10, 255));
    return font;
}

TEST(button_paint, shading_of_white_is_a_limited_light_and_half_dark) {
    orvo_bitmap b(6, 5);
    b.Clear(orvo_WHITE);
    // The light shade is min(255, (3 * 255 + 96) / 2) = 255, so the light half cannot be seen. The
    // dark shade is 255 / 2 = 127.
    draw_shading(b, 6, 5, orvo_WHITE, 1);
    const palette p = {{'#', orvo_WHITE}, {'d', orvo_color(127, 127, 127)}};
    EXPECT_EQ(to_text(b, p), "######\n"
                             "#####d\n"
                             "####dd\n" // light is 255: no different from white
                             "##dddd\n"
                             "#ddddd\n");
}

TEST(button_paint, sunken_bevel_of_a_dark_colour) {
    orvo_bitmap b(5, 4);
    const orvo_color c(64, 0, 100);
    b.Clear(c);
    // Mode 2 puts the dark half at the top left. Light 144,48,198 is (3 * c + 96) / 2 per channel,
    // and dark 32,0,50 is half of c. Mode 0, below, changes nothing.
    draw_shading(b, 5, 4, c, 2);
    const palette p = {{'.', c}, {'d', orvo_color(32, 0, 50)}, {'l', orvo_color(144, 48, 198)}};
    EXPECT_EQ(to_text(b, p), ".dddd\n"
                             "ddddl\n"
                             "ddlll\n"
                             "dllll\n");
    orvo_bitmap untouched(3, 3);
    untouched.Clear(c);
    draw_shading(untouched, 3, 3, c, 0);
    EXPECT_EQ(to_text(untouched, p), "...\n...\n...\n");
}

// As many 6-wide characters as fit in width - 2: 20 leaves 18, so 3 fit, and 19 leaves 17, so 2
// fit. A non-empty text gets at least one character, empty or null text gets none, and the count
// stops at 254.
TEST(button_paint, caption_length_fits_the_button) {
    const orvo_glyph_table &f = six_wide_font();
    const std::string long_text(300, 'x');
    const struct {
        const char *text;
        int width;
        int count;
    } cases[] = {{"abcdef", 20, 3},                                // 3 x 6 = 18 = width - 2
                 {"abcdef", 19, 2}, {"abc", 200, 3},  {"W", 4, 1}, // one character is always drawn
                 {"", 50, 0},       {nullptr, 50, 0}, {long_text.c_str(), 100000, 254}};
    for (const auto &c : cases)
        EXPECT_EQ(get_max_char_count(&f, c.text, c.width, 10), c.count)
            << (c.text ? c.text : "(null)") << " in " << c.width;
}

TEST(button_paint, caption_is_centred_or_starts_at_the_left_edge) {
    const orvo_glyph_table &f = six_wide_font();
    orvo_bitmap b(20, 12);
    b.Clear(orvo_BLACK);
    // The two free pixels of the 20-wide button are split evenly, so the text spans x = 1 to 18.
    draw_button_text(b, &f, "abcdef", orvo_WHITE); // cut to 3: 18 wide at x = 1
    int first = -1, last = -1;
    for (int x = 0; x < 20; x++)
        if (b.get_color(x, 5) != orvo_BLACK) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 18);
    EXPECT_EQ(b.get_color(5, 0), orvo_BLACK); // y = 12 / 2 - 10 / 2 = 1
    EXPECT_TRUE(near(b.get_color(5, 1), orvo_WHITE));

    orvo_bitmap narrow(4, 12);
    narrow.Clear(orvo_BLACK);
    // A 6-wide character in a 4-wide button starts at the left edge and is cut at the right, so x
    // = 0 and x = 3 are both inked.
    draw_button_text(narrow, &f, "W", orvo_WHITE);
    EXPECT_TRUE(near(narrow.get_color(0, 5), orvo_WHITE));
    EXPECT_TRUE(near(narrow.get_color(3, 5), orvo_WHITE));
}

TEST_F(themes_ready, five_pictures_from_the_theme_slots) {
    const orvo_button_theme &t = button_theme_green;
    const struct {
        bool toggle, highlight;
        int clicked_bg, clicked_hover_border, normal_bg, normal_hover_border;
    } cases[] = {{false, true, 15, 14, 3, 5},
                 {false, false, 15, 14, 9, 11},
                 {true, true, 18, 20, 3, 5},
                 {true, false, 18, 20, 9, 11}};
    for (const auto &c : cases) {
        const button_pictures p =
            render_button_pictures(30, 16, "", c.toggle, c.highlight, t, &six_wide_font());
        // Inside the bevel is the background; the hover pictures have a thin
        // border in their border slot on the outermost line.
        EXPECT_EQ(str(p.clicked.get_color(15, 8)), str(t[c.clicked_bg]));
        EXPECT_EQ(str(p.clicked_hover.get_color(15, 0)), str(t[c.clicked_hover_border]));
        EXPECT_EQ(str(p.normal.get_color(15, 8)), str(t[c.normal_bg]));
        EXPECT_EQ(str(p.normal_hover.get_color(15, 0)), str(t[c.normal_hover_border]));
        EXPECT_EQ(str(p.disabled.get_color(15, 8)), str(t[24]));
        // Raised pictures are light at the top, pressed ones dark.
        const orvo_color bg = t[c.normal_bg];
        // A raised top line is (3 * bg + 96) / 2, limited to 255; a pressed one is half of bg.
        EXPECT_EQ(str(p.normal.get_color(15, 0)),
                  str(orvo_color(std::min(255, (3 * bg.red + 96) / 2),
                                 std::min(255, (3 * bg.green + 96) / 2),
                                 std::min(255, (3 * bg.blue + 96) / 2))));
        const orvo_color cb = t[c.clicked_bg];
        EXPECT_EQ(str(p.clicked.get_color(15, 0)),
                  str(orvo_color(cb.red / 2, cb.green / 2, cb.blue / 2)));
    }
    // Caption colours: slot 4 on a highlighted normal picture, 25 disabled.
    const button_pictures p = render_button_pictures(30, 16, "a", false, true, t, &six_wide_font());
    EXPECT_TRUE(near(p.normal.get_color(14, 8), t[4])) << str(p.normal.get_color(14, 8));
    EXPECT_TRUE(near(p.disabled.get_color(14, 8), t[25])) << str(p.disabled.get_color(14, 8));
    EXPECT_TRUE(near(p.clicked.get_color(14, 8), t[16])) << str(p.clicked.get_color(14, 8));
}

// ---- mouse rules

std::string run(image_button_state &s, const std::vector<button_mouse> &events) {
    std::string out;
    for (button_mouse e : events) {
        const auto o = s.on_mouse(e);
        out += std::to_string(s.button_state) + (s.hover ? "h" : "") + (o.click ? "C" : "") +
               (o.redraw ? "r" : "") + " ";
    }
    return out;
}

TEST(image_button_mouse, push_toggle_and_disabled) {
    using m = button_mouse;
    image_button_state push;
    // A press clicks at once; leaving before the release gives it up
    // without a second click; the release outside changes nothing more.
    EXPECT_EQ(run(push, {m::enter, m::other, m::left_down, m::leave, m::left_up, m::enter,
                         m::other_down, m::left_down, m::left_up}),
              "0hr 0h 1hCr 0r 0 0hr 0h 1hCr 0hr ");

    image_button_state toggle;
    toggle.toggle_mode = 1;
    // Any button press flips a toggle and clicks, even after the mouse has left; a release does
    // nothing.
    EXPECT_EQ(
        run(toggle, {m::enter, m::left_down, m::left_up, m::other_down, m::leave, m::other_down}),
        "0hr 1hCr 1h 0hCr 0r 1Cr ");

    image_button_state off;
    off.button_state = image_button_state::state_disabled;
    // State 2 ignores every event: no hover, no click, no redraw.
    EXPECT_EQ(run(off, {m::enter, m::left_down, m::other_down, m::left_up, m::leave}),
              "2 2 2 2 2 ");
}

TEST(image_button_mouse, hover_pictures_only_when_given) {
    image_button_state s;
    s.hover = 1;
    // A hover picture needs hover set and the flag for the current state. With hover cleared, the
    // plain picture is used.
    EXPECT_EQ(s.picture(true, true), button_picture::normal_hover);
    EXPECT_EQ(s.picture(false, true), button_picture::normal);
    s.button_state = 1;
    EXPECT_EQ(s.picture(true, true), button_picture::clicked_hover);
    EXPECT_EQ(s.picture(true, false), button_picture::clicked);
    s.hover = 0;
    EXPECT_EQ(s.picture(true, true), button_picture::clicked);
    s.button_state = 2;
    s.hover = 1;
    EXPECT_EQ(s.picture(true, true), button_picture::disabled);
    // Any state other than 0 or 1, such as 2 or 7, gives the disabled picture whatever the hover.
    s.button_state = 7;
    EXPECT_EQ(s.picture(true, true), button_picture::disabled);
}

} // namespace
