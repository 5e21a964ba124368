// Straightforward versions of the line and polygon walks, pixel by pixel with
// no clipping shortcuts, written from the algorithms' step lists. The tests
// compare the optimised primitives against them on random input.
#pragma once

#include <cstdlib>
#include <utility>
#include <vector>

#include "gfx/orvo_bitmap.h"

namespace reference {

// Walks the major axis one pixel at a time with an integer error term, and both ends are drawn.
// Example (0,0) to (4,2): dx 4 and dy 2, err starts at 2, and the pixels are (0,0), (1,0), (2,1),
// (3,1), (4,2).
inline void line(orvo_bitmap &b, int x1, int y1, int x2, int y2, const orvo_color &c) {
    if (x1 == x2 && y1 == y2) {
        b.DrawPixel(x1, y1, c);
        return;
    }
    const int dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    // When the spans are equal, as on an exact diagonal, the y-major branch is taken.
    if (dx > dy) {
        // The ends are swapped so the loop always counts x upward. The minor direction is then
        // read from the swapped ends.
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // Starting the error at half the major span centres the minor-axis steps along the line.
        int err = dx / 2, y = y1;
        for (int x = x1; x <= x2; x++) {
            b.DrawPixel(x, y, c);
            err -= dy;
            if (err < 0) {
                err += dx;
                y += y1 > y2 ? -1 : 1;
            }
        }
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        int err = dy / 2, x = x1;
        for (int y = y1; y <= y2; y++) {
            b.DrawPixel(x, y, c);
            err -= dx;
            if (err < 0) {
                err += dy;
                x += x1 > x2 ? -1 : 1;
            }
        }
    }
}

// Unlike line, this walk keeps the given direction and draws n + 1 pixels, where n is the larger
// span. Colours run in 8.8 fixed point with step (to - from) / (n + 1), so the last pixel is from
// plus n steps: red 0 to 255 with n = 3 gives 0, 63, 127, 191.
inline void gradient_line(orvo_bitmap &b, int x1, int y1, int x2, int y2, const orvo_color &from,
                          const orvo_color &to) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool xmajor = dx > dy;
    const int n = xmajor ? dx : dy, m = xmajor ? dy : dx;
    int a[3] = {from.red * 256, from.green * 256, from.blue * 256};
    const int t[3] = {to.red * 256, to.green * 256, to.blue * 256};
    int step[3];
    for (int c = 0; c < 3; c++)
        step[c] = (t[c] - a[c]) / (n + 1);
    const int sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0), sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    // err starts at -(n / 2), and a minor step is taken once the added minor spans bring it to
    // zero or above.
    int x = x1, y = y1, err = -(n / 2);
    for (int i = 0; i <= n; i++) {
        b.DrawPixel(x, y, a[0] >> 8, a[1] >> 8, a[2] >> 8);
        for (int c = 0; c < 3; c++)
            a[c] += step[c];
        if (xmajor)
            x += sx;
        else
            y += sy;
        err += m;
        if (err >= 0) {
            err -= n;
            if (xmajor)
                y += sy;
            else
                x += sx;
        }
    }
}

// One non-horizontal polygon edge: the scanlines it covers, a flag for its first active scanline,
// and its x crossing, which is advanced by slope (the change in x per scanline).
struct edge {
    int top, bottom, seen;
    double slope, x;
};

// Swaps only on strictly greater x, so edges with equal crossings keep their order.
inline void bubble_sort(std::vector<edge> &e) {
    for (size_t i = 0; i + 1 < e.size(); i++)
        for (size_t j = 0; j + 1 < e.size() - i; j++)
            if (e[j].x > e[j + 1].x)
                std::swap(e[j], e[j + 1]);
}

// Fills between pairs of edge crossings, one scanline at a time, then draws the outline on top.
// Fewer than 3 or more than 999 points draw nothing.
inline void polygon(orvo_bitmap &b, int count, const orvo_point *pts, int xo, int yo,
                    const orvo_color &outline, const orvo_color &fill) {
    if (count < 3 || count > 999)
        return;
    std::vector<orvo_point> p(pts, pts + count);
    for (auto &q : p) {
        q.x += xo;
        q.y += yo;
    }
    std::vector<edge> e;
    // Seeding the range from the last point keeps it valid even when every edge is horizontal and
    // skipped.
    int ymin = p[count - 1].y, ymax = ymin;
    for (int i = 0; i < count; i++) {
        // Point 0 pairs with the last point, which closes the polygon.
        const orvo_point a = p[i == 0 ? count - 1 : i - 1], z = p[i];
        if (a.y == z.y)
            continue;
        const orvo_point top = a.y < z.y ? a : z, bot = a.y < z.y ? z : a;
        e.push_back(
            {top.y, bot.y, 0, double(bot.x - top.x) / double(bot.y - top.y), double(top.x)});
        ymin = std::min(ymin, top.y);
        ymax = std::max(ymax, bot.y);
    }
    bubble_sort(e);
    for (int y = ymin; y <= ymax; y++) {
        bool have_left = false;
        double lx = 0;
        for (auto &ed : e) {
            if (ed.top > y)
                continue;
            // On the scanline where an edge is first reached, it is only marked and takes no part
            // in pairing.
            if (!ed.seen) {
                ed.seen = 1;
                continue;
            }
            // Active edges pair up in x order into spans. An odd last edge is left unpaired.
            if (!have_left) {
                lx = ed.x;
                have_left = true;
            } else {
                line(b, int(lx), y, int(ed.x), y, fill);
                have_left = false;
            }
        }
        std::vector<edge> kept;
        for (auto ed : e) {
            // An edge is used up to and including its bottom scanline, then dropped.
            if (ed.bottom < y + 1)
                continue;
            // Only edges already reached are advanced, by one slope per scanline.
            if (ed.top < y + 1) {
                ed.top = y + 1;
                ed.x += ed.slope;
            }
            kept.push_back(ed);
        }
        e = kept;
        // Crossings move at different rates, so the x order is restored for the next scanline.
        bubble_sort(e);
    }
    // The closing edge, from the first point to the last, is drawn before the others.
    line(b, p[0].x, p[0].y, p[count - 1].x, p[count - 1].y, outline);
    for (int i = 1; i < count; i++)
        line(b, p[i].x, p[i].y, p[i - 1].x, p[i - 1].y, outline);
}

} // namespace reference
