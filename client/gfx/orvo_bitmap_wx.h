// Conversions between orvo_bitmap and the toolkit's bitmaps. The software
// raster itself never touches the toolkit; these are the only crossings.
#pragma once

#include <wx/bitmap.h>

#include "gfx/orvo_bitmap.h"

// Copies src into dst for showing on screen: opaque, the alpha channel is
// ignored. dst is (re)created only when its size or depth differs, so a
// window can keep one dst and reuse it on every paint.
void orvo_bitmap_to_wx(const orvo_bitmap &src, wxBitmap &dst);
wxBitmap orvo_bitmap_to_wx_bitmap(const orvo_bitmap &src);
// Reads a toolkit bitmap as an opaque raster (used for the font glyphs).
orvo_bitmap orvo_bitmap_from_wx(const wxBitmap &src);
