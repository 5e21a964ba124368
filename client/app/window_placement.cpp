/*
 * Fits a remembered window rectangle to the current screens using plain integer geometry. It picks
 * the screen the window overlaps most, shrinks the window to that screen, and pulls it inside only
 * when its title strip cannot be grabbed where it is.
 */
#include "app/window_placement.h"

#include <algorithm>

namespace {

long overlap(const window_rect &a, const window_rect &b) {
    // The sums are taken in long, so x plus width cannot overflow int. For a = {0,0,100,100} and b
    // = {50,50,100,100} the overlap is 50 by 50, an area of 2500; rectangles that do not meet give
    // 0.
    long w = std::min<long>(long(a.x) + a.width, long(b.x) + b.width) - std::max(a.x, b.x);
    long h = std::min<long>(long(a.y) + a.height, long(b.y) + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The top strip of the window, by which it is dragged.
bool title_bar_on(const window_rect &w, const window_rect &screen) {
    window_rect bar{w.x, w.y, w.width, kWindowGrabHeight};
    long wide = std::min<long>(long(bar.x) + bar.width, long(screen.x) + screen.width) -
                std::max(bar.x, screen.x);
    return wide >= kWindowGrabWidth && w.y >= screen.y &&
           long(w.y) + kWindowGrabHeight <= long(screen.y) + screen.height;
}

int pulled_inside(int pos, int size, int start, int extent) {
    // When the window is larger than the screen, start wins, so the window's left or top edge
    // stays on the screen. For example, pos 1900 and size 800 on 0..1920 give 1120.
    return std::max(start, std::min(pos, start + extent - size));
}

} // namespace

bool place_saved_window(const window_rect &saved, const std::vector<window_rect> &screens,
                        window_rect &out) {
    if (saved.width <= 0 || saved.height <= 0)
        return false;
    out = saved;
    out.width = std::max(out.width, kWindowMinWidth);
    out.height = std::max(out.height, kWindowMinHeight);
    if (screens.empty())
        return true;
    const window_rect *home = &screens.front();
    long best = 0;
    // Only a strictly larger overlap replaces the current choice, so ties keep the earlier screen,
    // and a window on no screen stays with the first.
    for (const window_rect &s : screens) {
        long o = overlap(out, s);
        if (o > best) {
            best = o;
            home = &s;
        }
    }
    if (home->width > 0 && home->height > 0) {
        out.width = std::min(out.width, home->width);
        out.height = std::min(out.height, home->height);
    }
    if (!title_bar_on(out, *home)) {
        out.x = pulled_inside(out.x, out.width, home->x, home->width);
        out.y = pulled_inside(out.y, out.height, home->y, home->height);
    }
    return true;
}
