#include "gfx/orvo_bitmap_wx.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include <cairo.h>

#include <algorithm>

namespace {

// Copies the image's colours and alpha; without an alpha channel the pixels
// are opaque, except those of the mask colour if the image has a mask.
void copy_image(const wxImage &image, orvo_bitmap &bmp) {
    const unsigned char *rgb = image.GetData();
    const unsigned char *alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const bool masked = !alpha && image.HasMask();
    const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(),
                        mb = image.GetMaskBlue();
    for (int y = 0; y < bmp.GetHeight(); y++) {
        std::uint32_t *out = bmp.row(y);
        for (int x = 0; x < bmp.GetWidth(); x++, rgb += 3) {
            int a = alpha ? *alpha++ : 255;
            if (masked && rgb[0] == mr && rgb[1] == mg && rgb[2] == mb)
                a = 0;
            out[x] = orvo_pixel::pack(a, rgb[0], rgb[1], rgb[2]);
        }
    }
}

} // namespace

orvo_bitmap::orvo_bitmap(const wxImage &image) {
    allocate(image.IsOk() ? image.GetWidth() : 0, image.IsOk() ? image.GetHeight() : 0);
    if (pixels)
        copy_image(image, *this);
}

void orvo_bitmap_to_wx(const orvo_bitmap &src, wxBitmap &dst) {
    if (!src.IsOk())
        return;
    if (!dst.IsOk() || dst.GetWidth() != src.GetWidth() || dst.GetHeight() != src.GetHeight() ||
        dst.GetDepth() != 24)
        dst.Create(src.GetWidth(), src.GetHeight(), 24);
    orvo_bitmap_rows_to_wx(src, dst, 0, src.GetHeight());
}

void orvo_bitmap_rows_to_wx(const orvo_bitmap &src, wxBitmap &dst, int top, int bottom) {
    if (!src.IsOk() || !dst.IsOk() || dst.GetWidth() != src.GetWidth() ||
        dst.GetHeight() != src.GetHeight())
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, src.GetHeight());
    if (top >= bottom)
        return;
    wxNativePixelData data(dst);
    if (!data)
        return;
    wxNativePixelData::Iterator line(data);
    line.OffsetY(data, top);
    for (int y = top; y < bottom; y++) {
        wxNativePixelData::Iterator p = line;
        const std::uint32_t *in = src.row(y);
        for (int x = 0; x < src.GetWidth(); x++, ++p) {
            p.Red() = orvo_pixel::red(in[x]);
            p.Green() = orvo_pixel::green(in[x]);
            p.Blue() = orvo_pixel::blue(in[x]);
        }
        line.OffsetY(data, 1);
    }
}

wxBitmap orvo_bitmap_to_wx_bitmap(const orvo_bitmap &src) {
    wxBitmap dst;
    orvo_bitmap_to_wx(src, dst);
    return dst;
}

orvo_bitmap orvo_bitmap_from_wx(const wxBitmap &src) {
    if (!src.IsOk())
        return orvo_bitmap(0, 0);
    wxImage image = src.ConvertToImage();
    if (image.HasAlpha())
        image.ClearAlpha();
    image.SetMask(false);
    return orvo_bitmap(image);
}

// ---------------------------------------------------------------- screen copy

void orvo_screen_copy::drop_display_copy() {
    display_current_ = false;
    for (void **p : {&display_copy_, &display_spare_}) {
        if (*p)
            cairo_surface_destroy(static_cast<cairo_surface_t *>(*p));
        *p = nullptr;
    }
}

namespace {

// Copies rows [top, bottom) of from into to, at the same place.
void copy_rows(cairo_surface_t *to, cairo_surface_t *from, int width, int top, int bottom,
               int shift = 0) {
    cairo_t *c = cairo_create(to);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, from, 0, shift);
    cairo_rectangle(c, 0, top, width, bottom - top);
    cairo_fill(c);
    cairo_destroy(c);
}

} // namespace

void orvo_screen_copy::invalidate() {
    drop_display_copy();
    converted_current_ = false;
}

void orvo_screen_copy::forget() {
    drop_display_copy();
    if (surface_) {
        auto *s = static_cast<cairo_surface_t *>(surface_);
        // Finished, the surface never reads the pixels again, even if the
        // toolkit still holds a reference to it.
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    }
    surface_ = nullptr;
    surface_pixels_ = nullptr;
    converted_current_ = false;
}

namespace {

// The cairo context behind dc, or null where it does not draw with cairo.
cairo_t *cairo_of(wxDC &dc) {
    wxGraphicsContext *gc = dc.GetGraphicsContext();
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t *>(gc->GetNativeContext());
}

// Draws the top left w x h of from at (0, 0) of cr, rows [top, bottom),
// but for what the rectangles `covered` cover (those pixels that exactly one
// of them covers: where two overlap, it is drawn as before).
void paint_from(cairo_t *cr, cairo_surface_t *from, int w, int top, int bottom,
                const std::vector<orvo_rect> *covered = nullptr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_rectangle(cr, 0, top, w, bottom - top);
    if (covered) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Each cut to the rows and columns drawn, so that it only takes away.
        for (const orvo_rect &r : *covered) {
            const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, w);
            const int y0 = std::max(r.y, top), y1 = std::min(r.y + r.h, bottom);
            if (x0 < x1 && y0 < y1)
                cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

bool orvo_screen_copy::wrap_pixels(const orvo_bitmap &src) {
    const int w = src.GetWidth(), h = src.GetHeight();
    // 0xAARRGGBB words in rows of exactly the width are cairo's RGB24.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w) != w * 4)
        return false;
    const std::uint32_t *pixels = src.row(0);
    if (!surface_ || surface_pixels_ != pixels || surface_width_ != w || surface_height_ != h) {
        forget();
        cairo_surface_t *s = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char *>(const_cast<std::uint32_t *>(pixels)),
            CAIRO_FORMAT_RGB24, w, h, w * 4);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return false;
        }
        surface_ = s;
        surface_pixels_ = pixels;
        surface_width_ = w;
        surface_height_ = h;
    }
    // The pixels were drawn behind cairo's back.
    cairo_surface_mark_dirty(static_cast<cairo_surface_t *>(surface_));
    return true;
}

void orvo_screen_copy::make_display_copy(void *target, int width, int height) {
    if (display_copy_)
        return;
    cairo_surface_t *copy = cairo_surface_create_similar(static_cast<cairo_surface_t *>(target),
                                                         CAIRO_CONTENT_COLOR, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        copy = nullptr;
    }
    display_copy_ = copy;
}

bool orvo_screen_copy::show_with_cairo(const orvo_bitmap &src, wxDC &dc, int top, int bottom,
                                       int changed_top, int changed_bottom, int scrolled,
                                       const std::vector<orvo_rect> *covered) {
    cairo_t *cr = cairo_of(dc);
    if (!cr || !wrap_pixels(src))
        return false;
    const int w = src.GetWidth(), h = src.GetHeight();
    auto *image = static_cast<cairo_surface_t *>(surface_);

    changed_top = std::max(changed_top, 0);
    changed_bottom = std::min(changed_bottom, h);
    // All that is asked for was drawn anew and the target is memory (the
    // toolkit's buffer of a paint pass): it goes straight from the pixels,
    // and the display's copy (now behind) is brought up to date only when a
    // later change needs it. A target on the display keeps taking it from
    // the copy there, which costs the display less than a fresh upload.
    const bool to_memory = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
    if (to_memory && scrolled == 0 && changed_top <= top && bottom <= changed_bottom) {
        display_current_ = false;
        paint_from(cr, image, w, top, bottom, covered);
        return true;
    }
    // The copy on the display's side: made whole when it is behind, then
    // moved by a scroll (from one surface into the other, as a surface
    // cannot be copied onto itself) and sent only the rows drawn anew.
    make_display_copy(cairo_get_target(cr), w, h);
    const bool whole = !display_current_ || scrolled >= h || -scrolled >= h;
    auto *copy = static_cast<cairo_surface_t *>(display_copy_);
    if (copy) {
        if (!whole && scrolled != 0) {
            if (!display_spare_)
                display_spare_ = cairo_surface_create_similar(copy, CAIRO_CONTENT_COLOR, w, h);
            auto *spare = static_cast<cairo_surface_t *>(display_spare_);
            copy_rows(spare, copy, w, 0, h, -scrolled);
            std::swap(display_copy_, display_spare_);
            copy = spare;
        }
        if (whole)
            copy_rows(copy, image, w, 0, h);
        else if (changed_top < changed_bottom)
            copy_rows(copy, image, w, changed_top, changed_bottom);
        display_current_ = true;
    }
    paint_from(cr, copy ? copy : image, w, top, bottom, covered);
    return true;
}

void orvo_screen_copy::show_view(const orvo_bitmap &src, wxDC &dc, int view_w, int view_h,
                                 const std::vector<orvo_rect> &changed) {
    view_w = std::min(view_w, src.GetWidth());
    view_h = std::min(view_h, src.GetHeight());
    if (!src.IsOk() || !dc.IsOk() || view_w < 1 || view_h < 1)
        return;
    cairo_t *cr = cairo_of(dc);
    if (cr && wrap_pixels(src)) {
        auto *image = static_cast<cairo_surface_t *>(surface_);
        const bool whole = !display_current_;
        make_display_copy(cairo_get_target(cr), src.GetWidth(), src.GetHeight());
        auto *copy = static_cast<cairo_surface_t *>(display_copy_);
        if (copy) {
            cairo_t *c = cairo_create(copy);
            cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(c, image, 0, 0);
            if (whole)
                cairo_rectangle(c, 0, 0, src.GetWidth(), src.GetHeight());
            else
                for (const orvo_rect &r : changed)
                    cairo_rectangle(c, r.x, r.y, r.w, r.h);
            cairo_fill(c);
            cairo_destroy(c);
            display_current_ = true;
        }
        paint_from(cr, copy ? copy : image, view_w, 0, view_h);
        converted_current_ = false;
        return;
    }
    // Without cairo the view is converted whole: a rare path.
    drop_display_copy();
    orvo_bitmap view(view_w, view_h);
    view.DrawBitmap(src, 0, 0);
    orvo_bitmap_to_wx(view, converted_);
    converted_current_ = false;
    if (converted_.IsOk())
        dc.DrawBitmap(converted_, 0, 0, false);
}

void orvo_screen_copy::show(const orvo_bitmap &src, wxDC &dc, int top, int bottom, int changed_top,
                            int changed_bottom, int scrolled,
                            const std::vector<orvo_rect> *covered) {
    if (!src.IsOk() || !dc.IsOk()) {
        invalidate();
        return;
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, src.GetHeight());
    if (top >= bottom) {
        invalidate(); // the changes were not sent
        return;
    }
    if (show_with_cairo(src, dc, top, bottom, changed_top, changed_bottom, scrolled, covered)) {
        converted_current_ = false; // the toolkit bitmap missed this change
        return;
    }
    drop_display_copy(); // and the display's copy misses this one
    if (!converted_current_ || scrolled != 0 || converted_.GetWidth() != src.GetWidth() ||
        converted_.GetHeight() != src.GetHeight()) {
        orvo_bitmap_to_wx(src, converted_);
        converted_current_ = converted_.IsOk();
    } else {
        orvo_bitmap_rows_to_wx(src, converted_, changed_top, changed_bottom);
    }
    if (converted_.IsOk())
        dc.DrawBitmap(converted_, 0, 0, false);
}
