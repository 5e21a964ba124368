// Where every child of the main window goes: the three layouts ("Embedded",
// "Left Top", "Left Bottom"), the docked map and group display, the button
// columns and bars, the command line, the vital statistics, the channel
// window and the main text. Pure arithmetic over the window size, the
// settings and the sizes the children report, so a table tests it.
#pragma once

#include "host/client_subsystem.h"

#include <vector>

struct layout_box {
    int x = 0, y = 0, w = 0, h = 0;
    bool shown = false;
};

enum layout_kind { layout_embedded = 0, layout_left_top = 1, layout_left_bottom = 2 };

struct layout_inputs {
    int width = 0, height = 0;           // the client size now
    int last_width = 0, last_height = 0; // used when either of the above is 0
    int layout = layout_embedded;
    int group_status = 0; // 0 off, 1 vertical, 2 horizontal
    bool map_enabled = false, map_docked = false;
    bool direction_buttons = false, hint_buttons = false;
    bool fkey_buttons = false, popup_display = false, status_bar = false;
    int vitals_height = 0; // the vital statistics: 21, 42, or 0 when none of its bars is on
    bool channel_window = false;
    int channel_height = 30; // percent
    int input_height = 24;   // pixels; less when the window has no room for it
    bool logged_in = false;
    // What the children report.
    int map_w = 0, map_h = 0;
    int group_h = 0;
    int direction_min_w = 0, direction_min_h = 0;
    int hint_h = 0;  // the hint buttons' height, top to last button
    int fkey_w = 0;  // the function-key bar's width for a height of 46
    int popup_w = 0; // the popup buttons' width
};

struct main_layout {
    layout_box direction_buttons, hint_buttons;
    layout_box map;   // the docked map in a left layout (else not shown)
    layout_box group; // the group display in a left layout (else not shown)
    layout_box fkey_bar, popup_bar, status_bar, input_window, status_display;
    layout_box channel_window, main_display;
};

main_layout compute_main_layout(const layout_inputs &in);

// The smallest client size at which every pane keeps its place inside the
// window and apart from the others.
struct layout_minimum {
    int width = 0, height = 0;
};
layout_minimum minimum_main_layout(const layout_inputs &in);

// The map and group display inside the main text, in the embedded layout:
// the map in the top right corner, two map cells from the edges, the group
// display below it. Coordinates are in the text area. The map is a child of
// the text area, which cuts it at its edges; the group display lies over
// the text and is cut at the text's bottom, so that it never covers the
// command line or the bars below.
struct embedded_inputs {
    int text_w = 0, text_h = 0;
    bool has_map = false;
    bool map_in_text = false; // the map display is a child of the text area
    int cell_size = 0;
    int map_w = 0, map_h = 0;
    bool logged_in = false, map_enabled = false;
    bool group_in_text = false;
    int group_status = 0;
    bool group_has_members = false;
    int group_h = 0;
};

struct embedded_layout {
    layout_box map, group;
};

embedded_layout compute_embedded_layout(const embedded_inputs &in);

// The whole main window: from its size, the layout and what every pane
// reports (the main display and the command line are the main window's own
// panes), every pane's rectangle. The main window only applies them.
struct window_layout_request {
    int width = 0, height = 0;           // the client size now
    int last_width = 0, last_height = 0; // used when either of the above is 0
    int layout = layout_embedded;
    bool logged_in = false;
    std::vector<pane_wish> panes;
};
struct window_layout {
    std::vector<pane_rect> panes; // one per wish, in the same order
    layout_minimum minimum;       // the smallest client size for these panes
};
window_layout layout_main_window(const window_layout_request &request);

// The size steps of the keyboard and the menus.
int stepped_channel_height(int percent, int direction); // +-5 within 10..80
int stepped_input_height(int pixels, int direction);    // +-12 within 24..800
