// Software raster that every custom widget draws into before the picture is
// copied to the screen. All drawing is the program's own integer arithmetic
// on pixel memory the bitmap owns, so nothing here needs a display; the wx
// shell (gfx/orvo_bitmap_wx.h) converts to and from toolkit bitmaps.
#pragma once

#include <cstdint>

#include "gfx/orvo_color.h"

class wxImage;
class orvo_glyph_table;
struct orvo_ink_span;

// A polygon corner. DrawPolygon also takes wxPoint arrays (same x, y members).
struct orvo_point {
    int x;
    int y;
};

// A rectangle of pixels: x, y of its top left corner, its width and height.
struct orvo_rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Pixels are 32-bit words 0xAARRGGBB, rows packed one after the other.
namespace orvo_pixel {
constexpr std::uint32_t pack(int a, int r, int g, int b) {
    return (std::uint32_t(a & 0xff) << 24) | (std::uint32_t(r & 0xff) << 16) |
           (std::uint32_t(g & 0xff) << 8) | std::uint32_t(b & 0xff);
}
constexpr std::uint32_t rgb(const orvo_color &c) {
    return pack(0, c.red, c.green, c.blue);
}
constexpr int alpha(std::uint32_t p) {
    return int(p >> 24);
}
constexpr int red(std::uint32_t p) {
    return int((p >> 16) & 0xff);
}
constexpr int green(std::uint32_t p) {
    return int((p >> 8) & 0xff);
}
constexpr int blue(std::uint32_t p) {
    return int(p & 0xff);
}
constexpr std::uint32_t alpha_mask = 0xff000000u;
constexpr std::uint32_t rgb_mask = 0x00ffffffu;
} // namespace orvo_pixel

class orvo_bitmap {
  public:
    static constexpr int max_polygon_points = 999;

    // Pixels start as transparent black (callers clear or paint everything).
    // A size below 1 gives an empty bitmap on which every routine is a no-op,
    // as does a size whose pixels cannot be allocated.
    orvo_bitmap(); // 16 x 16
    orvo_bitmap(int width, int height);
    // A decoded image, keeping its alpha channel when it has one (opaque
    // otherwise). Defined in the wx shell library vh_gfx_wx.
    explicit orvo_bitmap(const wxImage &image);
    orvo_bitmap(const orvo_bitmap &other);            // deep copy
    orvo_bitmap &operator=(const orvo_bitmap &other); // deep copy
    orvo_bitmap(orvo_bitmap &&other) noexcept;
    orvo_bitmap &operator=(orvo_bitmap &&other) noexcept;
    ~orvo_bitmap();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsOk() const { return pixels != nullptr; }

    // Raw access for converters and tests: row y has GetWidth() pixels.
    std::uint32_t *row(int y) { return pixels + std::int64_t(y) * width; }
    const std::uint32_t *row(int y) const { return pixels + std::int64_t(y) * width; }
    // 0 outside the raster.
    std::uint32_t get_pixel(int x, int y) const;
    orvo_color get_color(int x, int y) const;
    // Writes all four channels; ignored outside the raster.
    void set_pixel(int x, int y, std::uint32_t argb);

    void DrawPixel(int x, int y, const orvo_color &c);
    void DrawPixel(int x, int y, int r, int g, int b);
    void DrawLine(int x1, int y1, int x2, int y2, const orvo_color &c);
    void DrawGradientLine(int x1, int y1, int x2, int y2, const orvo_color &from,
                          const orvo_color &to);
    void DrawFilledRectangle(int x1, int y1, int x2, int y2, const orvo_color &c);
    void DrawYGradientRectangle(int x1, int y1, int x2, int y2, const orvo_color &top,
                                const orvo_color &bottom);
    void DrawXGradientRectangle(int x1, int y1, int x2, int y2, const orvo_color &left,
                                const orvo_color &right);
    void DrawFilledCircle(int cx, int cy, int radius, const orvo_color &c);

    // Even-odd scan-line fill, then the outline. Point is any type with int
    // members x and y (orvo_point, wxPoint). Fewer than 3 or more than 999
    // points draw nothing.
    template <typename Point>
    void DrawPolygon(int count, const Point *points, int xoffset, int yoffset,
                     const orvo_color &outline, const orvo_color &fill) {
        if (!points || count < 3 || count > max_polygon_points)
            return;
        orvo_point corners[max_polygon_points];
        for (int i = 0; i < count; i++)
            corners[i] = orvo_point{points[i].x, points[i].y};
        draw_polygon(count, corners, xoffset, yoffset, outline, fill);
    }

    void DrawBitmap(const orvo_bitmap &src, int x, int y);
    void DrawBitmapNukeAlpha(const orvo_bitmap &src, int x, int y);
    void DrawTextGlyph(const orvo_bitmap &glyph, int x, int y, const orvo_color &fg,
                       const orvo_color &bg);
    void DrawTextGlyphTransparent(const orvo_bitmap &glyph, int x, int y, const orvo_color &fg);

    // font is normally an orvo_font (gfx/orvo_font.h), which is a glyph table.
    void RenderText(const orvo_glyph_table *font, const char *text, int x, int y,
                    const orvo_color &fg, const orvo_color &bg);
    void RenderTextTransparent(const orvo_glyph_table *font, const char *text, int x, int y,
                               const orvo_color &fg);
    void GetTextSize(const orvo_glyph_table *font, const char *text, int *width, int *height) const;

    void Clear(const orvo_color &c);

  private:
    struct glyph_blend;
    struct overlap;

    bool overlap_with(const orvo_bitmap &src, int x, int y, overlap &o) const;
    template <typename RowFn> void blit_rows(const orvo_bitmap &src, int x, int y, RowFn row_fn);
    template <typename RowFn>
    void glyph_rows(const orvo_bitmap &glyph, const orvo_ink_span *spans, int x, int y,
                    RowFn row_fn);
    template <typename DrawFn>
    void walk_text(const orvo_glyph_table *font, const char *text, int x, int y, DrawFn draw);
    void draw_polygon(int count, orvo_point *corners, int xoffset, int yoffset,
                      const orvo_color &outline, const orvo_color &fill);
    void fill_span(int y, std::int64_t x1, std::int64_t x2, std::uint32_t rgb);
    // spans (may be null) tell which columns of each glyph row hold ink.
    void draw_glyph(const orvo_bitmap &glyph, const orvo_ink_span *spans, int x, int y,
                    const glyph_blend &blend);
    void draw_glyph_transparent(const orvo_bitmap &glyph, const orvo_ink_span *spans, int x, int y,
                                const glyph_blend &blend);
    void allocate(int w, int h);

    int width = 0;
    int height = 0;
    std::uint32_t *pixels = nullptr;
};

// One-pixel frame in c with black corner pixels (cut corners).
void draw_thin_border(orvo_bitmap &bmp, const orvo_color &c, int width, int height);
// Edges on the sides given as bits: 8 left, 2 right, 1 top, 4 bottom. With c
// null the light colour is white and the dark one grey.
void draw_strong_border(orvo_bitmap &bmp, int width, int height, int sides, const orvo_color *c);
// Direction of (dx, dy) in whole degrees, 0..360, clockwise on screen from +x.
int calc_angle(int dx, int dy);
