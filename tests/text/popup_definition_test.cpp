// "window_create" read from hostile payloads, the sizes a popup may take,
// and the registry of popups: the order of the row, the Control-digit count,
// the menu ids and the limit.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "text/popup_definition.h"
#include "text/popup_registry.h"

namespace {

bool parse(const std::string &text, popup_definition &s) {
    return parse_window_create(text.data(), text.size(), s);
}

TEST(window_create, five_lines_with_options) {
    popup_definition s;
    ASSERT_TRUE(parse("score\nYour Score\n40 12\nscore\nnowrap", s));
    EXPECT_EQ(s.name, "score");
    EXPECT_EQ(s.title, "Your Score");
    EXPECT_EQ(s.columns, 40);
    EXPECT_EQ(s.rows, 12);
    EXPECT_EQ(s.refresh_command, "score");
    EXPECT_TRUE(s.nowrap);
    EXPECT_FALSE(s.noscroll);
    EXPECT_FALSE(s.menuonly);

    ASSERT_TRUE(parse("who\r\nWho\r\n 30   8 \r\nwho\r\nNoScroll MENUONLY bogus\nignored", s));
    EXPECT_EQ(s.name, "who");
    EXPECT_EQ(s.title, "Who");
    EXPECT_EQ(s.columns, 30);
    EXPECT_EQ(s.rows, 8);
    EXPECT_TRUE(s.noscroll);
    EXPECT_TRUE(s.menuonly);
    EXPECT_FALSE(s.nowrap);
}

TEST(window_create, hostile_payloads) {
    const std::string big(20000, 'x');
    struct row {
        std::string text;
        bool ok;
        int columns, rows;
    } rows[] = {
        {"", false, 0, 0},
        {"score", false, 0, 0},
        {"score\nYour Score\n40 12\nscore", false, 0, 0}, // the options line never began
        {"score\nYour Score\n40 12\nscore\n", true, 40, 12},
        {"\nno name\n1 1\nx\n", false, 0, 0},
        {"s\nt\n0 0\nr\n", true, 1, 1},
        {"s\nt\n1000000000 1000000000\nr\n", true, 500, 500},
        {"s\nt\n99999999999999999999999 -99999999999999\nr\n", true, 500, 1},
        {"s\nt\n-5\nr\n", true, 1, 1},
        {"s\nt\nabc def\nr\n", true, 1, 1},
        {"s\nt\n12\nr\n", true, 12, 1},
        {big + "\n" + big + "\n" + big + "\n" + big + "\n" + big, true, 1, 1},
        {std::string("a\0b\nt\n3 3\nr\n", 12), true, 3, 3},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text.substr(0, 40));
        popup_definition s;
        ASSERT_EQ(parse(r.text, s), r.ok);
        if (!r.ok)
            continue;
        EXPECT_EQ(s.columns, r.columns);
        EXPECT_EQ(s.rows, r.rows);
        EXPECT_LE(s.name.size(), popup_definition::max_name);
        EXPECT_LE(s.title.size(), popup_definition::max_line);
        EXPECT_LE(s.refresh_command.size(), popup_definition::max_refresh);
        EXPECT_EQ(s.name.find('\0'), std::string::npos);
    }
    popup_definition untouched;
    EXPECT_FALSE(parse_window_create(nullptr, 10, untouched));
}

TEST(window_create, names_and_menu_labels_are_server_text) {
    popup_definition s;
    const std::string name999(999, 'n');
    ASSERT_TRUE(parse(name999 + "\nt\n1 1\nr\n", s));
    EXPECT_EQ(s.name, std::string(99, 'n'));
    EXPECT_EQ(popup_key(name999.c_str()), s.name);
    EXPECT_EQ(popup_menu_label("Salt & Pepper &&"), "Salt && Pepper &&&&");
    EXPECT_EQ(popup_menu_label("a/b/../c"), "a/b/../c");
    // No accelerator, no bytes the toolkit would refuse as UTF-8.
    EXPECT_EQ(popup_menu_label("x\tCtrl+Q"), "x Ctrl+Q");
    EXPECT_EQ(popup_menu_label("caf\xe9\r\x7f"), "caf. .");
    EXPECT_EQ(popup_plain_text("Your\x1b[31m Score\xff"), "Your [31m Score.");
}

TEST(popup_geometry, sizes_are_clamped) {
    // 40 x 12 cells of 8 x 16 pixels.
    popup_size s = popup_text_size(40, 12, 8, 16, 1920, 1080);
    EXPECT_EQ(s.width, 40 * 8 + 4);
    EXPECT_EQ(s.height, 8 + 12 * 16 + 2);
    // Cells beyond 500 and windows beyond twice the screen.
    s = popup_text_size(1000000000, 1000000000, 8, 16, 1920, 1080);
    EXPECT_EQ(s.width, 3840);
    EXPECT_EQ(s.height, 2160);
    s = popup_text_size(0, -3, 0, 0, 0, 0);
    EXPECT_EQ(s.width, 5);
    EXPECT_EQ(s.height, 3);

    popup_size stored;
    EXPECT_FALSE(popup_stored_size(0, 300, 1920, 1080, stored));
    EXPECT_FALSE(popup_stored_size(-4, 300, 1920, 1080, stored));
    ASSERT_TRUE(popup_stored_size(2000000000, -7, 1920, 1080, stored));
    EXPECT_EQ(stored.width, 3840);
    EXPECT_EQ(stored.height, 1);
}

TEST(popup_geometry, windows_remembered_off_screen_come_back) {
    const std::vector<screen_rect> one = {{0, 0, 1920, 1080}};
    // A second monitor to the right of the primary, shorter, and a third
    // above the primary.
    const std::vector<screen_rect> three = {
        {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {0, -900, 1600, 900}};
    struct row {
        const std::vector<screen_rect> &monitors;
        int x, y, w, h, want_x, want_y;
    } rows[] = {
        {one, 100, 100, 200, 100, 100, 100},
        {one, -99, 0, 200, 100, -99, 0}, // half on screen is enough
        {one, -100, 0, 200, 100, 48, 0},
        {one, 1700, 1059, 200, 100, 1700, 1059},
        {one, 1820, 1060, 200, 100, 48, 48},
        {one, -2000000000, 2000000000, 200, 100, 48, 48},
        {one, 2147483647, -1, 200, 100, 48, 48},
        {one, 2147483647, 2147483647, 2147483647, 100, 48, 48},
        // Kept on the second and the third monitor.
        {three, 2500, 300, 200, 100, 2500, 300},
        {three, 3099, 1003, 200, 100, 3099, 1003},
        {three, 3100, 1003, 200, 100, 48, 1003},
        {three, 200, -850, 200, 100, 200, -850},
        // Right of every monitor: back onto the primary.
        {three, 3200, 300, 200, 100, 48, 300},
        // Below the second monitor, level with the primary's bottom: each
        // holds one axis, and the primary comes first.
        {three, 2500, 1050, 200, 100, 48, 1050},
        // Below the second monitor only: it keeps x, y comes back inside it.
        {three, 2500, 1070, 200, 100, 2500, 48},
        // Nowhere at all: the primary's corner.
        {three, -5000, 5000, 200, 100, 48, 48},
        // No monitor known: left alone.
        {{}, -5000, 5000, 200, 100, -5000, 5000},
    };
    for (const row &r : rows) {
        int x = r.x, y = r.y;
        popup_open_position(x, y, r.w, r.h, r.monitors);
        EXPECT_EQ(x, r.want_x) << r.x << "," << r.y;
        EXPECT_EQ(y, r.want_y) << r.x << "," << r.y;
    }
}

popup_definition definition(const std::string &name, bool menuonly = false) {
    popup_definition s;
    s.name = name;
    s.menuonly = menuonly;
    return s;
}

TEST(popup_registry, row_order_control_digits_and_menu) {
    popup_registry<int> r;
    for (auto s : {definition("A"), definition("M", true), definition("B")}) {
        ASSERT_TRUE(r.can_add(s));
        r.add(s, std::make_unique<int>(0));
    }
    EXPECT_FALSE(r.can_add(definition("A")));
    // Control-1 is the newest of the row, then the row, then menu-only.
    EXPECT_EQ(r.nth(1)->name, "B");
    EXPECT_EQ(r.nth(2)->name, "A");
    EXPECT_EQ(r.nth(3)->name, "M");
    EXPECT_EQ(r.nth(4), nullptr);
    EXPECT_EQ(r.nth(0), nullptr);
    EXPECT_EQ(r.nth(-5), nullptr);
    // Menu ids in creation order, found by id, whatever the label.
    EXPECT_EQ(r.find("A")->menu_id, 12437);
    EXPECT_EQ(r.find("M")->menu_id, 12438);
    EXPECT_EQ(r.by_menu_id(12439)->name, "B");
    EXPECT_EQ(r.by_menu_id(0), nullptr);
    r.clear();
    EXPECT_EQ(r.size(), 0u);
    EXPECT_EQ(r.menu_entry_count(), 0);
    EXPECT_EQ(r.find("A"), nullptr);
}

// What the popup manager does with each "window_create": at the bound the
// oldest window not on the screen makes room.
void create(
    popup_registry<int> &r, const popup_definition &s, int item,
    const std::function<bool(int)> &on_screen = [](int) { return false; }) {
    if (!r.can_add(s))
        return;
    if (r.full()) {
        ASSERT_NE(r.remove(r.oldest(on_screen)), nullptr);
    }
    r.add(s, std::make_unique<int>(item));
}

TEST(popup_registry, sixteen_menu_entries_and_a_bounded_flood) {
    popup_registry<int> r;
    for (int i = 0; i < 16 + 4; i++)
        create(r, definition("w" + std::to_string(i)), i);
    EXPECT_EQ(r.menu_entry_count(), 16);
    EXPECT_EQ(r.find("w15")->menu_id, 12452);
    EXPECT_EQ(r.find("w16")->menu_id, 0); // a button, no menu entry

    // Ten thousand more: the newest always wins, the oldest goes.
    for (int i = 20; i < 10000; i++)
        create(r, definition("w" + std::to_string(i)), i);
    EXPECT_EQ(r.size(), popup_registry<int>::max_windows);
    EXPECT_EQ(*r.nth(1)->item, 9999);
    EXPECT_NE(r.find("w9900"), nullptr);
    EXPECT_EQ(r.find("w9899"), nullptr);
    // The menu entries went with their windows, and the ids they freed went
    // to the newest windows.
    EXPECT_EQ(r.menu_entry_count(), 16);
    std::set<int> ids;
    r.each([&ids](popup_registry<int>::entry &e) {
        if (e.menu_id)
            ids.insert(e.menu_id);
    });
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(*ids.begin(), 12437);
    EXPECT_EQ(*ids.rbegin(), 12452);
    EXPECT_EQ(r.find("w9915")->menu_id, 12452);
    EXPECT_EQ(r.find("w9916")->menu_id, 0);

    // Windows on the screen stay; the oldest closed one goes. Odd items
    // are open.
    popup_registry<int> open;
    const auto odd = [](int item) { return item % 2 == 1; };
    for (int i = 0; i < 100; i++)
        create(open, definition("o" + std::to_string(i), i % 3 == 0), i, odd);
    create(open, definition("new1"), 100, odd);
    create(open, definition("new2"), 102, odd);
    EXPECT_EQ(open.find("o0"), nullptr);
    EXPECT_EQ(open.find("o2"), nullptr);
    EXPECT_NE(open.find("o1"), nullptr);
    EXPECT_NE(open.find("o4"), nullptr);
    EXPECT_EQ(open.size(), 100u);
    // Every window open: the oldest goes all the same.
    popup_registry<int> all_open;
    for (int i = 0; i < 101; i++)
        create(all_open, definition("a" + std::to_string(i)), 1, odd);
    EXPECT_EQ(all_open.find("a0"), nullptr);
    EXPECT_NE(all_open.find("a100"), nullptr);
    EXPECT_EQ(all_open.remove(nullptr), nullptr);

    // Names are told apart by their first 99 characters.
    popup_registry<int> longs;
    longs.add(definition(std::string(99, 'x')), std::make_unique<int>(1));
    EXPECT_NE(longs.find((std::string(99, 'x') + "tail").c_str()), nullptr);
}

} // namespace
