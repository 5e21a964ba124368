#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/text_test_support.h"

namespace {

TEST(Store, EmptyAppendAddsRawChunkButNoLine) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.AppendRawText("");
    EXPECT_EQ(store.raw_chunk_count(), 1u);
    EXPECT_FALSE(store.line_exists(0));
    store.AppendRawText("a");
    store.AppendRawText("");
    EXPECT_EQ(describe_lines(store), "a");
    EXPECT_EQ(store.raw_chunk_count(), 3u);
}

TEST(Store, AppendOverEightThousandBytesKeepsEverything) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.wrap_enabled = 0;
    std::string text(20000, 'q');
    text += "\tend";
    store.AppendRawText(text.c_str());
    EXPECT_EQ(store.line_text(0), std::string(20000, 'q') + std::string(8, ' ') + "end");

    // Tabs expanding across the translation buffer's boundaries.
    std::string tabs, expanded;
    for (int i = 0; i < 5000; i++) {
        tabs += i % 3 ? "a\t"
                      : "\xe9"
                        "b\t";
        expanded += i % 3 ? "a       " : "eb      ";
    }
    store.AppendRawText(("\n" + tabs).c_str());
    EXPECT_EQ(store.line_text(1), expanded);
}

// Printable text is copied many bytes at a time: a tab or a high byte is
// translated wherever it falls in a long stretch.
TEST(Store, TabAndHighByteAtEveryPositionOfAStretch) {
    for (int at = 0; at < 50; at++) {
        orvo_text_store store;
        set_fixed_widths(store);
        store.wrap_enabled = 0;
        std::string x(at, 'x');
        store.AppendRawText((x + "\xe9" + std::string(20, 'y') + "\n" + x + "\tk\n").c_str());
        EXPECT_EQ(store.line_text(0), x + "e" + std::string(20, 'y')) << "at " << at;
        EXPECT_EQ(store.line_text(1), x + std::string(8 - at % 8, ' ') + "k") << "at " << at;
    }
}

// Appends of any pieces (plain ones, ones ending in a line feed, ones with
// tabs or high bytes), in fixed and varying character widths and any wrap
// width, give the same lines and colours as laying out the whole text again.
TEST(Store, AppendsInAnyPiecesWrapAsTheWholeText) {
    uint32_t seed = 99u;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    const char alphabet[] = "abcdefg  hij\n\t\xe9";
    for (int round = 0; round < 200; round++) {
        orvo_text_store store;
        int widths[256] = {};
        for (int c = 32; c <= 126; c++)
            widths[c] = round % 2 ? 10 : 5 + c % 7;
        store.set_char_widths(widths);
        store.set_wrap_width(static_cast<int>(next() % 300));
        for (int piece = 0; piece < 60; piece++) {
            std::string text(next() % 30, 'x');
            for (char &c : text)
                c = alphabet[next() % (sizeof alphabet - 1)];
            if (next() % 2)
                text += '\n';
            store.SetTextColor(next() % 3);
            store.AppendRawText(text.c_str());
        }
        std::string built = describe_colors(store) + " / " + describe_lines(store);
        store.recalc_line_sizes();
        ASSERT_EQ(describe_colors(store) + " / " + describe_lines(store), built)
            << "round " << round;
    }
}

// Short appends are checked for bytes outside 32..126 a word at a time: a
// tab, a line feed, a control byte or a high byte anywhere in an append of
// any length is handled as when the bytes come one by one (by the width it
// adds, too, which decides where the line breaks).
TEST(Store, SpecialByteAnywhereInAShortAppend) {
    const unsigned char specials[] = {0x00, 0x09, 0x0A, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xE9, 0xFF};
    for (size_t n = 1; n <= 20; n++)
        for (size_t at = 0; at < n; at++)
            for (unsigned char b : specials) {
                std::string text(n, 'x');
                text[at] = static_cast<char>(b);
                orvo_text_store whole, bytewise;
                for (orvo_text_store *s : {&whole, &bytewise}) {
                    set_fixed_widths(*s);
                    s->set_wrap_width(75);
                    s->AppendRawText("a", 1);
                }
                whole.AppendRawText(text.data(), n);
                for (char c : text)
                    bytewise.AppendRawText(&c, 1);
                ASSERT_EQ(describe_lines(whole), describe_lines(bytewise))
                    << "length " << n << ", byte " << int(b) << " at " << at;
            }
}

struct WrapCase {
    int width;
    std::vector<std::string> appends;
    const char *lines;
};

// Appends -> lines, 10 pixels per character. In the wide window nothing
// wraps; otherwise a line breaks as soon as it is as wide as the window
// (reaching the width counts as too wide).
class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, LinesAfterAppends) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(GetParam().width);
    for (const std::string &text : GetParam().appends)
        store.AppendRawText(text.c_str());
    EXPECT_EQ(describe_lines(store), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Store, WrapTable,
    ::testing::Values(
        WrapCase{100000, {"\n\nhello"}, "hello"},           // FirstAppendDropsLeadingNewlines
        WrapCase{100000, {"x", "\n\nhello"}, "x$|$|hello"}, // LaterAppendKeepsThem
        WrapCase{100000, {"\n", "\nb"}, "$|b"},             // OnlyTheFirstAppendSkips
        WrapCase{
            100000, {"one\ntwo", "three\n"}, "one$|twothree$|"}, // NewlineMarksLineAndContinuesNext
        WrapCase{100000, {"ab\tc"}, "ab      c"},                // TabToNextMultipleOfEight
        WrapCase{100000, {"abc", "\tx"}, "abc     x"},           // ColumnSurvivesBetweenAppends
        WrapCase{100000, {"abcdefgh\tx"}, "abcdefgh        x"},  // TabAtTabStopIsFullWidth
        WrapCase{100000, {"abc\r\tx"}, "abc\r        x"},        // CarriageReturnResetsColumn
        WrapCase{100000, {"\xE9\x93\xA0\xC4\xFF"}, "e\" Ay"},    // HighBytesBecomeSevenBit
        WrapCase{100000, {"a\n\n\nb"}, "a$|$|$|b"},              // EmptyLinesInARow
        WrapCase{100000, {"a\n"}, "a$|"},                        // TrailingNewlineOpensEmptyLine
        WrapCase{100, {"aaaa bbbb cccc"}, "aaaa |bbbb cccc"},
        WrapCase{100, {"aaaa", " bbbb cccc"}, "aaaa |bbbb cccc"},
        WrapCase{100, {"aaaaaaaaaaaaaaa"}, "aaaaaaaaa|aaaaaa"},
        WrapCase{100, {"aaaaaaaaa"}, "aaaaaaaaa"}, WrapCase{100, {"aaaaaaaaa", "b"}, "aaaaaaaaa|b"},
        WrapCase{100, {"a\tbbbbbbbbbbbbb"}, "a       |bbbbbbbbb|bbbb"},
        // A space that itself reaches the width is not a break point.
        WrapCase{30, {"ab cd ef gh"}, "ab| |cd| |ef| |gh"},
        WrapCase{31, {"ab cd ef gh"}, "ab |cd |ef |gh"},
        // A character as wide as the window can never be broken off.
        WrapCase{5, {"abc"}, "abc"}, WrapCase{0, {"abc\nde"}, "abc$|de"},
        WrapCase{-20, {"abc"}, "abc"},
        WrapCase{100, {"aaaa bbbb cccc\ndddd"}, "aaaa |bbbb cccc$|dddd"}));

TEST(Store, WrapDisabledNeverBreaks) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(30);
    store.wrap_enabled = 0;
    store.AppendRawText("aaaa bbbb cccc dddd");
    EXPECT_EQ(describe_lines(store), "aaaa bbbb cccc dddd");
}

// Width -> rows of one fixed text; each re-wrap rebuilds from the raw text
// and every piece keeps its colour.
TEST(Store, ReflowTable) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.SetTextColor(0xFF0000);
    store.AppendRawText("aaaa bbbb ");
    store.SetTextColor(0x00FF00);
    store.AppendRawText("cccc dddd\nee");
    struct {
        int width;
        const char *colors;
    } rows[] = {
        {100, "aaaa @ff0000|bbbb @ff0000|cccc dddd@00ff00|ee@00ff00"},
        {60, "aaaa @ff0000|bbbb @ff0000|cccc @00ff00|dddd@00ff00|ee@00ff00"},
        {1000, "aaaa bbbb @ff0000 cccc dddd@00ff00|ee@00ff00"},
        {75, "aaaa @ff0000|bbbb @ff0000|cccc @00ff00|dddd@00ff00|ee@00ff00"},
        {110, "aaaa bbbb @ff0000|cccc dddd@00ff00|ee@00ff00"},
    };
    for (const auto &row : rows) {
        store.set_wrap_width(row.width);
        store.recalc_line_sizes();
        EXPECT_EQ(describe_colors(store), row.colors) << "width " << row.width;
        EXPECT_EQ(store.view_line, store.last_line);
    }
}

TEST(Store, ReflowKeepsColumnAndHeldViewAtTop) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.AppendRawText("one\ntwo\nthr");
    store.hold_view = 1;
    store.recalc_line_sizes();
    EXPECT_EQ(store.view_line, 0);
    store.AppendRawText("\tx");
    EXPECT_EQ(store.line_text(2), "thr     x");
}

TEST(Store, LineArrayGrowsPastItsFirstBlock) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    for (int i = 0; i < 70000; i++)
        store.AppendRawText(i % 1000 == 0 ? std::to_string(i).append("\n").c_str() : "x\n");
    EXPECT_EQ(store.last_line, 70000);
    EXPECT_EQ(store.line_capacity, 131072);
    EXPECT_EQ(store.line_text(69000), "69000");
    EXPECT_EQ(store.line_text(69999), "x");
    EXPECT_EQ(store.view_line, 70000);
}

// Colours are kept as runs over the text: each line must still show every
// piece in its own colour, past the runs' length limit, past 65,535
// different colours, and in a line that starts in the middle of a run.
TEST(Store, EveryPieceKeepsItsColour) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000); // lines of up to 99 characters
    const int kColours = 70000;
    for (int i = 0; i < kColours; i++) {
        store.SetTextColor(text_rgb(i * 97));
        store.AppendRawText(i % 50 == 49 ? "ab\n" : "ab");
    }
    store.SetTextColor(0x123456);
    store.AppendRawText(std::string(200000, 'z').c_str());
    int checked = 0;
    for (int line = 0; line <= store.last_line; line++) {
        int offset = 0;
        store.for_each_chunk(line, [&](const char *p, int n, text_rgb rgb) {
            uint64_t at = store.line_start_offset(line) + static_cast<uint64_t>(offset);
            for (int k = 0; k < n; k++, at++) {
                if (at < uint64_t(kColours) * 2 + kColours / 50) {
                    // Two letters and a line feed after every 50th pair.
                    uint64_t pair = at / 101 * 50 + (at % 101) / 2;
                    ASSERT_EQ(rgb, text_rgb(pair * 97)) << "line " << line;
                    ASSERT_EQ(p[k], (at % 101) % 2 ? 'b' : 'a');
                } else {
                    ASSERT_EQ(rgb, 0x123456u);
                    ASSERT_EQ(p[k], 'z');
                }
                checked++;
            }
            offset += n;
        });
    }
    EXPECT_EQ(checked, kColours * 2 + 200000);
}

TEST(Store, ClearStartsOverLikeANewStore) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.AppendRawText("abc\ndef");
    store.selection_active = 1;
    store.Clear();
    EXPECT_EQ(store.last_line, 0);
    EXPECT_EQ(store.raw_chunk_count(), 0u);
    EXPECT_TRUE(store.line_exists(0));
    EXPECT_EQ(store.selection_active, 0);
    store.AppendRawText("\n\tx");
    EXPECT_EQ(describe_lines(store), "        x");
}

// ---------------------------------------------------------------- view

class StoreView : public ::testing::Test {
  protected:
    void SetUp() override {
        set_fixed_widths(store);
        store.set_wrap_width(100);
        store.line_height = 10;
        store.window_height = 100;
        store.AppendRawText("aaaa bbbb cccc\nline2\nline3");
    }
    orvo_text_store store; // lines: "aaaa ", "bbbb cccc$", "line2$", "line3"
};

TEST_F(StoreView, HitTestTable) {
    struct {
        int x, y, line, offset;
    } cases[] = {
        {0, 95, 3, 0},                   // bottom line starts one pixel row above the bottom
        {15, 95, 3, 1},                  // right edge of character 1 is at 20
        {10, 95, 3, 0},                  // an edge exactly on x belongs to the left character
        {999, 95, 3, 5},                 // right of the text: the line's length
        {-5, 85, 2, 0},  {0, 500, 3, 0}, // below the window: the last line
        {0, 65, 0, 0},                   // above the first line clamps to line 0
        {0, -100, 0, 0}, {45, 75, 1, 4},
    };
    for (const auto &c : cases) {
        int line = -1, offset = -1;
        store.translate_xy_to_line_and_offset(c.x, c.y, &line, &offset);
        EXPECT_EQ(line, c.line) << c.x << "," << c.y;
        EXPECT_EQ(offset, c.offset) << c.x << "," << c.y;
    }
}

TEST_F(StoreView, HitTestTopAnchored) {
    store.anchor_top = 1;
    store.view_line = 1;
    int line, offset;
    store.translate_xy_to_line_and_offset(25, 5, &line, &offset);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(offset, 2);
    store.translate_xy_to_line_and_offset(0, 25, &line, &offset);
    EXPECT_EQ(line, 3);
}

TEST_F(StoreView, SelectionCopiesNewlinesOnlyWhereTheTextHadThem) {
    store.anchor_line = 3;
    store.anchor_offset = 2;
    store.cursor_line = 0;
    store.cursor_offset = 0;
    store.selection_active = 1;
    store.sync_selection();
    EXPECT_EQ(store.sel_start_line, 0);
    EXPECT_EQ(store.sel_end_offset, 2);
    std::string text;
    ASSERT_TRUE(store.selection_text(text));
    EXPECT_EQ(text, "aaaa bbbb cccc\nline2\nlin");

    store.anchor_line = store.cursor_line = 2;
    store.anchor_offset = 3;
    store.cursor_offset = 99; // right of the line's end
    store.sync_selection();
    ASSERT_TRUE(store.selection_text(text));
    EXPECT_EQ(text, "e2");
}

TEST_F(StoreView, SelectionWithMissingLineCopiesNothing) {
    store.sel_start_line = 2;
    store.sel_end_line = 9;
    std::string text = "old";
    EXPECT_FALSE(store.selection_text(text));
}

TEST(StoreRender, PiecesSplitAtSelectionBounds) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.SetTextColor(1);
    store.AppendRawText("abc");
    store.SetTextColor(2);
    store.AppendRawText("def\nxyz");
    store.selection_active = 1;
    struct {
        int start_line, start_offset, end_line, end_offset;
        const char *line0;
    } cases[] = {
        {0, 2, 0, 3, "ab c* d* ef"}, {0, 0, 0, 5, "abc* def*"}, {0, 4, 1, 0, "abc d ef*"},
        {1, 0, 1, 1, "abc def"},     {0, 3, 0, 3, "abc d* ef"},
    };
    for (const auto &c : cases) {
        store.sel_start_line = c.start_line;
        store.sel_start_offset = c.start_offset;
        store.sel_end_line = c.end_line;
        store.sel_end_offset = c.end_offset;
        std::string got;
        store.for_each_render_piece(0, [&](const char *p, int n, text_rgb, bool selected) {
            got += (got.empty() ? "" : " ") + std::string(p, n) + (selected ? "*" : "");
        });
        EXPECT_EQ(got, c.line0);
    }
}

TEST(StoreGeometry, ScrollArithmetic) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.line_height = 10;
    store.window_height = 55;
    for (int i = 0; i < 30; i++)
        store.AppendRawText("line\n");
    int position, range, thumb;
    store.get_scrollbar_data(&position, &range, &thumb);
    EXPECT_EQ(thumb, 5);
    EXPECT_EQ(range, 30);
    EXPECT_EQ(position, 25);
    EXPECT_EQ(store.set_scrollbar_position(10), 15);
    EXPECT_EQ(store.view_line, 15);
    store.ShowPosition(1000);
    EXPECT_EQ(store.view_line, 35);
    store.line_height = 0;
    EXPECT_EQ(store.get_visible_line_count(), 20);
}

TEST(StoreGeometry, CharacterPixelSizes) {
    orvo_text_store store;
    int widths[256] = {};
    widths[32] = -3;
    widths['m'] = 12;
    widths[200] = 99; // outside 32..126: not a character of the font
    store.set_char_widths(widths);
    store.line_height = 14;
    int w = 0, h = 0;
    store.get_character_pixel_sizes(&w, &h);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 14);
    store.get_character_pixel_sizes(nullptr, nullptr);
}

} // namespace
