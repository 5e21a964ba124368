// Drawing of the map grid into the map picture (once per map) and of the
// compass arrows. Everything goes into an orvo_bitmap, so the pictures are
// checked pixel for pixel without a display.
#pragma once

#include "automap/automap_grid.h"
#include "gfx/orvo_bitmap.h"
#include "util/nrandom.h"

class orvo_glyph_table;

// Clears bmp to black and paints the five passes (rooms, intersections,
// roads, room marks, walls) for cell size s. bmp is normally
// (23 s + 1) pixels square; drawing outside it is clipped.
void draw_map_picture(orvo_bitmap &bmp, const automap_grid &grid, int s);

// The random draws of one room's speckles or one road's wobble: the same
// seed always gives the same draws, independent of any other generator in
// the program. Values are 0..32767, as the C library's rand() gives.
class room_random {
  public:
    explicit room_random(int seed);
    int next() { return static_cast<int>((generator.iterate() >> 17) & 0x7FFF); }

  private:
    NRandom generator;
};
// Compass arrow of the given size, pointing at angle degrees (0 up, 90
// right), with a black shadow around its outline.
void draw_arrow(orvo_bitmap &b, int x, int y, int angle, int size, const orvo_color &outline,
                const orvo_color &fill);
// An arrow with its label; the colours say whether the pointer is on it and
// whether the exit exists. font may be null (no label).
void draw_exit_arrow(orvo_bitmap &b, const orvo_glyph_table *font, int x, int y,
                     int half_text_width, int half_text_height, int angle, int size, int hovered,
                     int present, const char *label);
