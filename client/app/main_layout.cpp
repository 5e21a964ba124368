#include "app/main_layout.h"

#include "app/pane_layout.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kBarHeight = 46;    // function-key and popup bars
constexpr int kStatusHeight = 21; // status bar
constexpr int kLeftColumn = 160;  // left column without a docked map
// What a small window keeps: a command line of two rows and a main text
// that still shows a few lines beside the columns.
constexpr int kMinInputHeight = 24;
constexpr int kMinTextWidth = 120;
constexpr int kMinTextHeight = 60;
// The main display's frame round its text.
constexpr int kTextFrame = 2;

layout_box box(int x, int y, int w, int h) {
    // No child is ever given an empty size.
    return {x, y, std::max(w, 1), std::max(h, 1), true};
}

bool bars_on(const layout_inputs &in) {
    return in.fkey_buttons || in.popup_display;
}

bool map_in_column(const layout_inputs &in) {
    return in.layout != layout_embedded && in.map_docked && in.map_enabled;
}

// The left edge of everything but the left column.
int left_edge(const layout_inputs &in) {
    if (in.layout == layout_embedded)
        return 0;
    if (map_in_column(in))
        return in.map_w + 4;
    return in.group_status != 0 ? kLeftColumn + 4 : 0;
}

// The button columns along the right edge. The hint column ends above the
// bars, so that the popup bar and the hints never share a corner.
void place_columns(const layout_inputs &in, int W, int H, main_layout &out, int &right) {
    if (!in.direction_buttons && !in.hint_buttons)
        return;
    const int bw = in.direction_min_w, bh = in.direction_min_h;
    right = W - bw - 4;
    const int x = W - bw - 2;
    int y = 2;
    if (in.direction_buttons) {
        out.direction_buttons = box(x, 2, bw, bh);
        y = bh + 4;
    }
    if (in.hint_buttons)
        out.hint_buttons = box(x, y, bw, (bars_on(in) ? H - kBarHeight : H) - y);
}

// The left column: docked map and group display.
void place_left_column(const layout_inputs &in, int H, main_layout &out) {
    const bool map = map_in_column(in);
    if (in.layout == layout_left_top) {
        int cw = kLeftColumn, gy = 2;
        if (map) {
            out.map = box(2, 2, in.map_w, in.map_h);
            cw = in.map_w;
            gy = in.map_h + 12;
        }
        if (in.group_status != 0)
            out.group = box(2, gy, cw, in.group_h);
    } else if (in.layout == layout_left_bottom) {
        int cw = kLeftColumn, gb = bars_on(in) ? H - 48 : H - 2;
        if (map) {
            out.map = box(2, H - in.map_h - 2, in.map_w, in.map_h);
            cw = in.map_w;
            gb = H - in.map_h - 12;
        }
        if (in.group_status != 0)
            out.group = box(2, gb - in.group_h, cw, in.group_h);
    }
}

// The function-key bar keeps its width while the window has room for it;
// the popup bar takes what is left of the row, if anything.
void place_bars(const layout_inputs &in, int W, int left, int bottom, main_layout &out) {
    int px = left;
    if (in.fkey_buttons) {
        const int fw = std::min(in.fkey_w, W - left);
        out.fkey_bar = box(left, bottom, fw, kBarHeight);
        px = left + out.fkey_bar.w;
    }
    if (in.popup_display && W - px > 0)
        out.popup_bar = box(px, bottom, W - px, kBarHeight);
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
    place_columns(in, W, H, out, right);
    place_left_column(in, H, out);

    const int left = left_edge(in);
    if (left >= right)
        right = left + 1;

    if (bars_on(in)) {
        bottom -= kBarHeight;
        place_bars(in, W, left, bottom, out);
    }

    if (in.status_bar) {
        bottom -= kStatusHeight;
        out.status_bar = box(left, bottom, right - left, kStatusHeight);
    }

    // The command line gives up height before the main text disappears.
    const int room = bottom - in.vitals_height - kMinTextHeight;
    const int input_h = std::min(in.input_height, std::max(room, kMinInputHeight));
    int top = bottom - input_h;
    out.input_window = box(left, top, right - left, input_h);

    // The vital statistics end where the command line begins.
    if (in.vitals_height > 0) {
        top -= in.vitals_height;
        out.status_display = box(left, top, right - left, in.vitals_height);
    }

    // The channel window's share is of the height above the vital bars.
    int ch = 0;
    if (in.logged_in && in.channel_window) {
        ch = std::max(in.channel_height * top / 100, 1);
        out.channel_window = box(left, 0, right - left, ch);
    }
    out.main_display = box(left, ch, right - left, top - ch);
    return out;
}

layout_minimum minimum_main_layout(const layout_inputs &in) {
    const bool bars = bars_on(in);
    const int bar_row = bars ? kBarHeight : 0;
    const int left = left_edge(in);
    const bool columns = in.direction_buttons || in.hint_buttons;
    const int column_w = columns ? in.direction_min_w + 4 : 0;

    layout_minimum m;
    m.width = left + kMinTextWidth + column_w;
    // The bars' row holds every button.
    if (bars)
        m.width = std::max(m.width, left + (in.fkey_buttons ? in.fkey_w : 0) +
                                        (in.popup_display ? std::max(in.popup_w, 1) : 0));

    int h = bar_row + (in.status_bar ? kStatusHeight : 0) +
            std::min(in.input_height, kMinInputHeight) + in.vitals_height + kMinTextHeight;
    if (columns)
        h = std::max(h, (in.direction_buttons ? in.direction_min_h + 4 : 2) +
                            (in.hint_buttons ? std::max(in.hint_h, 1) : 0) + bar_row);
    const int group = in.group_status != 0 ? in.group_h : 0;
    if (in.layout != layout_embedded) {
        if (map_in_column(in))
            h = std::max(h, in.map_h + 4 + (group ? group + 10 : 0));
        else if (group)
            h = std::max(h, group + 4 + (in.layout == layout_left_bottom ? bar_row : 0));
    }
    m.height = h;
    return m;
}

embedded_layout compute_embedded_layout(const embedded_inputs &in) {
    embedded_layout out;
    int ew = in.text_w / 5, x, y;
    if (in.has_map) {
        // Wherever the map is (here, floating or off), the group display
        // keeps the map's width and place.
        const int m = 2 * in.cell_size;
        ew = in.map_w;
        x = in.text_w - ew - m;
        y = m;
        if (in.map_in_text) {
            // Full size; a text area smaller than the map cuts it.
            out.map = box(x, m, ew, in.map_h);
            out.map.shown = in.logged_in && in.map_enabled;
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

namespace {

const pane_wish *find_pane(const std::vector<pane_wish> &panes, pane_id id) {
    for (const pane_wish &w : panes)
        if (w.id == id)
            return &w;
    return nullptr;
}

// What the arithmetic reads, from the panes' own reports. A pane no
// subsystem reports is off.
layout_inputs inputs_of(const window_layout_request &r) {
    layout_inputs in;
    in.width = r.width;
    in.height = r.height;
    in.last_width = r.last_width;
    in.last_height = r.last_height;
    in.layout = r.layout;
    in.logged_in = r.logged_in;
    auto shown = [&](pane_id id) {
        const pane_wish *w = find_pane(r.panes, id);
        return w && w->shown;
    };
    if (const pane_wish *map = find_pane(r.panes, pane_id::automap)) {
        in.map_enabled = map->shown;
        in.map_docked = map->docked;
        in.map_w = map->width;
        in.map_h = map->height;
    }
    if (const pane_wish *group = find_pane(r.panes, pane_id::group_display)) {
        in.group_status = group->shown ? 1 : 0;
        in.group_h = group->height;
    }
    if (const pane_wish *d = find_pane(r.panes, pane_id::direction_buttons)) {
        in.direction_buttons = d->shown;
        in.direction_min_w = d->width;
        in.direction_min_h = d->height;
    }
    if (const pane_wish *h = find_pane(r.panes, pane_id::hint_buttons)) {
        in.hint_buttons = h->shown;
        in.hint_h = h->height;
    }
    if (const pane_wish *f = find_pane(r.panes, pane_id::fkey_buttons)) {
        in.fkey_buttons = f->shown;
        in.fkey_w = f->width;
    }
    if (const pane_wish *p = find_pane(r.panes, pane_id::popup_buttons)) {
        in.popup_display = p->shown;
        in.popup_w = p->width;
    }
    in.status_bar = shown(pane_id::status_bar);
    if (const pane_wish *v = find_pane(r.panes, pane_id::status_display))
        in.vitals_height = v->shown ? v->height : 0;
    if (const pane_wish *c = find_pane(r.panes, pane_id::channel_window)) {
        in.channel_window = c->shown;
        in.channel_height = c->percent;
    }
    if (const pane_wish *i = find_pane(r.panes, pane_id::input_window))
        in.input_height = i->height;
    return in;
}

pane_rect rect_of(const layout_box &b) {
    return {b.x, b.y, b.w, b.h, b.shown};
}

// The map and group display in the main text, from the main display's
// rectangle and the panes' reports.
embedded_layout lay_out_text_area(const window_layout_request &r, const layout_inputs &in,
                                  const pane_rect &main) {
    const pane_wish *md_wish = find_pane(r.panes, pane_id::main_display);
    const int scroll_bar = md_wish ? md_wish->width : 0;
    const pane_wish *map = find_pane(r.panes, pane_id::automap);
    embedded_inputs e;
    e.text_w = std::max(main.w - 2 * kTextFrame - scroll_bar, 1);
    e.text_h = std::max(main.h - 2 * kTextFrame, 1);
    e.has_map = map != nullptr;
    e.map_in_text = map && in.layout == layout_embedded && in.map_docked;
    e.cell_size = map ? map->cell_size : 0;
    e.map_w = in.map_w;
    e.map_h = in.map_h;
    e.logged_in = in.logged_in;
    e.map_enabled = in.map_enabled;
    e.group_in_text = in.layout == layout_embedded;
    e.group_status = in.group_status;
    e.group_has_members = in.group_h > 0;
    e.group_h = in.group_h;
    return compute_embedded_layout(e);
}

// The panes the arithmetic places in the main window as they are.
constexpr std::pair<pane_id, layout_box main_layout::*> kPlainPanes[] = {
    {pane_id::direction_buttons, &main_layout::direction_buttons},
    {pane_id::hint_buttons, &main_layout::hint_buttons},
    {pane_id::fkey_buttons, &main_layout::fkey_bar},
    {pane_id::popup_buttons, &main_layout::popup_bar},
    {pane_id::status_bar, &main_layout::status_bar},
    {pane_id::status_display, &main_layout::status_display},
    {pane_id::channel_window, &main_layout::channel_window},
    {pane_id::input_window, &main_layout::input_window},
};

} // namespace

window_layout layout_main_window(const window_layout_request &r) {
    const layout_inputs in = inputs_of(r);
    const main_layout l = compute_main_layout(in);

    // Panes without a place in the arithmetic take strips of the main text.
    std::vector<pane_wish> strips;
    for (const pane_wish &w : r.panes)
        if (w.id == pane_id::other)
            strips.push_back(w);
    const layout_box &md = l.main_display;
    const pane_layout rest = compute_pane_layout(md.w, md.h, 0, strips);
    const pane_rect main{md.x + rest.main_display.x, md.y + rest.main_display.y,
                         std::max(rest.main_display.w, 1), std::max(rest.main_display.h, 1)};
    const embedded_layout text = lay_out_text_area(r, in, main);
    const bool embedded = in.layout == layout_embedded;

    window_layout out;
    out.minimum = minimum_main_layout(in);
    size_t strip = 0;
    for (const pane_wish &w : r.panes) {
        pane_rect p;
        if (w.id == pane_id::other) {
            const pane_rect &s = rest.panes[strip++];
            p = {md.x + s.x, md.y + s.y, s.w, s.h, s.w > 0 && s.h > 0};
        } else if (w.id == pane_id::automap) {
            p = rect_of(embedded && in.map_docked ? text.map : l.map);
            p.in_text = embedded && in.map_docked;
        } else if (w.id == pane_id::group_display) {
            // Over the text, in the main window's coordinates.
            p = rect_of(embedded ? text.group : l.group);
            p.x += embedded ? main.x + kTextFrame : 0;
            p.y += embedded ? main.y + kTextFrame : 0;
        } else if (w.id == pane_id::background) {
            p = {0, 0, std::max(in.width && in.height ? in.width : in.last_width, 1),
                 std::max(in.width && in.height ? in.height : in.last_height, 1)};
        } else if (w.id == pane_id::main_display) {
            p = main;
        } else {
            for (const auto &[id, box] : kPlainPanes)
                if (id == w.id)
                    p = rect_of(l.*box);
        }
        out.panes.push_back(p);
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
