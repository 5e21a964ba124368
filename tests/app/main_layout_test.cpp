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
    in.direction_buttons = in.status_bar = true;
    in.vitals_height = 21;
    in.layout = layout_left_top;
    in.group_status = 1;
    main_layout l = compute_main_layout(in);
    for (const layout_box *b : {&l.main_display, &l.input_window, &l.status_bar, &l.status_display,
                                &l.direction_buttons, &l.group})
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
    // the map is cut by the text area and the group display has no room.
    in.logged_in = true;
    in.text_h = 240;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "400,16 184x184");
    EXPECT_EQ(str(l.group), "400,210 184x30");
    in.text_h = 150;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "400,16 184x184");
    EXPECT_EQ(str(l.group), "-");
    // A text narrower than the map: the map is cut at the left edge too;
    // the group display would leave the text and is not shown.
    in.text_h = 400;
    in.text_w = 150;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "-50,16 184x184");
    EXPECT_EQ(str(l.group), "-");
    // A floating map or one switched off: the group keeps the map's place.
    in.text_w = 600;
    in.map_in_text = false;
    l = compute_embedded_layout(in);
    EXPECT_EQ(str(l.map), "-");
    EXPECT_EQ(str(l.group), "400,16 184x50");
    // Without any map display: a fifth of the text, 10 pixels in.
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

namespace {

// What the panes of the running client report, every one on or every one
// off; the map docked or floating.
std::vector<pane_wish> panes(bool on, bool map_docked = true) {
    auto wish = [on](pane_id id) {
        pane_wish w;
        w.id = id;
        w.shown = on;
        return w;
    };
    std::vector<pane_wish> out;
    pane_wish text = wish(pane_id::main_display);
    text.shown = true;
    text.width = 15; // the scroll bar
    out.push_back(text);
    pane_wish input = wish(pane_id::input_window);
    input.shown = true;
    input.height = 24;
    out.push_back(input);
    pane_wish background = wish(pane_id::background);
    background.shown = true;
    out.push_back(background);
    pane_wish map = wish(pane_id::automap);
    map.docked = map_docked;
    map.width = 203;
    map.height = 224;
    map.cell_size = 11;
    out.push_back(map);
    pane_wish group = wish(pane_id::group_display);
    group.height = 60;
    out.push_back(group);
    pane_wish directions = wish(pane_id::direction_buttons);
    directions.width = directions.height = 90;
    out.push_back(directions);
    pane_wish hints = wish(pane_id::hint_buttons);
    hints.height = 214; // six buttons in two groups
    out.push_back(hints);
    pane_wish keys = wish(pane_id::fkey_buttons);
    keys.width = 358;
    out.push_back(keys);
    pane_wish popups = wish(pane_id::popup_buttons);
    popups.width = 90; // two buttons
    out.push_back(popups);
    out.push_back(wish(pane_id::status_bar));
    pane_wish vitals = wish(pane_id::status_display);
    vitals.height = 42;
    out.push_back(vitals);
    pane_wish channel = wish(pane_id::channel_window);
    channel.percent = 30;
    out.push_back(channel);
    return out;
}

std::string str(const pane_rect &r) {
    if (!r.shown)
        return "-";
    return std::string(r.in_text ? "text " : "") + std::to_string(r.x) + "," + std::to_string(r.y) +
           " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

window_layout lay_out(int layout, int w, int h, const std::vector<pane_wish> &p,
                      bool logged_in = true) {
    window_layout_request r;
    r.width = w;
    r.height = h;
    r.layout = layout;
    r.logged_in = logged_in;
    r.panes = p;
    return layout_main_window(r);
}

bool apart(const pane_rect &a, const pane_rect &b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

bool inside(const pane_rect &a, const pane_rect &outer) {
    return a.x >= outer.x && a.y >= outer.y && a.x + a.w <= outer.x + outer.w &&
           a.y + a.h <= outer.y + outer.h;
}

} // namespace

// The whole window at 800 x 600, logged in, in the order of panes():
// main display, command line, background, map, group display, direction
// buttons, hint buttons, function keys, popup bar, status bar, vital
// statistics, channel window.
TEST(MainWindowLayout, EveryPaneOnAndOffInTheThreeLayouts) {
    const struct {
        int layout;
        bool on;
        std::vector<const char *> rects;
    } cases[] = {
        {layout_embedded,
         true,
         {"0,140 706x327", "0,509 706x24", "0,0 800x600", "text 462,22 203x224", "464,398 203x60",
          "708,2 90x90", "708,94 90x460", "0,554 358x46", "358,554 442x46", "0,533 706x21",
          "0,467 706x42", "0,0 706x140"}},
        {layout_left_top,
         true,
         {"207,140 499x327", "207,509 499x24", "0,0 800x600", "2,2 203x224", "2,236 203x60",
          "708,2 90x90", "708,94 90x460", "207,554 358x46", "565,554 235x46", "207,533 499x21",
          "207,467 499x42", "207,0 499x140"}},
        {layout_left_bottom,
         true,
         {"207,140 499x327", "207,509 499x24", "0,0 800x600", "2,374 203x224", "2,304 203x60",
          "708,2 90x90", "708,94 90x460", "207,554 358x46", "565,554 235x46", "207,533 499x21",
          "207,467 499x42", "207,0 499x140"}},
    };
    for (const auto &c : cases)
        for (bool on : {true, false}) {
            const window_layout l = lay_out(c.layout, 800, 600, panes(on));
            ASSERT_EQ(l.panes.size(), c.rects.size());
            for (size_t i = 0; i < c.rects.size(); i++) {
                // Everything off leaves the main text, the command line
                // and the background.
                const char *off[] = {"0,0 800x576", "0,576 800x24", "0,0 800x600"};
                const std::string want = on ? c.rects[i] : i < 3 ? off[i] : "-";
                EXPECT_EQ(str(l.panes[i]), want)
                    << "layout " << c.layout << " on " << on << " pane " << i;
            }
        }
}

// The vital bars end exactly where the command line begins, and the channel
// window's share is of the height above them, only while logged in.
TEST(MainWindowLayout, VitalBarsStandOnTheCommandLine) {
    for (int layout : {layout_embedded, layout_left_top, layout_left_bottom})
        for (int vitals : {21, 42}) {
            std::vector<pane_wish> p = panes(true);
            p[10].height = vitals;
            p[11].percent = 45;
            window_layout l = lay_out(layout, 1000, 700, p);
            const pane_rect &input = l.panes[1], &bars = l.panes[10], &channel = l.panes[11];
            EXPECT_EQ(bars.y + bars.h, input.y) << layout;
            EXPECT_EQ(bars.h, vitals);
            EXPECT_EQ(channel.h, 45 * bars.y / 100) << layout;
            EXPECT_EQ(l.panes[0].y, channel.h); // the main text below the channels
            EXPECT_EQ(l.panes[0].y + l.panes[0].h, bars.y);
            l = lay_out(layout, 1000, 700, p, false);
            EXPECT_EQ(str(l.panes[11]), "-");
            EXPECT_EQ(l.panes[0].y, 0);
        }
}

// Wherever the map is, the embedded group display keeps the map's width and
// place; the map docked in a left column moves the group display below it.
TEST(MainWindowLayout, GroupDisplayKeepsItsPlaceWhateverTheMap) {
    const struct {
        int layout;
        bool docked, map_on;
        const char *map, *group;
    } cases[] = {
        {layout_embedded, true, true, "text 462,22 203x224", "464,398 203x60"},
        {layout_embedded, false, true, "-", "464,164 203x60"},
        {layout_embedded, true, false, "-", "464,164 203x60"},
        {layout_embedded, false, false, "-", "464,164 203x60"},
        {layout_left_top, true, true, "2,2 203x224", "2,236 203x60"},
        {layout_left_top, false, true, "-", "2,2 160x60"},
        {layout_left_bottom, true, true, "2,374 203x224", "2,304 203x60"},
        {layout_left_bottom, true, false, "-", "2,492 160x60"},
    };
    for (const auto &c : cases) {
        std::vector<pane_wish> p = panes(true, c.docked);
        p[3].shown = c.map_on;
        const window_layout l = lay_out(c.layout, 800, 600, p);
        EXPECT_EQ(str(l.panes[3]), c.map) << c.layout << " " << c.docked << c.map_on;
        EXPECT_EQ(str(l.panes[4]), c.group) << c.layout << " " << c.docked << c.map_on;
    }
}

// From the window's minimum up to a large screen, in every layout, with the
// map docked or floating, the group display on or off, the command line at
// its largest or smallest: every pane is inside the window and apart from
// every other (the embedded map and group display lie inside the main text
// instead). The minimum holds every button of the bars and the hint column;
// in the embedded layout a window of 640 x 480 is not below it.
TEST(MainWindowLayout, EveryPaneInsideAndApartDownToTheMinimum) {
    for (int layout : {layout_embedded, layout_left_top, layout_left_bottom})
        for (bool docked : {false, true})
            for (bool group : {false, true})
                for (int input : {24, 800}) {
                    std::vector<pane_wish> p = panes(true, docked);
                    p[1].height = input;
                    p[4].shown = group;
                    p[11].percent = 80;
                    const layout_minimum min = lay_out(layout, 640, 480, p).minimum;
                    if (layout == layout_embedded) {
                        EXPECT_LE(min.width, 640);
                        EXPECT_LE(min.height, 480);
                    }
                    const int bars_w = (layout == layout_embedded ? 0
                                        : docked                  ? 207
                                        : group                   ? 164
                                                                  : 0) +
                                       358 + 90;
                    EXPECT_GE(min.width, bars_w);
                    EXPECT_GE(min.height, 94 + 214 + 46); // compass, hints, bars
                    for (int w = min.width; w <= 1920; w += w < min.width + 40 ? 1 : 97)
                        for (int h = min.height; h <= 1200; h += h < min.height + 40 ? 3 : 101) {
                            const window_layout l = lay_out(layout, w, h, p);
                            const pane_rect window{0, 0, w, h};
                            const pane_rect &main = l.panes[0];
                            const std::string at = "layout " + std::to_string(layout) + " " +
                                                   std::to_string(w) + "x" + std::to_string(h) +
                                                   " docked " + std::to_string(docked);
                            for (size_t i = 0; i < l.panes.size(); i++) {
                                const pane_rect &a = l.panes[i];
                                if (!a.shown || i == 2) // the background is behind all
                                    continue;
                                const bool over_text =
                                    layout == layout_embedded && (i == 3 || i == 4);
                                if (over_text) {
                                    if (i == 4) // over the text, within it
                                        EXPECT_TRUE(inside(a, main)) << at << " group " << str(a);
                                    continue; // the map: cut by the text area
                                }
                                EXPECT_TRUE(inside(a, window))
                                    << at << " pane " << i << " " << str(a);
                                for (size_t j = i + 1; j < l.panes.size(); j++) {
                                    const pane_rect &b = l.panes[j];
                                    const bool b_over =
                                        layout == layout_embedded && (j == 3 || j == 4);
                                    if (b.shown && j != 2 && !b_over)
                                        EXPECT_TRUE(apart(a, b)) << at << " panes " << i << "/" << j
                                                                 << " " << str(a) << " " << str(b);
                                }
                            }
                        }
                }
}
