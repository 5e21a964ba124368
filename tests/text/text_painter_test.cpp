#include <gtest/gtest.h>

#include <string>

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

// A store measured with the font, lines of 6 pixels in a window 40 wide.
void measure_with(orvo_text_store &store, const orvo_glyph_table &font, int window_height) {
    int widths[256] = {};
    for (int c = 32; c <= 126; c++)
        font.GetCharacterSize(c, &widths[c], nullptr);
    store.set_char_widths(widths);
    store.set_wrap_width(40);
    store.line_height = 6;
    store.window_height = window_height;
}

struct PaintFixture : ::testing::Test {
    PaintFixture() : bmp(40, 20) {
        measure_with(store, font, 20);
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

TEST_F(PaintFixture, TheFoundLineGetsABandUnderItsText) {
    store.set_wrap_width(6); // "ab" wraps into "a" and "b"; "cd" into "c" and "d"
    store.recalc_line_sizes();
    store.view_line = store.last_line;
    line_highlight found{1, 2}; // the byte 'b' of the first logical line
    paint_text_store(store, bmp, &font, kBack, found);
    // Lines: "a" at y = -5, "b" 1, "c" 7, "d" 13. The band covers the whole
    // logical line given, here only the display line holding 'b'.
    EXPECT_EQ(at(1, 1), ink(font, kRed));
    EXPECT_EQ(at(4, 1), found_line_background_color);  // beside the glyph
    EXPECT_EQ(at(39, 6), found_line_background_color); // across the width
    EXPECT_EQ(at(4, 7), kBack);                        // "c" is another line
    EXPECT_EQ(at(4, 0), kBack);                        // "a" is not covered
    // A range past the text, or empty, draws no band.
    for (line_highlight none : {line_highlight{99, 120}, line_highlight{1, 1}}) {
        paint_text_store(store, bmp, &font, kBack, none);
        EXPECT_EQ(at(4, 1), kBack);
    }
}

// Painting only what changed must give exactly the picture of a whole
// repaint, after any mix of new text, scrolling, selection, the found line,
// a flash colour, a re-wrap and a clear; and the rows it reports as changed
// must hold every pixel that did.
TEST(PaintChanges, AlwaysEqualsAWholeRepaint) {
    BlockFont font;
    for (int anchor_top = 0; anchor_top <= 1; anchor_top++) {
        for (unsigned seed = 1; seed <= 6; seed++) {
            orvo_text_store store;
            measure_with(store, font, 33);
            store.anchor_top = anchor_top;
            orvo_bitmap painted(40, 33), whole(40, 33);
            text_paint_memory memory;
            uint64_t generation = 0;
            line_highlight found;
            orvo_color back = kBack;
            unsigned r = seed;
            auto next = [&r](unsigned n) {
                r = r * 1103515245u + 12345u;
                return (r >> 16) % n;
            };
            for (int step = 0; step < 400; step++) {
                unsigned what = next(20);
                if (what < 10) {
                    std::string text;
                    for (unsigned i = next(30); i > 0; i--)
                        text += "ab cd\n"[next(6)];
                    store.SetTextColor(make_rgb(next(256), next(256), next(256)));
                    store.AppendRawText(text.c_str());
                } else if (what < 13) {
                    store.hold_view = next(2);
                    store.ShowPosition(int(next(store.last_line + 8)) - 2);
                } else if (what == 13) {
                    store.selection_active = next(2);
                    store.sel_start_line = int(next(store.last_line + 1));
                    store.sel_start_offset = int(next(6));
                    store.sel_end_line = store.sel_start_line + int(next(3));
                    store.sel_end_offset = int(next(6));
                } else if (what == 14) {
                    uint64_t b = next(unsigned(store.text_size()) + 1);
                    found = line_highlight{b, b + next(8)};
                } else if (what == 15) {
                    back = next(4) ? kBack : orvo_color(next(256), 0, 0);
                } else if (what == 16) {
                    store.set_wrap_width(int(8 + next(40)));
                    store.recalc_line_sizes();
                    generation++;
                } else if (what == 17 && next(8) == 0) {
                    store.Clear();
                    generation++;
                }
                orvo_bitmap before = painted;
                paint_rows rows = paint_text_store_changes(store, painted, &font, back, found,
                                                           generation, memory);
                paint_text_store(store, whole, &font, back, found);
                for (int y = 0; y < 33; y++) {
                    bool drawn = y >= rows.top && y < rows.bottom;
                    int from = y + rows.scrolled; // where the row was before
                    ASSERT_TRUE(drawn || (from >= 0 && from < 33))
                        << "row " << y << " came from outside and was not drawn, step " << step;
                    for (int x = 0; x < 40; x++) {
                        ASSERT_EQ(painted.get_pixel(x, y), whole.get_pixel(x, y))
                            << "anchor_top " << anchor_top << " seed " << seed << " step " << step
                            << " at " << x << "," << y;
                        if (!drawn)
                            ASSERT_EQ(painted.get_pixel(x, y), before.get_pixel(x, from))
                                << "row " << y << " changed outside " << rows.top << ".."
                                << rows.bottom << " scrolled " << rows.scrolled << ", step "
                                << step;
                    }
                }
            }
        }
    }
}

TEST(PaintChanges, NewTextScrollsTheRowsAndDrawsOnlyTheNewLines) {
    BlockFont font;
    orvo_text_store store;
    measure_with(store, font, 20);
    store.AppendRawText("one\ntwo\nthree\n");
    orvo_bitmap bmp(40, 20);
    text_paint_memory memory;
    paint_rows first = paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.bottom, 20);
    // Nothing new: nothing drawn, nothing to show.
    EXPECT_TRUE(paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory).empty());
    // A view held further back gets text below it: nothing on screen
    // changes.
    store.hold_view = 1;
    store.ShowPosition(1);
    paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory);
    store.AppendRawText("four\n");
    EXPECT_TRUE(paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory).empty());
    // Text added to the bottom line of a view that stays: that line only.
    store.hold_view = 0;
    store.ShowPosition(store.last_line);
    paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory);
    store.AppendRawText("fi");
    paint_rows grown = paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory);
    EXPECT_EQ(grown.top, 20 - 6 - 1);
    EXPECT_EQ(grown.bottom, 20 - 1);
    EXPECT_EQ(grown.scrolled, 0);
    // A new line scrolls everything up by one line and draws only the
    // bottom one (and the free row under it).
    store.AppendRawText("ve\nsix");
    paint_rows scrolled = paint_text_store_changes(store, bmp, &font, kBack, {}, 0, memory);
    EXPECT_EQ(scrolled.scrolled, 6);
    EXPECT_EQ(scrolled.top, 20 - 6 - 1 - 6);
    EXPECT_EQ(scrolled.bottom, 20);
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
