// The button bars without windows: the hint and function-key tags, hostile
// ones included, where the buttons go, caption breaking as a table, the
// function-key pictures as pixels, and the exit mask of "dirs".
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gfx/orvo_glyph_table.h"
#include "gfx/orvo_theme.h"
#include "host/tag_router.h"
#include "input/button_bars.h"
#include "raster_text.h"

namespace {

// Prints a rectangle as "x,y wxh", so each layout expectation below is one string.
std::string rect_text(const button_rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// A hint name takes the numbers 1 to 12 with nothing after them. The label is the first line of
// the arguments and the command is all the rest. The button is enabled only when the command is
// not empty, even when the label is empty.
TEST(hint_tag, names_and_arguments) {
    // Long enough to pass both caps: the label keeps 7999 characters and the command keeps 400.
    const std::string long_label(15000, 'L'), long_command(15000, 'c');
    const struct {
        const char *name;
        std::string args;
        bool taken;
        int number;
        bool enabled;
        std::string label, command;
    } cases[] = {
        {"b3", "Score\nscore", true, 3, true, "Score", "score"},
        {"b3", "Score", true, 3, false, "", ""},
        {"b3", "Score\n", true, 3, false, "", ""},
        {"b3", "", true, 3, false, "", ""},
        {"b12", "Quit\nquit\nsecond line", true, 12, true, "Quit", "quit\nsecond line"},
        {"b1", "\nlook", true, 1, true, "", "look"},
        {"b13", "Score\nscore", false, 0, false, "", ""},
        {"b0", "Score\nscore", false, 0, false, "", ""},
        {"b-1", "Score\nscore", false, 0, false, "", ""},
        {"b3t", "Score\nscore", false, 0, false, "", ""},
        {"bx", "Score\nscore", false, 0, false, "", ""},
        {"b99999999999999999999", "Score\nscore", false, 0, false, "", ""},
        {"b4294967299", "Score\nscore", false, 0, false, "", ""}, // 3 after a 32-bit wrap
        {"b3", long_label + "\n" + long_command, true, 3, true, std::string(7999, 'L'),
         std::string(400, 'c')},
    };
    for (const auto &c : cases) {
        hint_button_setup s;
        // A value no case expects, so each taken case shows that the parser set number itself.
        s.number = -7;
        ASSERT_EQ(parse_hint_tag(c.name, c.args.c_str(), s), c.taken) << c.name;
        if (!c.taken)
            continue;
        EXPECT_EQ(s.number, c.number) << c.name;
        EXPECT_EQ(s.enabled, c.enabled) << c.name << " " << c.args.substr(0, 20);
        EXPECT_EQ(s.label, c.label) << c.name;
        EXPECT_EQ(s.command, c.command) << c.name;
    }
    hint_button_setup s;
    // Null arguments are taken and leave the button disabled; a null name is refused.
    EXPECT_TRUE(parse_hint_tag("b2", nullptr, s));
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(parse_hint_tag(nullptr, "x\ny", s));
}

// Function keys take the numbers 1 to 8. The caption is the first non-empty line, cut to 400
// characters, and set stays false when every line is empty.
TEST(fkey_tag, names_and_arguments) {
    const struct {
        const char *name;
        std::string args;
        bool taken;
        int number;
        bool set;
        std::string caption;
    } cases[] = {
        {"bf2", "\n\nCast fireball", true, 2, true, "Cast fireball"},
        {"bf8", "Flee\nsecond line", true, 8, true, "Flee"},
        {"bf1", "", true, 1, false, ""},
        {"bf1", "\n\n", true, 1, false, ""},
        {"bf1", std::string(500, 'x'), true, 1, true, std::string(400, 'x')},
        {"bf0", "x", false, 0, false, ""},
        {"bf9", "x", false, 0, false, ""},
        {"bf-3", "x", false, 0, false, ""},
        {"bf99999999999999999999", "x", false, 0, false, ""},
        {"b2", "x", false, 0, false, ""},
    };
    for (const auto &c : cases) {
        fkey_button_setup s;
        ASSERT_EQ(parse_fkey_tag(c.name, c.args.c_str(), s), c.taken) << c.name;
        if (!c.taken)
            continue;
        EXPECT_EQ(s.number, c.number) << c.name;
        EXPECT_EQ(s.set, c.set) << c.name;
        EXPECT_EQ(s.caption, c.caption) << c.name;
    }
}

TEST(button_layout, hint_groups_direction_compass_and_fkey_squares) {
    bool enabled[hint_button_count] = {};
    enabled[0] = enabled[1] = enabled[4] = true;
    button_rect r[hint_button_count];
    // Buttons are 97 x 26 and stand 33 pixels apart, starting at y + 16. A disabled button gets an
    // empty rectangle. After hidden ones, r[4] lands at 149 + 33 + 16 = 198.
    layout_hint_buttons(10, 100, enabled, r);
    EXPECT_EQ(rect_text(r[0]), "10,116 97x26");
    EXPECT_EQ(rect_text(r[1]), "10,149 97x26");
    EXPECT_EQ(rect_text(r[2]), "0,0 0x0");
    EXPECT_EQ(rect_text(r[4]), "10,198 97x26"); // 16 pixels after the hidden 3 and 4
    std::fill(enabled, enabled + hint_button_count, true);
    layout_hint_buttons(0, 0, enabled, r);
    // With every button shown, the twelfth sits at 16 + 11 * 33 = 379.
    EXPECT_EQ(rect_text(r[11]), "0,379 97x26");

    button_rect d[direction_button_count];
    // Nine 31 x 31 squares in a three-by-three grid, 33 pixels apart, starting 33 below y. The
    // last two entries are the 48 x 31 buttons on the top row at y.
    layout_direction_buttons(5, 7, d);
    const char *expected[] = {"5,40 31x31",   "38,40 31x31", "71,40 31x31", "5,73 31x31",
                              "38,73 31x31",  "71,73 31x31", "5,106 31x31", "38,106 31x31",
                              "71,106 31x31", "5,7 48x31",   "54,7 48x31"};
    for (int i = 0; i < direction_button_count; i++)
        EXPECT_EQ(rect_text(d[i]), expected[i]) << direction_buttons_spec[i].label;

    button_rect f[fkey_button_count];
    // Size 46 gives 41-pixel squares starting at x + 3 and y + 3, 44 pixels apart: f[7] is at 7 +
    // 7 * 44 = 315.
    layout_fkey_buttons(4, 10, 46, f);
    EXPECT_EQ(rect_text(f[0]), "7,13 41x41");
    EXPECT_EQ(rect_text(f[7]), "315,13 41x41");
    EXPECT_EQ(fkey_bar_min_xsize(46), 358);
    // A negative size still gives 1 x 1 squares, which then stand 4 pixels apart.
    layout_fkey_buttons(0, 0, -20, f);
    EXPECT_EQ(rect_text(f[1]), "7,3 1x1");
}

// A button that fits nine characters (or fewer when the text is shorter).
int nine(const char *text) {
    return int(std::min<size_t>(std::strlen(text), 9));
}

TEST(caption, broken_into_two_lines) {
    const std::string blanks(30, ' ');
    // 254 characters made of repeated "word ", the most the wide rule below reports as fitting.
    const std::string words_254 = [] {
        std::string s;
        while (s.size() < 254)
            s += "word ";
        return s.substr(0, 254);
    }();
    const struct {
        std::string caption;
        std::string line1, line2;
    } cases[] = {
        {"Recall to town", "Recall to", "town"},
        {"Supercalifragilistic word", "Supercali", "word"},
        {"Portal to go on a", "Portal to", "go on"}, // the trailing ' a' is dropped
        {"Go\tnorth\tnow", "Go north", "now"},
        {"Cast", "Cast", ""},
        {"", "", ""},
        {"x", "x", ""},
        {"123456789", "123456789", ""},
        {"   Supercalifragilistic", "   Superc", "alifragil"},
        {blanks, std::string(9, ' '), ""},
        {std::string(98, 'y'), std::string(9, 'y'), ""},
        {words_254, "word word", "word word"},
        {"a b c d e f g h i j", "a b c d e", "f g h i"}, // drops " j"
    };
    // Lines break at the last space that fits, and tabs are read as spaces. A word too long for
    // the line is cut at nine characters, as "Supercali" shows.
    for (const auto &c : cases) {
        const caption_lines l = break_caption(c.caption.c_str(), nine);
        EXPECT_EQ(l.line1, c.line1) << "'" << c.caption << "'";
        EXPECT_EQ(l.line2, c.line2) << "'" << c.caption << "'";
    }

    // Wide buttons: the second line keeps at most 98 characters, and the
    // check for a short last word stays inside what was taken.
    auto wide = [](const char *text) { return int(std::min<size_t>(std::strlen(text), 254)); };
    const std::string long_words = std::string(200, 'a') + " " + std::string(300, 'b');
    caption_lines l = break_caption(long_words.c_str(), wide);
    EXPECT_EQ(l.line1, std::string(200, 'a'));
    EXPECT_EQ(l.line2, std::string(98, 'b'));
    l = break_caption(words_254.c_str(), wide);
    EXPECT_EQ(l.line1, words_254);
    EXPECT_EQ(l.line2, "");
    // A fitting rule that claims more than there is, or nothing at all.
    l = break_caption("ab cd", [](const char *) { return 254; });
    EXPECT_EQ(l.line1, "ab cd");
    l = break_caption("ab cd ef", [](const char *) { return 0; });
    EXPECT_EQ(l.line1, "a");
    EXPECT_EQ(l.line2, "");
    // A null caption gives two empty lines.
    l = break_caption(nullptr, nine);
    EXPECT_EQ(l.line1 + l.line2, "");
}

// Every printable character a solid block; the space blank.
orvo_glyph_table block_font(int w, int h) {
    orvo_glyph_table t;
    for (int c = orvo_glyph_table::first_glyph; c <= orvo_glyph_table::last_glyph; c++)
        t.set_glyph(c, solid_glyph(w, h, c == ' ' ? 0 : 255));
    return t;
}

TEST(fkey_pictures, key_label_caption_and_theme_slots) {
    initialize_themes();
    const orvo_button_theme &t = button_theme_blue;
    const orvo_glyph_table small = block_font(2, 3), large = block_font(3, 4);
    // 41 x 41 fits (41 - 2) / 3 = 13 characters.
    const caption_lines c = break_caption("Cast fireball", &large, 41, 41);
    EXPECT_EQ(c.line1, "Cast fireball");
    const caption_lines two = break_caption("Cast a big fireball", &large, 41, 41);
    EXPECT_EQ(two.line1, "Cast a big");
    EXPECT_EQ(two.line2, "fireball");

    // Renders the normal, hover, clicked and disabled pictures of an enabled key, with F2 in the
    // small font and the caption in the large one. Each picture takes its colours from numbered
    // theme slots.
    const button_pictures on = render_fkey_pictures(41, 41, "F2", two, true, t, &small, &large);
    // Key label in white at (2, 2); line 1 from y 3 + 1, line 2 from 4 + 4 - 1.
    EXPECT_EQ(on.normal.get_color(2, 2), orvo_color(254, 254, 254));
    EXPECT_EQ(on.normal.get_color(2, 4).red, 254);
    EXPECT_NE(on.normal.get_color(2, 5), orvo_color(254, 254, 254));
    EXPECT_EQ(on.normal.get_color(20, 30), t[3]); // background of the enabled look
    EXPECT_EQ(on.normal_hover.get_color(20, 0), t[5]);
    EXPECT_EQ(on.normal_hover.get_color(20, 30), t[6]);
    EXPECT_EQ(on.clicked.get_color(20, 0), t[14]);
    EXPECT_EQ(on.disabled.get_color(20, 30), t[24]);
    // Line 2 ("fireball") starts a row above line 1's bottom: rows 7 to 10.
    const int blend = (t[4].red * 255) >> 8;
    EXPECT_NEAR(on.normal.get_color(2, 10).red, blend, 1);
    EXPECT_EQ(on.normal.get_color(2, 11), t[3]);

    // For a disabled key, the normal picture takes slot 24 as its background and the hover picture
    // slot 11.
    const button_pictures off = render_fkey_pictures(41, 41, "F2", two, false, t, &small, &large);
    EXPECT_EQ(off.normal.get_color(20, 30), t[24]);
    EXPECT_EQ(off.normal_hover.get_color(20, 0), t[11]);
    EXPECT_EQ(off.normal.get_color(2, 10), off.normal.get_color(20, 30)); // no caption
    EXPECT_EQ(off.normal.get_color(2, 2), orvo_color(254, 254, 254));     // the key always

    // A caption font too tall for two lines under the key: the second line
    // is left out rather than cut at the border.
    const orvo_glyph_table tall = block_font(3, 20);
    const button_pictures cut = render_fkey_pictures(41, 41, "F2", two, true, t, &small, &tall);
    EXPECT_NEAR(cut.normal.get_color(2, 4 + 19).red, blend, 1); // line 1's last row
    for (int y = 24; y < 41 - 2; y++)
        EXPECT_EQ(cut.normal.get_color(2, y), t[3]) << y;

    // Degenerate sizes and missing fonts draw without fault.
    render_fkey_pictures(1, 1, "F8", two, true, t, nullptr, nullptr);
    render_fkey_pictures(0, 0, "F8", two, true, t, &small, &large);
}

// The mask is ANDed with 1023, keeping ten bits: "on ~~" gives 2013 & 1023. "off AA" gives power 0
// and mask 0, and a single letter or empty arguments give mask -1.
TEST(dirs_tag, exit_mask_is_ten_bits_and_never_negative) {
    const struct {
        const char *args;
        int power, mask;
    } cases[] = {
        {"on AF", 1, 5},
        {"off AA", 0, 0},
        {"on !!", 1, 0},
        {"on ~~", 1, 2013 & 1023},
        {"on \xff\xff", 1, (190 * 33) & 1023},
        {"on A", 1, -1},
        {"", -1, -1},
    };
    for (const auto &c : cases) {
        const dirs_args d = parse_dirs(c.args);
        EXPECT_EQ(d.power, c.power) << c.args;
        EXPECT_EQ(d.mask, c.mask) << c.args;
    }
}

} // namespace
