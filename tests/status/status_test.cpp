// The vital statistics display without a window: the three tags' payloads,
// hostile ones included, the layout, the bars as pixels and the tooltips.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "gfx/orvo_glyph_table.h"
#include "raster_text.h"
#include "status/status_paint.h"
#include "status/vital_stats.h"

namespace {

// Formats the six hit-point fields as hp/max mana/max move/max, the form the hp tag test compares
// against.
std::string hp_values(const vital_stats &s) {
    return std::to_string(s.hp) + "/" + std::to_string(s.hp_max) + " " + std::to_string(s.mana) +
           "/" + std::to_string(s.mana_max) + " " + std::to_string(s.move) + "/" +
           std::to_string(s.move_max);
}

// Every xp slot in stored order, each followed by a space.
std::string xp_values(const vital_stats &s) {
    std::string out;
    for (int v : s.xp)
        out += std::to_string(v) + " ";
    return out;
}

// A field is one whitespace-delimited word. Leading blanks are skipped, an optional sign and
// digits give the value, and the pointer then moves past the rest of the word. A word without
// digits, or a lone '-', still counts as found with value 0. Out-of-range values clamp, so
// 2147483648 becomes INT_MAX. An empty or all-blank text returns false and leaves the value at -1;
// all blanks also leave the pointer where it was.
TEST(read_int_field, reads_like_atoi_but_clamps) {
    const struct {
        const char *text;
        bool found;
        int value;
        const char *rest;
    } cases[] = {{"42 7", true, 42, " 7"},
                 {"  \t\n-17x", true, -17, ""},
                 {"+5", true, 5, ""},
                 {"abc def", true, 0, " def"},
                 {"12abc 3", true, 12, " 3"},
                 {"-", true, 0, ""},
                 {"99999999999999999999999", true, INT_MAX, ""},
                 {"-99999999999999999999999", true, INT_MIN, ""},
                 {"2147483647", true, INT_MAX, ""},
                 {"-2147483648", true, INT_MIN, ""},
                 {"2147483648", true, INT_MAX, ""},
                 {"", false, -1, ""},
                 {" \t\n", false, -1, " \t\n"}};
    for (const auto &c : cases) {
        const char *p = c.text;
        int v = -1;
        EXPECT_EQ(read_int_field(&p, &v), c.found) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_STREQ(p, c.rest) << c.text;
    }
    // A null text pointer is also reported as not found.
    const char *null_text = nullptr;
    int v = 3;
    EXPECT_FALSE(read_int_field(&null_text, &v));
}

// Each field that is read is stored at once, so a short or broken message changes only its leading
// fields. Repaint is reported only when all six fields were read and at least one differs. Start
// values are -1, with maxima of 1. A non-numeric word reads as 0: '-5 abc 7' stores -5, 0 and 7
// into hp, hp max and mana.
TEST(hp_tag, stores_field_by_field_and_repaints_only_after_six_changes) {
    const struct {
        const char *payload;
        const char *values;
        bool repaint;
    } steps[] = {
        {"100 200 50 60 300", "100/200 50/60 300/1", false}, // five fields: no move max
        {"100 200 50 60 300 400", "100/200 50/60 300/400", true},
        {"100 200 50 60 300 400", "100/200 50/60 300/400", false}, // nothing changed
        {"", "0/200 50/60 300/400", false}, // an empty message stores hp = 0 only
        {"-5 abc 7", "-5/0 7/60 300/400", false},
        {"1 2 3 4 5 6 7 8", "1/2 3/4 5/6", true}, // extra fields are ignored
        {"99999999999 -99999999999 x y z w", "2147483647/-2147483648 0/0 0/0", true},
    };
    vital_stats s;
    EXPECT_EQ(hp_values(s), "-1/1 -1/1 -1/1");
    for (const auto &step : steps) {
        const status_update u = s.display_hp(step.payload);
        EXPECT_EQ(hp_values(s), step.values) << step.payload;
        EXPECT_EQ(u.repaint, step.repaint) << step.payload;
        EXPECT_FALSE(u.set_visibility);
    }
    // A null payload reports no repaint and keeps the values from the last step.
    EXPECT_FALSE(s.display_hp(nullptr).repaint);
    EXPECT_EQ(hp_values(s), "2147483647/-2147483648 0/0 0/0");
}

// A percent with a name asks for a refresh when either differs from before. It also sets
// visibility: shown while an option is on, hidden with all three off. The name is everything after
// the first blank, kept verbatim.
TEST(enemyhp_tag, names_percent_visibility_and_the_empty_message) {
    status_options on;
    on.hp_bars = 1;
    vital_stats s;
    s.enemy_bar_enabled = 1;

    status_update u = s.display_enemy_hp("75", on);
    EXPECT_EQ(s.enemy_percent, 75); // stored, but no redraw and no visibility change
    EXPECT_FALSE(u.refresh || u.repaint || u.set_visibility);

    u = s.display_enemy_hp("50 a  big\trat ", on);
    EXPECT_EQ(s.enemy_percent, 50);
    EXPECT_EQ(s.enemy_name, "a  big\trat "); // inner and trailing blanks kept
    EXPECT_TRUE(u.refresh);
    EXPECT_TRUE(u.set_visibility && u.visible);

    u = s.display_enemy_hp("50 a  big\trat ", on);
    EXPECT_FALSE(u.refresh); // same name, same percent
    u = s.display_enemy_hp("40 a  big\trat ", status_options{});
    EXPECT_TRUE(u.refresh);
    EXPECT_TRUE(u.set_visibility && !u.visible); // all three options off: hidden

    // An empty message resets the percent to -1 and the name to a placeholder, and asks for a
    // refresh but leaves visibility alone. On every call enemy_bar_enabled copies the passed
    // enemy_bar option, even for a null payload.
    status_options enemy_on;
    enemy_on.enemy_bar = 1;
    u = s.display_enemy_hp("", enemy_on);
    EXPECT_EQ(s.enemy_percent, -1);
    EXPECT_EQ(s.enemy_name, "(no enemy)");
    EXPECT_TRUE(u.refresh);
    EXPECT_FALSE(u.set_visibility);
    EXPECT_EQ(s.enemy_bar_enabled, 1);

    s.display_enemy_hp(nullptr, on); // the enemy bar option off: the mirror follows
    EXPECT_EQ(s.enemy_bar_enabled, 0);

    u = s.display_enemy_hp("   ", on); // blanks only: a percent of 0 and no name
    EXPECT_EQ(s.enemy_percent, 0);
    EXPECT_FALSE(u.set_visibility);
}

// The payload's values are sorted largest first into eight slots, with 0 in any slot left empty.
// Repaint is reported when a slot differs from the sorted values before.
TEST(xpp_tag, sorts_largest_first_and_fills_with_zero) {
    vital_stats s;
    s.exp_display_enabled = 1;
    EXPECT_TRUE(s.display_xp_percentages("250 999 1000").repaint);
    EXPECT_EQ(xp_values(s), "1000 999 250 0 0 0 0 0 ");
    // Compared position by position with the sorted values before.
    EXPECT_FALSE(s.display_xp_percentages("1000 999 250").repaint);
    EXPECT_TRUE(s.display_xp_percentages("999 250 1000").repaint);
    // Only the first eight of ten fields are read, so 9 and 10 are dropped rather than the two
    // smallest values.
    EXPECT_TRUE(s.display_xp_percentages("1 2 3 4 5 6 7 8 9 10").repaint);
    EXPECT_EQ(xp_values(s), "8 7 6 5 4 3 2 1 ");
    // x reads as 0 and 2147483648 clamps to INT_MAX. With five zero-filled slots, -40 sorts last.
    s.display_xp_percentages("-40 x 2147483648");
    EXPECT_EQ(xp_values(s), "2147483647 0 0 0 0 0 0 -40 ");
    s.exp_display_enabled = 0;
    EXPECT_FALSE(s.display_xp_percentages(nullptr).repaint); // option off: no repaint
    // A null payload with the option off still clears every slot to 0.
    EXPECT_EQ(xp_values(s), "0 0 0 0 0 0 0 0 ");
}

TEST(hostile_payloads, long_messages_are_cut_or_ignored_safely) {
    // Fifteen thousand digits clamp to INT_MAX. A long run of fields fills only the six hit-point
    // fields, and xp[0] takes -12345 too. A long enemy name is cut to 7999 characters. Bytes of
    // 0xff form a non-numeric word, so hp becomes 0.
    vital_stats s;
    const std::string digits(15000, '9');
    s.display_hp(digits.c_str());
    EXPECT_EQ(s.hp, INT_MAX);
    const std::string many_fields = [] {
        std::string t;
        while (t.size() < 15000)
            t += "-12345 ";
        return t;
    }();
    s.display_hp(many_fields.c_str());
    EXPECT_EQ(hp_values(s), "-12345/-12345 -12345/-12345 -12345/-12345");
    s.display_xp_percentages(many_fields.c_str());
    EXPECT_EQ(s.xp[0], -12345);
    const std::string long_name = "10 " + std::string(15000, 'r');
    s.display_enemy_hp(long_name.c_str(), status_options{});
    EXPECT_EQ(s.enemy_name.size(), 7999u);
    const std::string junk(15000, '\xff');
    s.display_hp(junk.c_str());
    EXPECT_EQ(s.hp, 0);
}

// ---- labels and layout

TEST(labels, texts_by_style) {
    // Style 0 uses long names with value and maximum, style 1 short names with the maximum, and
    // style 2 short names with the current value alone. Experience shows the largest xp value:
    // 1000 reads FULL, 995 reads 99% because tenths are dropped, and -500 is shown as 0%.
    vital_stats s;
    s.display_hp("42 250 7 10 1234 99999");
    s.display_xp_percentages("250 999 1000");
    EXPECT_EQ(status_label_text(status_label::hp, s, 0), " hp:  42/250");
    EXPECT_EQ(status_label_text(status_label::mana, s, 0), " mana:   7/10");
    EXPECT_EQ(status_label_text(status_label::move, s, 1), " mv:1234/99999");
    EXPECT_EQ(status_label_text(status_label::mana, s, 2), " mn:   7");
    EXPECT_EQ(status_label_text(status_label::exp, s, 0), " exp: FULL");
    s.display_xp_percentages("995");
    EXPECT_EQ(status_label_text(status_label::exp, s, 0), " exp: 99%");
    EXPECT_EQ(status_label_text(status_label::exp, s, 2), " xp: 99%");
    s.display_xp_percentages("-500");
    EXPECT_EQ(status_label_text(status_label::exp, s, 1), " xp: 0%");
}

// Every glyph 6 x 10 pixels.
const orvo_glyph_table *six_wide_font() {
    // Built once: the check on 'a' skips refilling after the first call. Every printable ASCII
    // character gets the same solid 6 x 10 glyph, so label widths depend only on character counts.
    static orvo_glyph_table font;
    if (!font.glyph('a'))
        for (int c = 32; c <= 126; c++)
            font.set_glyph(c, solid_glyph(6, 10, 255));
    return &font;
}

vital_stats with_options(int hp, int exp, int enemy) {
    // Sets only the three display switches that layout and painting consult.
    vital_stats s;
    s.hp_bars_enabled = hp;
    s.exp_display_enabled = exp;
    s.enemy_bar_enabled = enemy;
    return s;
}

// Style 3 draws no labels, and its sections are bar_width plus 10 apart; at 200 pixels, bars of 37
// sit at 10, 57, 104 and 151. At 60 pixels the bars stay at 15 even though later sections run past
// the width. Without experience, exp_x equals move_x. With two rows bars_y is 26 and second_row_y
// is 5, so the enemy row is on top. Experience alone takes 400 of 600 pixels.
TEST(layout, styles_sections_and_rows) {
    const struct {
        int w, h, hp, exp, enemy;
        int style, bar_width, hp_x, mana_x, move_x, exp_x;
        int bar_height, bars_y, second_row_y, label_y, second_row_label_y;
    } cases[] = {
        // Three sections, long labels; one row.
        {800, 21, 1, 0, 0, 0, 156, 10, 262, 526, 526, 10, 5, 5, 5, 5},
        // Four sections: long labels fit at 800, the shortest at 500.
        {800, 21, 1, 1, 0, 0, 100, 10, 206, 414, 622, 10, 5, 5, 5, 5},
        {500, 21, 1, 1, 0, 2, 61, 10, 131, 252, 373, 10, 5, 5, 5, 5},
        // Too narrow for any label: no labels, bars of at least 15 pixels.
        {200, 21, 1, 1, 0, 3, 37, 10, 57, 104, 151, 10, 5, 5, 5, 5},
        {60, 21, 1, 1, 0, 3, 15, 10, 35, 60, 85, 10, 5, 5, 5, 5},
        {60, 21, 1, 0, 0, 3, 15, 10, 35, 60, 60, 10, 5, 5, 5, 5},
        // Enemy and hit points: two rows, the enemy's on top.
        {800, 42, 1, 0, 1, 0, 156, 10, 262, 526, 526, 10, 26, 5, 26, 5},
        // Experience alone: two thirds of the width from x = 10.
        {600, 21, 0, 1, 0, 0, 400, 0, 0, 0, 10, 10, 5, 5, 5, 5},
    };
    for (const auto &c : cases) {
        status_layout l;
        const vital_stats s = with_options(c.hp, c.exp, c.enemy);
        layout_status(l, c.w, c.h, s, six_wide_font());
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(l.label_style, c.style) << at;
        EXPECT_EQ(l.bar_width, c.bar_width) << at;
        // Hit-point positions are checked only when hit-point bars are on.
        if (c.hp) {
            EXPECT_EQ(l.hp_x, c.hp_x) << at;
            EXPECT_EQ(l.mana_x, c.mana_x) << at;
            EXPECT_EQ(l.move_x, c.move_x) << at;
        }
        EXPECT_EQ(l.exp_x, c.exp_x) << at;
        EXPECT_EQ(l.bar_height, c.bar_height) << at;
        EXPECT_EQ(l.bars_y, c.bars_y) << at;
        EXPECT_EQ(l.second_row_y, c.second_row_y) << at;
        EXPECT_EQ(l.label_y, c.label_y) << at;
        EXPECT_EQ(l.second_row_label_y, c.second_row_label_y) << at;
    }
    // One row is 21 pixels; hit-point bars plus the enemy bar need 42.
    status_options o;
    EXPECT_EQ(status_display_height(o), 21);
    o.hp_bars = o.enemy_bar = 1;
    EXPECT_EQ(status_display_height(o), 42);
}

// ---- pixels

TEST(bars, large_bar_partial_full_and_empty) {
    // On a 9 x 5 bitmap the bar sits between white brackets at x = 0 and x = 7. The middle row
    // fills to the value in the fill colour and runs white from there to the right bracket. The
    // rows just above and below take the edge colour.
    const orvo_color fill(0, 0, 255), edge(255, 0, 0);
    const palette p = {{'.', orvo_BLACK}, {'#', orvo_WHITE}, {'F', fill}, {'E', edge}};
    const struct {
        int value;
        const char *picture;
    } cases[] = {{3, "#......#.\n"
                     "#EE....#.\n"
                     "#FFF####.\n"
                     "#EE....#.\n"
                     "#......#.\n"},
                 {6, "#......#.\n"
                     "#EEEEEE#.\n"
                     "#FFFFFF#.\n"
                     "#EEEEEE#.\n"
                     "#......#.\n"},
                 {0, "#......#.\n"
                     "#......#.\n"
                     "########.\n" // the middle line meets the right bracket
                     "#......#.\n"
                     "#......#.\n"}};
    for (const auto &c : cases) {
        orvo_bitmap b(9, 5);
        b.Clear(orvo_BLACK);
        draw_large_bar(b, 0, 0, 6, 3, c.value, fill, edge);
        EXPECT_EQ(to_text(b, p), c.picture) << c.value;
    }
}

// The length is value times width over maximum in 64-bit arithmetic, truncated and clamped to
// 0..width. A maximum of zero or less gives the full width. Example: 2000000000 x 1000 /
// 2100000000 = 952.38, so 952, from a product too large for 32 bits; 1 x 2 / 3 truncates to 0.
TEST(bars, length_is_64_bit_and_limited) {
    const struct {
        long long value, maximum;
        int width, length;
    } cases[] = {{50, 100, 10, 5},
                 {0, 100, 10, 0},
                 {-5, 100, 10, 0},
                 {150, 100, 10, 10},
                 {5, 0, 10, 10},
                 {5, -3, 10, 10},
                 {2000000000, 2100000000, 1000, 952},
                 {INT_MAX, INT_MAX, 2000, 2000},
                 {INT_MIN, INT_MAX, 2000, 0},
                 {1, 3, 2, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(scaled_bar_length(c.value, c.maximum, c.width), c.length)
            << c.value << "/" << c.maximum;
}

// A status strip 340 x 21 without labels: bars 100 pixels wide at x = 10,
// 120 and 230, rows 5..14, middle line at y = 10.
struct strip {
    vital_stats s = with_options(1, 0, 0);
    status_layout l;
    orvo_bitmap bmp{340, 21};
    // The layout is set by hand rather than by layout_status, so pixel positions do not depend on
    // any font.
    strip() {
        l.label_style = 3;
        l.bar_width = 100;
        l.bar_height = 10;
        l.hp_x = 10;
        l.mana_x = 120;
        l.move_x = l.exp_x = 230;
        l.bars_y = l.second_row_y = 5;
    }
    void paint() { paint_status(bmp, s, l, nullptr, 0, 0); }
    // Pixels in the bar's fill colour along a row inside the bar.
    int filled(int x, const orvo_color &fill, int y = 8) const {
        int n = 0;
        for (int i = x; i < x + 100; i++)
            n += bmp.get_color(i, y) == fill;
        return n;
    }
};

// Each bar is 100 pixels wide, so the filled count is the truncated percentage. -5 of 100 fills
// nothing and 1 of 3 fills 33. A maximum of 0 fills the whole move bar. 2000000000 of 2100000000
// gives 95, and 1 of INT_MAX gives 0.
TEST(bars, hp_mana_move_pixels_from_payloads) {
    const orvo_color hp_fill(128, 0, 0), mana_fill(0, 64, 160), move_fill(160, 160, 0);
    const struct {
        const char *payload;
        int hp, mana, move;
    } cases[] = {{"50 100 0 100 300 100", 50, 0, 100},
                 {"-5 100 1 3 7 0", 0, 33, 100},
                 {"2000000000 2100000000 2147483647 2147483647 1 2147483647", 95, 100, 0},
                 {"1 1 1 1 1 1", 100, 100, 100}};
    for (const auto &c : cases) {
        strip st;
        st.s.display_hp(c.payload);
        st.paint();
        EXPECT_EQ(st.filled(10, hp_fill), c.hp) << c.payload;
        EXPECT_EQ(st.filled(120, mana_fill), c.mana) << c.payload;
        EXPECT_EQ(st.filled(230, move_fill), c.move) << c.payload;
    }
}

// With 150 of 250 the fill ends at x = 70. The tick for 100 falls at x = 10 + 100 x 100 / 250 =
// 50, inside the fill; the tick for 200 falls at x = 90, in the empty part.
TEST(bars, ticks_every_hundred_only_while_two_pixels_apart) {
    const orvo_color hp_fill(128, 0, 0), hp_edge(255, 32, 32);
    strip st;
    st.s.display_hp("150 250 1 1 1 1");
    st.paint();
    // 100 is under the filled part: marks above and below the bar.
    EXPECT_EQ(st.bmp.get_color(50, 4), hp_edge);
    EXPECT_EQ(st.bmp.get_color(50, 16), hp_fill);
    // 200 is in the empty part: a short white line across the middle.
    for (int y = 9; y <= 11; y++)
        EXPECT_EQ(st.bmp.get_color(90, y), orvo_WHITE) << y;
    EXPECT_EQ(st.bmp.get_color(90, 8), orvo_BLACK);

    // Counts white pixels on row 9 across the hit-point bar, where ticks in the empty part are
    // drawn.
    const auto count_ticks = [](const char *payload) {
        strip t;
        t.s.display_hp(payload);
        t.paint();
        int n = 0;
        for (int x = 10; x < 110; x++)
            n += t.bmp.get_color(x, 9) == orvo_WHITE;
        return n;
    };
    EXPECT_EQ(count_ticks("0 100 1 1 1 1"), 0);   // a maximum of exactly 100: none
    EXPECT_EQ(count_ticks("0 250 1 1 1 1"), 2);   // 100 and 200
    // A maximum of 5000 gives ticks at 100 to 4900, 49 of them, spaced 100 x 100 / 5000 = 2
    // pixels.
    EXPECT_EQ(count_ticks("0 5000 1 1 1 1"), 49); // two pixels apart: still drawn
    EXPECT_EQ(count_ticks("0 5001 1 1 1 1"), 0);  // closer: none at all
    EXPECT_EQ(count_ticks("0 2000000000 1 1 1 1"), 0);
}

TEST(bars, enemy_and_stacked_experience) {
    // The enemy bar at 50 percent fills 50 pixels in its brown. The xp payload sorts to 1000, 500,
    // 250, four zeros and -3. Each shorter layer is drawn over the longer ones, so x + 75, x + 40
    // and x + 10 each land on a different layer.
    strip st;
    st.s = with_options(0, 1, 1);
    st.s.display_enemy_hp("50 a big rat", status_options{});
    st.s.display_xp_percentages("1000 500 -3 250");
    st.paint();
    EXPECT_EQ(st.filled(10, orvo_color(128, 64, 32)), 50);
    // Experience: the largest value the whole width in the darkest purple,
    // each shorter one over it lighter; the negative value sorts last and
    // draws nothing.
    EXPECT_EQ(st.bmp.get_color(230 + 75, 8), orvo_color(48, 0, 48));
    EXPECT_EQ(st.bmp.get_color(230 + 40, 8), orvo_color(80, 0, 80));
    EXPECT_EQ(st.bmp.get_color(230 + 10, 8), orvo_color(112, 0, 112));
    EXPECT_EQ(st.bmp.get_color(230 + 40, 5), orvo_color(176, 0, 176));  // top row
    EXPECT_EQ(st.bmp.get_color(230 + 40, 14), orvo_color(176, 0, 176)); // bottom row

    st.s.display_enemy_hp("", status_options{});
    // The empty message with all options off cleared enemy_bar_enabled, since it copies the
    // options. It is switched on again so the empty enemy bar gets painted.
    st.s.enemy_bar_enabled = 1;
    st.paint();
    EXPECT_EQ(st.filled(10, orvo_color(128, 64, 32)), 0); // no enemy: an empty bar
}

// The last argument selects the flash state: 0 draws the bottom edge only, 3 adds a white top
// line, and 2 a black one. The state-2 case starts from grey so that black drawing shows.
TEST(border, flashing_adds_the_top_in_white_then_black) {
    orvo_bitmap b(6, 4);
    b.Clear(orvo_BLACK);
    draw_bottom_mode_border(b, 6, 4, 4, 0); // bottom only
    EXPECT_EQ(b.get_color(3, 0), orvo_BLACK);
    EXPECT_NE(b.get_color(3, 3), orvo_BLACK);
    b.Clear(orvo_BLACK);
    draw_bottom_mode_border(b, 6, 4, 4, 3);
    EXPECT_EQ(b.get_color(3, 0), orvo_WHITE);
    b.Clear(orvo_GREY);
    draw_bottom_mode_border(b, 6, 4, 4, 2);
    EXPECT_EQ(b.get_color(3, 0), orvo_BLACK);
}

// Bars are hit inclusively: the far corner at hp_x + bar_width, bars_y + bar_height still gives
// the health tip, while one pixel outside on either side gives null. The enemy and experience tips
// come from the second_row_y row. With hit-point bars off, the health area gives null.
TEST(tooltips, first_bar_under_the_pointer) {
    vital_stats s = with_options(1, 1, 1);
    status_layout l;
    layout_status(l, 800, 42, s, six_wide_font());
    const struct {
        int x, y;
        const char *tip;
    } cases[] = {
        {l.hp_x, l.bars_y, "Your current health."},
        {l.hp_x + l.bar_width, l.bars_y + l.bar_height, "Your current health."},
        {l.mana_x + 3, l.bars_y + 2, "Your current mana."},
        {l.move_x + 3, l.bars_y + 2, "Your current movement."},
        {l.hp_x + 3, l.second_row_y, "Your current enemy's health."},
        {l.exp_x + 3, l.second_row_y + 1, "Your accumulated experience towards your next level."},
        {l.hp_x - 1, l.bars_y, nullptr},
        {l.hp_x + l.bar_width + 1, l.bars_y, nullptr},
        {2, 2, nullptr}};
    for (const auto &c : cases) {
        const char *tip = status_tooltip(s, l, c.x, c.y);
        EXPECT_STREQ(tip, c.tip) << c.x << "," << c.y;
    }
    s.hp_bars_enabled = 0;
    EXPECT_EQ(status_tooltip(s, l, l.hp_x, l.bars_y), nullptr);
}

} // namespace
