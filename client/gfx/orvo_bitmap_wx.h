// Conversions between orvo_bitmap and the toolkit's bitmaps. The software
// raster itself never touches the toolkit; these are the only crossings.
#pragma once

#include <wx/bitmap.h>

#include "gfx/orvo_bitmap.h"

class wxDC;

// Copies src into dst for showing on screen: opaque, the alpha channel is
// ignored. dst is (re)created only when its size or depth differs, so a
// window can keep one dst and reuse it on every paint.
void orvo_bitmap_to_wx(const orvo_bitmap &src, wxBitmap &dst);
// The same for rows [top, bottom) only, when dst already has src's size.
void orvo_bitmap_rows_to_wx(const orvo_bitmap &src, wxBitmap &dst, int top, int bottom);
wxBitmap orvo_bitmap_to_wx_bitmap(const orvo_bitmap &src);
// Reads a toolkit bitmap as an opaque raster (used for the font glyphs).
orvo_bitmap orvo_bitmap_from_wx(const wxBitmap &src);

// Puts a window's bitmap on the screen. Where the device context draws with
// cairo (GTK 3) the bitmap's own pixels are the source, with no copy or
// conversion; elsewhere a toolkit bitmap is kept and only the rows that
// changed are converted.
class orvo_screen_copy {
  public:
    orvo_screen_copy() = default;
    orvo_screen_copy(const orvo_screen_copy &) = delete;
    orvo_screen_copy &operator=(const orvo_screen_copy &) = delete;
    ~orvo_screen_copy() { forget(); }

    // Draws rows [top, bottom) of src at (0, 0) of dc. changed_top and
    // changed_bottom are the rows src changed in since the last call.
    void show(const orvo_bitmap &src, wxDC &dc, int top, int bottom, int changed_top,
              int changed_bottom);
    // src is about to be freed or replaced: let go of its pixels.
    void forget();

  private:
    bool show_with_cairo(const orvo_bitmap &src, wxDC &dc, int top, int bottom);

    void *surface_ = nullptr; // cairo_surface_t over the pixels below
    const std::uint32_t *surface_pixels_ = nullptr;
    int surface_width_ = 0, surface_height_ = 0;
    wxBitmap converted_;
    bool converted_current_ = false;
};
