#include "gfx/orvo_bitmap_wx.h"

#include <wx/image.h>
#include <wx/rawbmp.h>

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
    wxNativePixelData data(dst);
    if (!data)
        return;
    wxNativePixelData::Iterator line(data);
    for (int y = 0; y < src.GetHeight(); y++) {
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
