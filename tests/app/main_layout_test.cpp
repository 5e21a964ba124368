// The main window's layout arithmetic, as tables of settings to rectangles.
#include "app/main_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

namespace {

std::string str(const layout_box &b) {
    if (!b.shown)
        return "-";
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h);
}

layout_inputs base() {
    layout_inputs in;
    in.width = 800;
    in.height = 600;
    in.input_height = 24;
    in.map_w = 200;
    in.map_h = 150;
    in.group_h = 60;
    in.direction_min_w = 90;
    in.direction_min_h = 90;
    in.fkey_w = 300;
    in.channel_height = 30;
    return in;
}

} // namespace

TEST(MainLayout, EmbeddedLayouts) {
    layout_inputs in = base();
    main_layout l = compute_main_layout(in);
    EXPECT_EQ(str(l.input_window), "0,576 800x24");
    EXPECT_EQ(str(l.main_display), "0,0 800x576");
    EXPECT_EQ(str(l.channel_window), "-");

    // Everything on, logged in.
    in.direction_buttons = in.hint_buttons = in.fkey_buttons = in.popup_display = true;
    in.status_bar = in.hp_bar = in.enemy_bar = in.channel_window = in.logged_in = true;
    l = compute_main_layout(in);
    EXPECT_EQ(str(l.direction_buttons), "708,2 90x90");
    EXPECT_EQ(str(l.hint_buttons), "708,94 90x506"); // to the full client height
    EXPECT_EQ(str(l.fkey_bar), "0,554 300x46");
    EXPECT_EQ(str(l.popup_bar), "300,554 500x46");
    EXPECT_EQ(str(l.status_bar), "0,533 706x21");
    EXPECT_EQ(str(l.input_window), "0,509 706x24");
    EXPECT_EQ(str(l.status_display), "0,467 706x42"); // both hp and enemy bars: two rows
    EXPECT_EQ(str(l.channel_window), "0,0 706x140");   // 30% of the height above the vitals
    EXPECT_EQ(str(l.main_display), "0,140 706x327");
    EXPECT_EQ(str(l.map), "-");

    // Only the experience bar: one row. Not logged in: no channel window.
    in.hp_bar = in.enemy_bar = in.logged_in = false;
    in.exp_bar = true;
    l = compute_main_layout(in);
    EXPECT_EQ(str(l.status_display), "0,488 706x21");
    EXPECT_EQ(str(l.channel_window), "-");
    EXPECT_EQ(str(l.main_display), "0,0 706x488");
}

TEST(MainLayout, LeftColumns) {
    const struct {
        int layout;
        bool map_enabled, map_docked, popup;
        int group_status;
        const char *map, *group, *main;
    } cases[] = {
        // Map undocked, group on: the column is 164 wide, the group at (2, 2).
        {layout_left_top, true, false, false, 1, "-", "2,2 160x60", "164,0 636x576"},
        {layout_left_top, true, true, false, 1, "2,2 200x150", "2,162 200x60", "204,0 596x576"},
        {layout_left_top, false, true, false, 0, "-", "-", "0,0 800x576"},
        // Left bottom with only the popup bar: the group's bottom edge at H - 48.
        {layout_left_bottom, false, false, true, 2, "-", "2,492 160x60", "164,0 636x530"},
        {layout_left_bottom, true, true, false, 1, "2,448 200x150", "2,378 200x60",
         "204,0 596x576"},
        // The embedded layout has no left column.
        {layout_embedded, true, true, false, 1, "-", "-", "0,0 800x576"},
    };
    for (const auto &c : cases) {
        layout_inputs in = base();
        in.layout = c.layout;
        in.map_enabled = c.map_enabled;
        in.map_docked = c.map_docked;
        in.popup_display = c.popup;
        in.group_status = c.group_status;
        main_layout l = compute_main_layout(in);
        EXPECT_EQ(str(l.map), c.map) << c.layout << " " << c.map_docked;
        EXPECT_EQ(str(l.group), c.group) << c.layout << " " << c.map_docked;
        EXPECT_EQ(str(l.main_display), c.main) << c.layout << " " << c.map_docked;
    }
}

TEST(MainLayout, DegenerateSizes) {
    layout_inputs in = base();
    in.width = in.height = 0;
    in.last_width = 400;
    in.last_height = 300;
    EXPECT_EQ(str(compute_main_layout(in).main_display), "0,0 400x276"); // the last size
    // Far too small: every child still gets at least one pixel.
    in = base();
    in.width = 50;
    in.height = 30;
    in.direction_buttons = in.status_bar = in.hp_bar = true;
    in.layout = layout_left_top;
    in.group_status = 1;
    main_layout l = compute_main_layout(in);
    for (const layout_box *b : {&l.main_display, &l.input_window, &l.status_bar,
                                &l.status_display, &l.direction_buttons, &l.group})
        EXPECT_TRUE(b->w >= 1 && b->h >= 1) << str(*b);
    EXPECT_EQ(l.main_display.x, 164);
}

TEST(MainLayout, EmbeddedMapAndGroupInTheText) {
    embedded_inputs in;
    in.text_w = 600;
    in.text_h = 400;
    in.has_map = in.map_in_text = in.logged_in = in.map_enabled = true;
    in.cell_size = 8;
    in.map_w = 184;
    in.map_h = 184;
    in.group_in_text = true;
    in.group_status = 1;
    in.group_has_members = true;
    in.group_h = 50;
    embedded_layout l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "400,16 184x184");
    EXPECT_EQ(str(l.group), "400,210 184x50");
    in.logged_in = false; // the map hides until login, the group moves up
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "-");
    EXPECT_EQ(str(l.group), "400,16 184x50");
    // A short text: the group display is cut at its bottom; shorter still,
    // the map has no room and the group display moves up.
    in.logged_in = true;
    in.text_h = 240;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "400,16 184x184");
    EXPECT_EQ(str(l.group), "400,210 184x30");
    in.text_h = 150;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "-");
    EXPECT_EQ(str(l.group), "400,16 184x50");
    in.text_h = 16;
    EXPECT_EQ(str(compute_embedded_layout(in).group), "-");
    // A text narrower than the map: neither is shown.
    in.text_h = 400;
    in.text_w = 150;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "-");
    EXPECT_EQ(str(l.group), "-");
    in.text_w = 600;
    in.has_map = false;
    in.group_has_members = false;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.group), "-");
    EXPECT_EQ(l.group.x, 470);
    EXPECT_EQ(l.group.y, 10);
}

TEST(MainLayout, SizeSteps) {
    EXPECT_EQ(stepped_input_height(30, -1), 24);
    EXPECT_EQ(stepped_input_height(36, -1), 24);
    EXPECT_EQ(stepped_input_height(24, +1), 36);
    EXPECT_EQ(stepped_input_height(795, +1), 800);
    EXPECT_EQ(stepped_channel_height(78, +1), 80);
    EXPECT_EQ(stepped_channel_height(80, +1), 80);
    EXPECT_EQ(stepped_channel_height(12, -1), 10);
    EXPECT_EQ(stepped_channel_height(30, -1), 25);
}

// With every pane on, in every layout, docked or floating, at a tiny and a
// huge size, no two panes overlap (the popup bar and the hint column may
// share the bottom right corner, as the layout allows).
TEST(MainLayout, PanesNeverOverlap) {
    for (int layout : {layout_embedded, layout_left_top, layout_left_bottom})
        for (bool docked : {false, true})
            for (int group : {0, 1})
                for (auto size : {std::make_pair(1920, 1080), std::make_pair(640, 480)}) {
                    layout_inputs in = base();
                    in.width = size.first;
                    in.height = size.second;
                    in.layout = layout;
                    in.map_enabled = true;
                    in.map_docked = docked;
                    in.group_status = group;
                    in.direction_buttons = in.hint_buttons = in.fkey_buttons = true;
                    in.popup_display = in.status_bar = in.hp_bar = in.enemy_bar = true;
                    in.exp_bar = in.channel_window = in.logged_in = true;
                    main_layout l = compute_main_layout(in);
                    const std::pair<const char *, const layout_box *> boxes[] = {
                        {"direction", &l.direction_buttons}, {"hint", &l.hint_buttons},
                        {"map", &l.map},           {"group", &l.group},
                        {"fkey", &l.fkey_bar},     {"popup", &l.popup_bar},
                        {"status", &l.status_bar}, {"input", &l.input_window},
                        {"vitals", &l.status_display}, {"channel", &l.channel_window},
                        {"main", &l.main_display}};
                    for (size_t i = 0; i < std::size(boxes); i++)
                        for (size_t j = i + 1; j < std::size(boxes); j++) {
                            const layout_box &a = *boxes[i].second, &b = *boxes[j].second;
                            if (!a.shown || !b.shown)
                                continue;
                            const std::string pair =
                                std::string(boxes[i].first) + "/" + boxes[j].first;
                            if (pair == "hint/popup")
                                continue;
                            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x ||
                                               a.y + a.h <= b.y || b.y + b.h <= a.y;
                            EXPECT_TRUE(apart) << pair << " layout " << layout << " docked "
                                               << docked << " " << size.first;
                        }
                }
}
