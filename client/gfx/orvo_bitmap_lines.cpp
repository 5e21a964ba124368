// Bresenham lines, gradient lines and the scan-line polygon of orvo_bitmap.
// Lines clip pixel by pixel, but a walk never visits more of the major axis
// than the raster holds: the Bresenham state at the first visible step is
// computed directly, which gives exactly the pixels of the full walk.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "gfx/orvo_bitmap.h"

using std::int64_t;
using std::uint32_t;

namespace {

using wide = __int128;

inline void plot(orvo_bitmap &bmp, int64_t x, int64_t y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= bmp.GetWidth() || y >= bmp.GetHeight())
        return;
    uint32_t &p = bmp.row(int(y))[x];
    p = (p & orvo_pixel::alpha_mask) | rgb;
}

// Steps k of a walk a = a1 + dir * k (k = 0..n) that stay inside 0..limit - 1.
bool visible_steps(int64_t a1, int dir, int64_t n, int limit, int64_t &k0, int64_t &k1) {
    if (dir >= 0) {
        k0 = std::max<int64_t>(0, -a1);
        k1 = std::min<int64_t>(n, limit - 1 - a1);
    } else {
        k0 = std::max<int64_t>(0, a1 - (limit - 1));
        k1 = std::min<int64_t>(n, a1);
    }
    return k0 <= k1;
}

inline int sign(int64_t v) {
    return (v > 0) - (v < 0);
}

// The classic walk along the major axis a (a1 <= a2) with err starting at
// da / 2 and the minor axis b stepping towards b2 whenever err drops below 0.
void bresenham(orvo_bitmap &bmp, bool x_major, int64_t a1, int64_t b1, int64_t a2, int64_t b2,
               uint32_t rgb) {
    const int64_t da = a2 - a1, db = std::llabs(b2 - b1), e0 = da / 2;
    const int sb = sign(b2 - b1);
    const int a_limit = x_major ? bmp.GetWidth() : bmp.GetHeight();
    const int b_limit = x_major ? bmp.GetHeight() : bmp.GetWidth();
    int64_t k0, k1;
    if (!visible_steps(a1, 1, da, a_limit, k0, k1))
        return;
    // err stays in 0..da - 1, so after k0 steps b has moved s times. The
    // products can pass 2^63 for coordinates near the int limits.
    const wide owed = wide(k0) * db - e0;
    const int64_t s = owed > 0 ? int64_t((owed + da - 1) / da) : 0;
    int64_t err = int64_t(e0 - wide(k0) * db + wide(s) * da), b = b1 + sb * s;
    for (int64_t a = a1 + k0; a <= a1 + k1; a++) {
        if ((sb > 0 && b >= b_limit) || (sb < 0 && b < 0))
            return; // the line has left the raster for good
        if (x_major)
            plot(bmp, a, b, rgb);
        else
            plot(bmp, b, a, rgb);
        err -= db;
        if (err < 0) {
            err += da;
            b += sb;
        }
    }
}

void draw_line(orvo_bitmap &bmp, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t rgb) {
    if (!bmp.IsOk())
        return;
    if (x1 == x2 && y1 == y2) {
        plot(bmp, x1, y1, rgb);
        return;
    }
    if (std::llabs(x1 - x2) > std::llabs(y1 - y2)) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        bresenham(bmp, true, x1, y1, x2, y2, rgb);
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        bresenham(bmp, false, y1, x1, y2, x2, rgb);
    }
}

} // namespace

void orvo_bitmap::DrawLine(int x1, int y1, int x2, int y2, const orvo_color &c) {
    draw_line(*this, x1, y1, x2, y2, orvo_pixel::rgb(c));
}

void orvo_bitmap::DrawGradientLine(int x1, int y1, int x2, int y2, const orvo_color &from,
                                   const orvo_color &to) {
    if (!pixels)
        return;
    const int64_t dx = std::llabs(int64_t(x2) - x1), dy = std::llabs(int64_t(y2) - y1);
    const bool x_major = dx > dy;
    const int64_t a1 = x_major ? x1 : y1, a2 = x_major ? x2 : y2;
    const int64_t b1 = x_major ? y1 : x1, b2 = x_major ? y2 : x2;
    const int64_t n = x_major ? dx : dy, m = x_major ? dy : dx;
    const int sa = sign(a2 - a1), sb = sign(b2 - b1);
    int64_t k0, k1;
    if (!visible_steps(a1, sa, n, x_major ? width : height, k0, k1))
        return;
    const int64_t f[3] = {from.red, from.green, from.blue}, t[3] = {to.red, to.green, to.blue};
    int64_t value[3], step[3];
    for (int c = 0; c < 3; c++) {
        step[c] = (t[c] * 256 - f[c] * 256) / (n + 1);
        value[c] = f[c] * 256 + k0 * step[c];
    }
    // After each step err lies in -n..-1, so the minor axis has moved s times.
    const wide raw = -(n / 2) + wide(k0) * m;
    const int64_t s = (k0 > 0 && raw >= 0) ? int64_t(raw / n) + 1 : 0;
    int64_t err = int64_t(raw - wide(s) * n), b = b1 + sb * s;
    for (int64_t k = k0; k <= k1; k++) {
        const int64_t a = a1 + sa * k;
        const uint32_t rgb =
            orvo_pixel::pack(0, int(value[0] >> 8), int(value[1] >> 8), int(value[2] >> 8));
        if (x_major)
            plot(*this, a, b, rgb);
        else
            plot(*this, b, a, rgb);
        for (int c = 0; c < 3; c++)
            value[c] += step[c];
        err += m;
        if (err >= 0) {
            err -= n;
            b += sb;
        }
    }
}

namespace {

struct poly_edge {
    int64_t top;
    int64_t bottom;
    int seen;
    double slope;
    double x;
};

// Stable: edges of equal x keep their order. The table is nearly sorted row
// after row, which insertion sort handles in linear time; large tables of
// crossing edges get a stable merge sort instead of quadratic work.
void sort_edges(poly_edge *edges, int n) {
    if (n > 32) {
        std::stable_sort(edges, edges + n,
                         [](const poly_edge &a, const poly_edge &b) { return a.x < b.x; });
        return;
    }
    for (int i = 1; i < n; i++) {
        const poly_edge e = edges[i];
        int j = i;
        for (; j > 0 && edges[j - 1].x > e.x; j--)
            edges[j] = edges[j - 1];
        edges[j] = e;
    }
}

struct edge_table {
    poly_edge edges[orvo_bitmap::max_polygon_points];
    int count = 0;
    int64_t first_row = 0;
    int64_t last_row = 0;
};

// The edge ending at corner i starts at corner i - 1 (corner 0: at the last
// one). Horizontal edges are left out.
void build_edges(edge_table &t, int count, const int64_t *xs, const int64_t *ys) {
    t.first_row = t.last_row = ys[count - 1];
    for (int i = 0; i < count; i++) {
        const int p = i == 0 ? count - 1 : i - 1;
        if (ys[p] == ys[i])
            continue;
        const int up = ys[p] < ys[i] ? p : i, down = up == p ? i : p;
        poly_edge &e = t.edges[t.count++];
        e.top = ys[up];
        e.bottom = ys[down];
        e.seen = 0;
        e.x = double(xs[up]);
        e.slope = double(xs[down] - xs[up]) / double(ys[down] - ys[up]);
        t.first_row = std::min(t.first_row, e.top);
        t.last_row = std::max(t.last_row, e.bottom);
    }
    sort_edges(t.edges, t.count);
}

// End of the row pass: edges that end here leave, the others step down.
void advance_edges(edge_table &t, int64_t y) {
    int kept = 0;
    for (int i = 0; i < t.count; i++) {
        poly_edge e = t.edges[i];
        if (e.bottom < y + 1)
            continue;
        if (e.top < y + 1) {
            e.top = y + 1;
            e.x += e.slope;
        }
        t.edges[kept++] = e;
    }
    t.count = kept;
    sort_edges(t.edges, t.count);
}

// Brings the table to the state it has when row `row` begins, skipping the
// rows above it, which draw nothing. The order of edges with equal x never
// changes what is drawn, so one sort at the end is enough. x is stepped by
// repeated addition as the row walk does; only for absurdly tall polygons
// (beyond the budget) is it multiplied out instead.
void skip_rows_above(edge_table &t, int64_t row) {
    int64_t budget = int64_t(1) << 16;
    int kept = 0;
    for (int i = 0; i < t.count; i++) {
        poly_edge e = t.edges[i];
        if (e.bottom < row)
            continue;
        if (e.top < row) {
            const int64_t steps = row - e.top;
            if (steps <= budget) {
                budget -= steps;
                for (int64_t k = 0; k < steps; k++)
                    e.x += e.slope;
            } else {
                e.x += double(steps) * e.slope;
            }
            e.top = row;
            e.seen = 1;
        }
        t.edges[kept++] = e;
    }
    t.count = kept;
    sort_edges(t.edges, t.count);
}

} // namespace

void orvo_bitmap::draw_polygon(int count, orvo_point *corners, int xoffset, int yoffset,
                               const orvo_color &outline, const orvo_color &fill) {
    if (!pixels || count < 3 || count > max_polygon_points)
        return;
    int64_t xs[max_polygon_points], ys[max_polygon_points];
    for (int i = 0; i < count; i++) {
        xs[i] = int64_t(corners[i].x) + xoffset;
        ys[i] = int64_t(corners[i].y) + yoffset;
    }
    static thread_local edge_table t;
    t.count = 0;
    build_edges(t, count, xs, ys);
    int64_t y = t.first_row;
    if (y < 0) {
        skip_rows_above(t, 0);
        y = 0;
    }
    const uint32_t fill_rgb = orvo_pixel::rgb(fill);
    // Span ends are clamped just outside the raster before truncation, which
    // keeps the conversion defined and changes no visible pixel.
    auto column = [this](double v) { return int64_t(std::clamp(v, -1.0, double(width))); };
    for (const int64_t last = std::min<int64_t>(t.last_row, height - 1); y <= last; y++) {
        // An edge counts from the row after the one where it is first seen,
        // so shared corners count once and the top row gets no fill.
        const poly_edge *left = nullptr;
        for (int i = 0; i < t.count; i++) {
            poly_edge &e = t.edges[i];
            if (e.top > y)
                continue;
            if (!e.seen) {
                e.seen = 1;
                continue;
            }
            if (!left) {
                left = &e;
            } else {
                fill_span(int(y), column(left->x), column(e.x), fill_rgb);
                left = nullptr;
            }
        }
        advance_edges(t, y);
    }
    const uint32_t rgb = orvo_pixel::rgb(outline);
    draw_line(*this, xs[0], ys[0], xs[count - 1], ys[count - 1], rgb);
    for (int i = 1; i < count; i++)
        draw_line(*this, xs[i], ys[i], xs[i - 1], ys[i - 1], rgb);
}
