// Construction, copying and the filling primitives of orvo_bitmap. The filling
// routines clip their row and column ranges once and then run tight loops over
// whole rows; lines and polygons are in orvo_bitmap_lines.cpp.
#include "gfx/orvo_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "gfx/orvo_glyph_table.h"

using std::int64_t;
using std::uint32_t;

namespace {

// Refuses rasters of more than 256 Mpixels (1 GiB): no widget is that large,
// so such a size can only come from bad input.
constexpr int64_t max_pixels = int64_t(1) << 28;

// Inclusive range [lo, hi] clipped to [0, limit - 1]; false when empty.
bool clip_range(int64_t lo, int64_t hi, int limit, int &from, int &to) {
    if (hi < 0 || lo >= limit)
        return false;
    from = int(std::max<int64_t>(lo, 0));
    to = int(std::min<int64_t>(hi, limit - 1));
    return from <= to;
}

// One channel of a glyph blend: (k * ink + (255 - k) * under) / 256,
// truncating towards zero like the integer division it is.
inline int blend_channel(int k, int64_t ink, int64_t under) {
    return int((k * ink + (255 - k) * under) / 256);
}

// The same for ink within 0..255: the sum is then never negative and small,
// so the division is a plain shift of 32-bit values.
inline uint32_t blend_plain(uint32_t k, uint32_t ink, uint32_t under) {
    return (k * ink + (255 - k) * under) >> 8;
}

inline bool is_plain(const orvo_color &c) {
    return (unsigned(c.red) | unsigned(c.green) | unsigned(c.blue)) <= 255;
}

inline uint32_t blend_pixel(int k, const orvo_color &fg, bool plain, uint32_t under) {
    if (plain)
        return (blend_plain(k, fg.red, orvo_pixel::red(under)) << 16) |
               (blend_plain(k, fg.green, orvo_pixel::green(under)) << 8) |
               blend_plain(k, fg.blue, orvo_pixel::blue(under));
    return orvo_pixel::pack(0, blend_channel(k, fg.red, orvo_pixel::red(under)),
                            blend_channel(k, fg.green, orvo_pixel::green(under)),
                            blend_channel(k, fg.blue, orvo_pixel::blue(under)));
}

// Colour channel c of a gradient: 8.8 fixed point value and its step.
struct gradient {
    int64_t value[3];
    int64_t step[3];

    gradient(const orvo_color &from, const orvo_color &to, int64_t divisor) {
        const int64_t a[3] = {from.red, from.green, from.blue};
        const int64_t b[3] = {to.red, to.green, to.blue};
        for (int c = 0; c < 3; c++) {
            value[c] = a[c] * 256;
            step[c] = (b[c] * 256 - a[c] * 256) / divisor;
        }
    }
    void advance() {
        for (int c = 0; c < 3; c++)
            value[c] += step[c];
    }
    uint32_t rgb() const {
        return orvo_pixel::pack(0, int(value[0] >> 8), int(value[1] >> 8), int(value[2] >> 8));
    }
};

inline void store_rgb_run(uint32_t *p, int count, uint32_t rgb) {
    for (int i = 0; i < count; i++)
        p[i] = (p[i] & orvo_pixel::alpha_mask) | rgb;
}

} // namespace

// Part of the source (columns src_x0..src_x1 - 1, rows src_y0..src_y1 - 1)
// that lands on the destination, whose top-left pixel is (dst_x, dst_y).
struct orvo_bitmap::overlap {
    int src_x0, src_x1, src_y0, src_y1;
    int dst_x, dst_y;
};

// Colours of one glyph blit. Full ink (k = 255) gives (255 * fg) / 256
// whatever lies under it, so that pixel value is worked out once.
struct orvo_bitmap::glyph_blend {
    orvo_color fg;
    orvo_color bg;
    bool plain_fg;
    bool plain_both;
    uint32_t bg_rgb;
    uint32_t full_ink_rgb;

    glyph_blend(const orvo_color &f, const orvo_color &b)
        : fg(f), bg(b), plain_fg(is_plain(f)), plain_both(plain_fg && is_plain(b)),
          bg_rgb(orvo_pixel::rgb(b)),
          full_ink_rgb(orvo_pixel::pack(0, blend_channel(255, f.red, 0),
                                        blend_channel(255, f.green, 0),
                                        blend_channel(255, f.blue, 0))) {}

    uint32_t over_background(int k) const {
        if (plain_both)
            return blend_pixel(k, fg, true, bg_rgb);
        return orvo_pixel::pack(0, blend_channel(k, fg.red, bg.red),
                                blend_channel(k, fg.green, bg.green),
                                blend_channel(k, fg.blue, bg.blue));
    }
};

orvo_bitmap::orvo_bitmap() {
    allocate(16, 16);
}

orvo_bitmap::orvo_bitmap(int w, int h) {
    allocate(w, h);
}

orvo_bitmap::orvo_bitmap(const orvo_bitmap &other) {
    allocate(other.width, other.height);
    if (pixels)
        std::memcpy(pixels, other.pixels, sizeof(uint32_t) * size_t(width) * size_t(height));
}

orvo_bitmap &orvo_bitmap::operator=(const orvo_bitmap &other) {
    if (this != &other) {
        orvo_bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

orvo_bitmap::orvo_bitmap(orvo_bitmap &&other) noexcept
    : width(other.width), height(other.height), pixels(other.pixels) {
    other.width = other.height = 0;
    other.pixels = nullptr;
}

orvo_bitmap &orvo_bitmap::operator=(orvo_bitmap &&other) noexcept {
    if (this != &other) {
        std::free(pixels);
        width = other.width;
        height = other.height;
        pixels = other.pixels;
        other.width = other.height = 0;
        other.pixels = nullptr;
    }
    return *this;
}

orvo_bitmap::~orvo_bitmap() {
    std::free(pixels);
}

void orvo_bitmap::allocate(int w, int h) {
    width = height = 0;
    pixels = nullptr;
    if (w < 1 || h < 1 || int64_t(w) * h > max_pixels)
        return;
    // calloc rather than a zero-filling new[]: a large block comes fresh from
    // the system already zero and stays untouched until drawn into, so the
    // bitmap of a window that is never shown (the map, a closed pane) costs
    // no memory at all.
    pixels = static_cast<uint32_t *>(std::calloc(size_t(w) * size_t(h), sizeof(uint32_t)));
    if (pixels) {
        width = w;
        height = h;
    }
}

uint32_t orvo_bitmap::get_pixel(int x, int y) const {
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return row(y)[x];
}

orvo_color orvo_bitmap::get_color(int x, int y) const {
    uint32_t p = get_pixel(x, y);
    return orvo_color(orvo_pixel::red(p), orvo_pixel::green(p), orvo_pixel::blue(p));
}

void orvo_bitmap::set_pixel(int x, int y, uint32_t argb) {
    if (pixels && x >= 0 && y >= 0 && x < width && y < height)
        row(y)[x] = argb;
}

void orvo_bitmap::DrawPixel(int x, int y, const orvo_color &c) {
    DrawPixel(x, y, c.red, c.green, c.blue);
}

void orvo_bitmap::DrawPixel(int x, int y, int r, int g, int b) {
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint32_t &p = row(y)[x];
    p = (p & orvo_pixel::alpha_mask) | orvo_pixel::pack(0, r, g, b);
}

void orvo_bitmap::fill_span(int y, int64_t x1, int64_t x2, uint32_t rgb) {
    int from, to;
    if (!pixels || y < 0 || y >= height)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (clip_range(x1, x2, width, from, to))
        store_rgb_run(row(y) + from, to - from + 1, rgb);
}

void orvo_bitmap::DrawFilledRectangle(int x1, int y1, int x2, int y2, const orvo_color &c) {
    int left, right, top, bottom;
    if (!pixels || !clip_range(std::min(x1, x2), std::max(x1, x2), width, left, right) ||
        !clip_range(std::min(y1, y2), std::max(y1, y2), height, top, bottom))
        return;
    const uint32_t rgb = orvo_pixel::rgb(c);
    for (int y = top; y <= bottom; y++)
        store_rgb_run(row(y) + left, right - left + 1, rgb);
}

void orvo_bitmap::DrawYGradientRectangle(int x1, int y1, int x2, int y2, const orvo_color &top,
                                         const orvo_color &bottom) {
    int left, right, first, last;
    const int64_t top_y = std::min(y1, y2), bottom_y = std::max(y1, y2);
    if (!pixels || !clip_range(std::min(x1, x2), std::max(x1, x2), width, left, right) ||
        !clip_range(top_y, bottom_y, height, first, last))
        return;
    // Rows clipped away above the raster do not advance the shade.
    gradient shade(top, bottom, bottom_y - top_y + 2);
    for (int y = first; y <= last; y++) {
        shade.advance();
        store_rgb_run(row(y) + left, right - left + 1, shade.rgb());
    }
}

void orvo_bitmap::DrawXGradientRectangle(int x1, int y1, int x2, int y2, const orvo_color &left,
                                         const orvo_color &right) {
    int first, last, top, bottom;
    const int64_t left_x = std::min(x1, x2), right_x = std::max(x1, x2);
    if (!pixels || !clip_range(left_x, right_x, width, first, last) ||
        !clip_range(std::min(y1, y2), std::max(y1, y2), height, top, bottom))
        return;
    // One shade per visible column, then whole rows copied from that strip.
    std::vector<uint32_t> strip(size_t(last - first + 1));
    gradient shade(left, right, right_x - left_x + 2);
    for (uint32_t &s : strip) {
        shade.advance();
        s = shade.rgb();
    }
    for (int y = top; y <= bottom; y++) {
        uint32_t *p = row(y) + first;
        for (size_t i = 0; i < strip.size(); i++)
            p[i] = (p[i] & orvo_pixel::alpha_mask) | strip[i];
    }
}

void orvo_bitmap::DrawFilledCircle(int cx, int cy, int radius, const orvo_color &c) {
    const int64_t r = std::max(radius, 0);
    int first, last;
    if (!pixels || !clip_range(cy - r, cy + r, height, first, last))
        return;
    // r * (r + 1) rather than r * r gives rounder small discs.
    const int64_t r2 = r * (r + 1);
    const uint32_t rgb = orvo_pixel::rgb(c);
    for (int y = first; y <= last; y++) {
        const int64_t dy = int64_t(y) - cy;
        const int64_t t = std::max<int64_t>(r2 - dy * dy, 0);
        const int64_t half = int64_t(std::sqrt(double(float(t))));
        int left, right;
        if (clip_range(cx - half, cx + half, width, left, right))
            store_rgb_run(row(y) + left, right - left + 1, rgb);
    }
}

bool orvo_bitmap::overlap_with(const orvo_bitmap &src, int x, int y, overlap &o) const {
    if (!pixels || !src.pixels)
        return false;
    const int64_t x0 = x < 0 ? -int64_t(x) : 0, y0 = y < 0 ? -int64_t(y) : 0;
    const int64_t x1 = int64_t(x) + src.width > width ? int64_t(width) - x : src.width;
    const int64_t y1 = int64_t(y) + src.height > height ? int64_t(height) - y : src.height;
    if (x0 >= x1 || y0 >= y1)
        return false;
    o = overlap{int(x0), int(x1), int(y0), int(y1), int(x + x0), int(y + y0)};
    return true;
}

// Calls row_fn(source row, destination row, pixel count) for every row of the
// overlap of src placed at (x, y); the clipping is done once, up front.
template <typename RowFn>
void orvo_bitmap::blit_rows(const orvo_bitmap &src, int x, int y, RowFn row_fn) {
    overlap o;
    if (!overlap_with(src, x, y, o))
        return;
    const int n = o.src_x1 - o.src_x0;
    for (int sy = o.src_y0; sy < o.src_y1; sy++)
        row_fn(src.row(sy) + o.src_x0, row(o.dst_y + sy - o.src_y0) + o.dst_x, n);
}

void orvo_bitmap::DrawBitmap(const orvo_bitmap &src, int x, int y) {
    if (&src == this) {
        const orvo_bitmap copy(src); // a blit onto itself reads the old picture
        DrawBitmap(copy, x, y);
        return;
    }
    blit_rows(src, x, y, [](const uint32_t *s, uint32_t *d, int n) {
        for (int i = 0; i < n; i++)
            d[i] = (d[i] & orvo_pixel::alpha_mask) | (s[i] & orvo_pixel::rgb_mask);
    });
}

void orvo_bitmap::DrawBitmapNukeAlpha(const orvo_bitmap &src, int x, int y) {
    if (&src == this) {
        const orvo_bitmap copy(src);
        DrawBitmapNukeAlpha(copy, x, y);
        return;
    }
    blit_rows(src, x, y, [](const uint32_t *s, uint32_t *d, int n) {
        for (int i = 0; i < n; i++) {
            const uint32_t a = s[i] >> 24;
            const uint32_t r = (((s[i] >> 16) & 0xff) * a) >> 8;
            const uint32_t g = (((s[i] >> 8) & 0xff) * a) >> 8;
            const uint32_t b = ((s[i] & 0xff) * a) >> 8;
            d[i] = (d[i] & orvo_pixel::alpha_mask) | (r << 16) | (g << 8) | b;
        }
    });
}

// Like blit_rows, and also gives the part [ink_from, ink_to) of each row that
// can hold ink (the whole row without spans; empty when ink_from >= ink_to).
template <typename RowFn>
void orvo_bitmap::glyph_rows(const orvo_bitmap &glyph, const orvo_ink_span *spans, int x, int y,
                             RowFn row_fn) {
    overlap o;
    if (!overlap_with(glyph, x, y, o))
        return;
    const int n = o.src_x1 - o.src_x0;
    for (int sy = o.src_y0; sy < o.src_y1; sy++) {
        int ink_from = 0, ink_to = n;
        if (spans) {
            ink_from = std::max(spans[sy].first - o.src_x0, 0);
            ink_to = std::min(spans[sy].last + 1 - o.src_x0, n);
        }
        row_fn(glyph.row(sy) + o.src_x0, row(o.dst_y + sy - o.src_y0) + o.dst_x, n, ink_from,
               ink_to);
    }
}

void orvo_bitmap::draw_glyph(const orvo_bitmap &glyph, const orvo_ink_span *spans, int x, int y,
                             const glyph_blend &blend) {
    glyph_rows(glyph, spans, x, y,
               [&blend](const uint32_t *s, uint32_t *d, int n, int ink_from, int ink_to) {
                   const int a = std::min(ink_from, n), b = std::max(ink_to, a);
                   store_rgb_run(d, a, blend.bg_rgb);
                   for (int i = a; i < b; i++) {
                       const int k = orvo_pixel::green(s[i]);
                       uint32_t rgb = blend.bg_rgb;
                       if (k == 255)
                           rgb = blend.full_ink_rgb;
                       else if (k != 0)
                           rgb = blend.over_background(k);
                       d[i] = (d[i] & orvo_pixel::alpha_mask) | rgb;
                   }
                   store_rgb_run(d + b, n - b, blend.bg_rgb);
               });
}

void orvo_bitmap::draw_glyph_transparent(const orvo_bitmap &glyph, const orvo_ink_span *spans,
                                         int x, int y, const glyph_blend &blend) {
    glyph_rows(glyph, spans, x, y,
               [&blend](const uint32_t *s, uint32_t *d, int, int ink_from, int ink_to) {
                   for (int i = ink_from; i < ink_to; i++) {
                       const int k = orvo_pixel::green(s[i]);
                       if (k == 0)
                           continue; // no ink: the pixel stays as it is
                       const uint32_t rgb = k == 255
                                                ? blend.full_ink_rgb
                                                : blend_pixel(k, blend.fg, blend.plain_fg, d[i]);
                       d[i] = (d[i] & orvo_pixel::alpha_mask) | rgb;
                   }
               });
}

void orvo_bitmap::DrawTextGlyph(const orvo_bitmap &glyph, int x, int y, const orvo_color &fg,
                                const orvo_color &bg) {
    if (&glyph != this)
        draw_glyph(glyph, nullptr, x, y, glyph_blend(fg, bg));
}

void orvo_bitmap::DrawTextGlyphTransparent(const orvo_bitmap &glyph, int x, int y,
                                           const orvo_color &fg) {
    if (&glyph != this)
        draw_glyph_transparent(glyph, nullptr, x, y, glyph_blend(fg, orvo_BLACK));
}

// Walks text, calling draw(glyph, its ink spans, pen x) for every character
// with a glyph. The pen only moves right, so the walk stops once it leaves
// the raster.
template <typename DrawFn>
void orvo_bitmap::walk_text(const orvo_glyph_table *font, const char *text, int x, int y,
                            DrawFn draw) {
    if (!text || !font || !pixels || y > height || x > width)
        return;
    for (int64_t pen = x; *text && pen < width; text++) {
        const int code = *text & 127;
        const orvo_bitmap *g = font->glyph(code);
        if (!g)
            continue;
        if (g != this)
            draw(*g, font->ink_spans(code), int(pen));
        pen += g->width;
    }
}

void orvo_bitmap::RenderText(const orvo_glyph_table *font, const char *text, int x, int y,
                             const orvo_color &fg, const orvo_color &bg) {
    const glyph_blend blend(fg, bg);
    walk_text(font, text, x, y, [&](const orvo_bitmap &g, const orvo_ink_span *ink, int pen) {
        draw_glyph(g, ink, pen, y, blend);
    });
}

void orvo_bitmap::RenderTextTransparent(const orvo_glyph_table *font, const char *text, int x,
                                        int y, const orvo_color &fg) {
    const glyph_blend blend(fg, orvo_BLACK);
    walk_text(font, text, x, y, [&](const orvo_bitmap &g, const orvo_ink_span *ink, int pen) {
        draw_glyph_transparent(g, ink, pen, y, blend);
    });
}

void orvo_bitmap::GetTextSize(const orvo_glyph_table *font, const char *text, int *w,
                              int *h) const {
    if (!text)
        return;
    if (font) {
        font->GetTextSize(text, w, h);
        return;
    }
    if (w)
        *w = 0;
    if (h)
        *h = 0;
}

void orvo_bitmap::Clear(const orvo_color &c) {
    if (!pixels)
        return;
    const uint32_t argb = orvo_pixel::alpha_mask | orvo_pixel::rgb(c);
    std::fill(pixels, pixels + size_t(width) * size_t(height), argb);
}
