/*
 * Splits a window into the command line strip, side panes and main display. The command line comes
 * off the bottom first; each wish then takes its strip from an edge of what remains, in order, so
 * earlier wishes get space first.
 */
#include "app/pane_layout.h"

#include <algorithm>

pane_layout compute_pane_layout(int width, int height, int input_height,
                                const std::vector<pane_wish> &wishes) {
    pane_layout out;
    width = std::max(width, 0);
    height = std::max(height, 0);
    input_height = std::clamp(input_height, 0, height);
    out.input_window = {0, height - input_height, width, input_height};
    pane_rect free{0, 0, width, height - input_height};
    // For 800x600 with input height 30, a top wish of 100 then a left wish of 200 give
    // {0,0,800,100}, {0,100,200,470} and main {200,100,600,470}.
    for (const pane_wish &w : wishes) {
        pane_rect r;
        int e = std::max(w.extent, 0);
        switch (w.side) {
        case pane_side::none:
            break;
        case pane_side::top:
            e = std::min(e, free.h);
            r = {free.x, free.y, free.w, e};
            free.y += e;
            free.h -= e;
            break;
        case pane_side::bottom:
            e = std::min(e, free.h);
            r = {free.x, free.y + free.h - e, free.w, e};
            free.h -= e;
            break;
        case pane_side::left:
            e = std::min(e, free.w);
            r = {free.x, free.y, e, free.h};
            free.x += e;
            free.w -= e;
            break;
        case pane_side::right:
            e = std::min(e, free.w);
            r = {free.x + free.w - e, free.y, e, free.h};
            free.w -= e;
            break;
        }
        // A strip with zero width or height becomes an empty rect; one entry is pushed per wish,
        // keeping panes aligned with wishes.
        if (r.w == 0 || r.h == 0)
            r = {};
        out.panes.push_back(r);
    }
    out.main_display = free;
    return out;
}
