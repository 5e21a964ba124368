/*
 * Declares the build-generated PNG byte arrays and decodes them into heap bitmaps held in the
 * global pointers. construct_all_images registers the PNG handler if it is missing, then builds
 * the logo and padlock in every case and each of the five icons only when its decode succeeds.
 */
#include "gfx/images.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <utility>

#include "gfx/orvo_bitmap.h"

// The arrays and their lengths come from images_data.cpp, made by the build.
#define BUILTIN_PNG(name)                                                                          \
    extern const unsigned char name##_png[];                                                       \
    extern const std::size_t name##_png_len;
BUILTIN_PNG(varnholm_text_transparent_white)
BUILTIN_PNG(lock)
BUILTIN_PNG(unwield)
BUILTIN_PNG(sleep)
BUILTIN_PNG(burn2)
BUILTIN_PNG(shock2)
BUILTIN_PNG(sicken2)
#undef BUILTIN_PNG

orvo_bitmap *varnholm_logo_bitmap = nullptr;
orvo_bitmap *lock_bitmap = nullptr;
orvo_bitmap *icon_bitmaps[icon_bitmap_count] = {};

// Gives an empty 0 x 0 bitmap for null or zero-length data and for any load failure, so callers
// test IsOk or the size rather than a null.
orvo_bitmap decode_png_bitmap(const unsigned char *data, std::size_t size) {
    if (!data || size == 0)
        return orvo_bitmap(0, 0);
    wxMemoryInputStream stream(data, size);
    wxImage image;
    {
        wxLogNull quiet; // a damaged picture is not worth a message box
        if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG) || !image.IsOk())
            return orvo_bitmap(0, 0);
    }
    return orvo_bitmap(image);
}

void construct_all_images() {
    // Adding the handler only when none is found keeps a second PNG handler from being registered.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    varnholm_logo_bitmap = new orvo_bitmap(decode_png_bitmap(
        varnholm_text_transparent_white_png, varnholm_text_transparent_white_png_len));
    lock_bitmap = new orvo_bitmap(decode_png_bitmap(lock_png, lock_png_len));
    const struct {
        const unsigned char *data;
        std::size_t size;
    } icons[icon_bitmap_count] = {{unwield_png, unwield_png_len},
                                  {sleep_png, sleep_png_len},
                                  {burn2_png, burn2_png_len},
                                  {shock2_png, shock2_png_len},
                                  {sicken2_png, sicken2_png_len}};
    // Earlier icons are freed and cleared first, so one that fails to decode now stays null
    // instead of keeping an old picture.
    for (int i = 0; i < icon_bitmap_count; i++) {
        delete icon_bitmaps[i];
        icon_bitmaps[i] = nullptr;
    }
    for (int i = 0; i < icon_bitmap_count; i++) {
        orvo_bitmap decoded = decode_png_bitmap(icons[i].data, icons[i].size);
        if (decoded.IsOk())
            icon_bitmaps[i] = new orvo_bitmap(std::move(decoded));
    }
}
