// The frame around the map: the title strip with the area name or the
// combat warning, and the one-pixel border in the theme colour (or the
// flash colours). Painted into an orvo_bitmap, testable without a display.
#pragma once

#include "gfx/orvo_bitmap.h"
#include "util/buffer.h"

class orvo_glyph_table;

// What the strip shows, kept by the map display.
struct automap_title {
    Buffer area_name; // at most 7999 characters
    int combat_mode = 0;

    // "areaname": the whole text, cut to the buffer.
    void set_area_name(const char *text);
};

// Border colour: theme_color normally; white on odd and black on even
// counts while a flash is running (flash_count > 0).
orvo_color automap_border_color(const orvo_color &theme_color, int flash_count);

// Paints the strip and the border of a w x h display; the map area below
// the strip (from row 22) is left alone, the renderer covers it.
// playing: connection state 2. font is the large button font (may be null).
void paint_automap_frame(orvo_bitmap &out, const orvo_glyph_table *font, bool playing,
                         const automap_title &title, const orvo_color &border);
