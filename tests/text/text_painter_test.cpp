#include <gtest/gtest.h>

#include "text/orvo_text_painter.h"

namespace {

// Glyphs 4 pixels wide and 6 high: three columns of full ink and one empty
// column on the right, where the cell background shows.
struct BlockFont : orvo_glyph_table {
    BlockFont() {
        for (int c = first_glyph; c <= last_glyph; c++) {
            orvo_bitmap *g = new orvo_bitmap(4, 6);
            g->Clear(orvo_BLACK);
            g->DrawFilledRectangle(0, 0, 2, 5, orvo_WHITE);
            set_glyph(c, g);
        }
    }
};

const orvo_color kBack(0, 0, 40);
const orvo_color kRed(255, 0, 0);
const orvo_color kGreen(0, 255, 0);

// What full ink of colour c looks like after the raster's blending.
orvo_color ink(const orvo_glyph_table &font, const orvo_color &c, bool selected = false) {
    orvo_bitmap cell(4, 6);
    cell.Clear(kBack);
    if (selected)
        cell.RenderText(&font, "x", 0, 0, c, selected_background_color);
    else
        cell.RenderTextTransparent(&font, "x", 0, 0, c);
    return cell.get_color(0, 0);
}

struct PaintFixture : ::testing::Test {
    PaintFixture() : bmp(40, 20) {
        int widths[256] = {};
        for (int c = 32; c <= 126; c++)
            font.GetCharacterSize(c, &widths[c], nullptr);
        store.set_char_widths(widths);
        store.set_wrap_width(40);
        store.line_height = 6;
        store.window_height = 20;
        store.SetTextColor(to_text_rgb(kRed));
        store.AppendRawText("ab\n");
        store.SetTextColor(to_text_rgb(kGreen));
        store.AppendRawText("cd");
    }
    orvo_color at(int x, int y) const { return bmp.get_color(x, y); }

    BlockFont font;
    orvo_text_store store;
    orvo_bitmap bmp;
};

TEST_F(PaintFixture, BottomLineSitsOnePixelAboveTheBottom) {
    paint_text_store(store, bmp, &font, kBack);
    const orvo_color red = ink(font, kRed), green = ink(font, kGreen);
    struct {
        int x, y;
        orvo_color c;
    } pixels[] = {
        {1, 13, green}, {3, 18, green}, {4, 13, kBack}, {5, 13, green}, // "cd" in rows 13..18
        {1, 19, kBack}, {0, 13, kBack},                                 // free row, margin
        {1, 7, red},    {7, 12, red},   {9, 7, kBack},                  // "ab" above it
        {1, 6, kBack},  {1, 0, kBack},                                  // nothing above
    };
    for (const auto &p : pixels)
        EXPECT_EQ(at(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST_F(PaintFixture, TopAnchoredStartsAtTheTop) {
    store.anchor_top = 1;
    store.view_line = 0;
    paint_text_store(store, bmp, &font, kBack);
    EXPECT_EQ(at(1, 0), ink(font, kRed));
    EXPECT_EQ(at(1, 6), ink(font, kGreen));
    EXPECT_EQ(at(1, 13), kBack);
}

TEST_F(PaintFixture, SelectedCellsGetTheSelectionBackground) {
    store.selection_active = 1;
    store.sel_start_line = 0;
    store.sel_start_offset = 1;
    store.sel_end_line = 1;
    store.sel_end_offset = 0;
    paint_text_store(store, bmp, &font, kBack);
    EXPECT_EQ(at(4, 7), kBack);                      // 'a' not selected
    EXPECT_EQ(at(5, 7), ink(font, kRed, true));      // 'b' ink
    EXPECT_EQ(at(8, 7), selected_background_color);  // 'b' cell gap
    EXPECT_EQ(at(4, 13), selected_background_color); // 'c'
    EXPECT_EQ(at(8, 13), kBack);                     // 'd' not selected
}

TEST_F(PaintFixture, NoLineHeightOnlyClears) {
    store.line_height = 0;
    paint_text_store(store, bmp, &font, kBack);
    EXPECT_EQ(at(1, 13), kBack);
}

TEST(AnsiBorder, ColoursFollowTheViewAndTheFlash) {
    struct {
        int flash, following;
        orvo_color inner, outer;
    } cases[] = {
        {0, 1, orvo_GREY, orvo_WHITE},
        {0, 0, orvo_color(192, 0, 0), orvo_RED},
        {3, 0, orvo_WHITE, orvo_WHITE},
        {4, 1, orvo_BLACK, orvo_BLACK},
    };
    for (const auto &c : cases) {
        orvo_bitmap bmp(20, 10);
        bmp.Clear(kBack);
        paint_ansi_border(bmp, 20, 10, c.flash, c.following);
        EXPECT_EQ(bmp.get_color(0, 0), c.outer);
        EXPECT_EQ(bmp.get_color(19, 9), c.outer);
        EXPECT_EQ(bmp.get_color(1, 1), c.inner);
        EXPECT_EQ(bmp.get_color(18, 8), c.inner);
        EXPECT_EQ(bmp.get_color(5, 5), kBack);
    }
}

} // namespace
