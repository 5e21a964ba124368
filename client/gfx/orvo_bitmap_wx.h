// Conversions between orvo_bitmap and the toolkit's bitmaps. The software
// raster itself never touches the toolkit; these are the only crossings.
#pragma once

#include <wx/bitmap.h>

#include <vector>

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
// cairo (GTK 3) a copy is kept on the display's side: a scroll moves it
// there, and only the rows drawn anew are sent, straight from the bitmap's
// own pixels. Elsewhere a toolkit bitmap is kept and the changed rows are
// converted.
class orvo_screen_copy {
  public:
    orvo_screen_copy() = default;
    orvo_screen_copy(const orvo_screen_copy &) = delete;
    orvo_screen_copy &operator=(const orvo_screen_copy &) = delete;
    ~orvo_screen_copy() { forget(); }

    // Draws rows [top, bottom) of src at (0, 0) of dc. Since the last call
    // src moved up by `scrolled` rows (down when negative) and then changed
    // in rows [changed_top, changed_bottom). Where the display draws with
    // cairo, what `covered` covers (windows that paint over it) is left out.
    void show(const orvo_bitmap &src, wxDC &dc, int top, int bottom, int changed_top,
              int changed_bottom, int scrolled = 0,
              const std::vector<orvo_rect> *covered = nullptr);
    // For a picture kept larger than its window: draws the top left view_w x
    // view_h of src at (0, 0) of dc. Since the last call src changed only
    // inside the rectangles `changed` (all of it after forget() or
    // invalidate()), so only those go to the display's copy.
    void show_view(const orvo_bitmap &src, wxDC &dc, int view_w, int view_h,
                   const std::vector<orvo_rect> &changed);
    // src is about to be freed or replaced: let go of its pixels.
    void forget();
    // src changed without being shown: the next show sends all of it.
    void invalidate();

  private:
    bool show_with_cairo(const orvo_bitmap &src, wxDC &dc, int top, int bottom, int changed_top,
                         int changed_bottom, int scrolled, const std::vector<orvo_rect> *covered);
    void drop_display_copy();
    // The image surface over src's pixels, made anew when they moved.
    bool wrap_pixels(const orvo_bitmap &src);
    // The copy on the display's side, of src's size, made like target.
    void make_display_copy(void *target, int width, int height);

    void *surface_ = nullptr;       // cairo_surface_t over the pixels below
    void *display_copy_ = nullptr;  // cairo_surface_t on the display's side
    void *display_spare_ = nullptr; // the same size, for moving the copy
    bool display_current_ = false;  // the copy shows all of the pixels
    const std::uint32_t *surface_pixels_ = nullptr;
    int surface_width_ = 0, surface_height_ = 0;
    wxBitmap converted_;
    bool converted_current_ = false;
};
