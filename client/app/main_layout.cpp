#include "app/main_layout.h"

#include <algorithm>

namespace {

constexpr int kBarHeight = 46;    // function-key and popup bars
constexpr int kStatusHeight = 21; // status bar, one row of vital statistics
constexpr int kLeftColumn = 160;  // left column without a docked map

layout_box box(int x, int y, int w, int h) {
    // No child is ever given an empty size.
    return {x, y, std::max(w, 1), std::max(h, 1), true};
}

} // namespace

main_layout compute_main_layout(const layout_inputs &in) {
    main_layout out;
    int W = in.width, H = in.height;
    if (W == 0 || H == 0) {
        W = in.last_width;
        H = in.last_height;
    }
    int right = W, bottom = H;
    const bool map_docked = in.map_docked && in.map_enabled;
    const bool left_layout = in.layout == layout_left_top || in.layout == layout_left_bottom;
    const bool bars = in.fkey_buttons || in.popup_display;

    // Button columns along the right edge, the full client height.
    if (in.direction_buttons || in.hint_buttons) {
        const int bw = in.direction_min_w, bh = in.direction_min_h;
        right = W - bw - 4;
        const int x = W - bw - 2;
        int y = 2;
        if (in.direction_buttons) {
            out.direction_buttons = box(x, 2, bw, bh);
            y = bh + 4;
        }
        if (in.hint_buttons)
            out.hint_buttons = box(x, y, bw, H - y);
    }

    // The left column: docked map and group display.
    if (in.layout == layout_left_top) {
        int cw = kLeftColumn, gy = 2;
        if (map_docked) {
            out.map = box(2, 2, in.map_w, in.map_h);
            cw = in.map_w;
            gy = in.map_h + 12;
        }
        if (in.group_status != 0)
            out.group = box(2, gy, cw, in.group_h);
    } else if (in.layout == layout_left_bottom) {
        int cw = kLeftColumn, gb = bars ? H - 48 : H - 2;
        if (map_docked) {
            out.map = box(2, H - in.map_h - 2, in.map_w, in.map_h);
            cw = in.map_w;
            gb = H - in.map_h - 12;
        }
        if (in.group_status != 0)
            out.group = box(2, gb - in.group_h, cw, in.group_h);
    }

    int left = 0;
    if (left_layout) {
        if (map_docked)
            left = in.map_w + 4;
        else if (in.group_status != 0)
            left = kLeftColumn + 4;
    }
    if (left >= right)
        right = left + 1;

    if (bars)
        bottom -= kBarHeight;
    int px = left;
    if (in.fkey_buttons) {
        out.fkey_bar = box(left, bottom, in.fkey_w, kBarHeight);
        px = left + in.fkey_w;
    }
    if (in.popup_display)
        out.popup_bar = box(px, bottom, W - px, kBarHeight);

    if (in.status_bar) {
        bottom -= kStatusHeight;
        out.status_bar = box(left, bottom, right - left, kStatusHeight);
    }

    int top = bottom - in.input_height;
    out.input_window = box(left, top, right - left, in.input_height);

    int vitals = 0;
    if (in.hp_bar && in.enemy_bar)
        vitals = 2 * kStatusHeight;
    else if (in.hp_bar || in.exp_bar || in.enemy_bar)
        vitals = kStatusHeight;
    if (vitals) {
        top -= vitals;
        out.status_display = box(left, top, right - left, vitals);
    }

    int ch = 0;
    if (in.logged_in && in.channel_window) {
        ch = std::max(in.channel_height * top / 100, 1);
        out.channel_window = box(left, 0, right - left, ch);
    }
    out.main_display = box(left, ch, right - left, top - ch);
    return out;
}

embedded_layout compute_embedded_layout(const embedded_inputs &in) {
    embedded_layout out;
    int ew = in.text_w / 5, x, y;
    if (in.has_map) {
        const int m = 2 * in.cell_size;
        ew = in.map_w;
        x = in.text_w - ew - m;
        y = m;
        if (in.map_in_text) {
            out.map = box(x, m, ew, in.map_h);
            // The map keeps its size: where the text has no room for it, it
            // is not shown rather than drawn over the panes around the text.
            out.map.shown = in.logged_in && in.map_enabled && x >= 0 && m + in.map_h <= in.text_h;
            if (out.map.shown)
                y = m + in.map_h + 10;
        }
    } else {
        x = in.text_w - in.text_w / 5 - 10;
        y = 10;
    }
    if (in.group_in_text) {
        // Cut at the bottom of the text, as the text would clip a child:
        // below it are the command line and the bars.
        const int room = in.text_h - y;
        out.group = box(x, y, ew, std::min(in.group_h, room));
        out.group.shown = in.group_status != 0 && in.group_has_members && x >= 0 && room > 0;
    }
    return out;
}

int stepped_channel_height(int percent, int direction) {
    return std::clamp(percent + (direction > 0 ? 5 : -5), 10, 80);
}

// The settings loader accepts up to 800 pixels; the step stops there.
int stepped_input_height(int pixels, int direction) {
    return std::clamp(pixels + (direction > 0 ? 12 : -12), 24, 800);
}
