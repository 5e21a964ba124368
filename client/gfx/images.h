// The pictures built into the program: the game's logo, a padlock and five
// status icons. They are carried as PNG bytes (generated from
// client/gfx/images at build time) and decoded once at start-up.
#pragma once

#include <cstddef>

class orvo_bitmap;

constexpr int icon_bitmap_count = 5;
enum icon_bitmap_index {
    icon_unwield = 0, // red sword crossed out
    icon_sleep = 1,   // light cyan "Z z z"
    icon_burn = 2,    // red hand
    icon_shock = 3,   // pale blue hand
    icon_sicken = 4,  // green hand
};

// Null until construct_all_images(). The logo (192 x 43) and the padlock
// (21 x 21) then always exist, empty if their data could not be decoded;
// an icon that cannot be decoded stays null, and drawing code skips it.
extern orvo_bitmap *varnholm_logo_bitmap;
extern orvo_bitmap *lock_bitmap;
extern orvo_bitmap *icon_bitmaps[icon_bitmap_count];

// Once at start-up, after the PNG handler is registered with the toolkit.
// The pictures live until the program ends.
void construct_all_images();

// Decodes PNG bytes into a bitmap keeping the alpha channel; an empty
// (0 x 0) bitmap when the bytes are not a PNG picture.
orvo_bitmap decode_png_bitmap(const unsigned char *data, std::size_t size);
