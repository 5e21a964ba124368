// Painting a text store into a software bitmap: the visible lines from the
// bottom up (or from the top down in a top-anchored window), selected text
// on a dark grey cell background, and the ANSI display's two-line border.
// Only the visible lines are walked, so painting costs the same whatever the
// length of the scrollback.
#pragma once

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_glyph_table.h"
#include "text/orvo_text_store.h"

extern const orvo_color selected_background_color;

inline orvo_color to_orvo_color(text_rgb c) { return orvo_color(rgb_red(c), rgb_green(c), rgb_blue(c)); }
inline text_rgb to_text_rgb(const orvo_color &c) { return make_rgb(c.red, c.green, c.blue); }

// Paints one line with its top at y, from x = 1.
void render_line(const orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                 int line, int y);

// Clears to the background and paints every line that shows; the window's
// height is the bitmap's. Holds the store's mutex while it reads the lines.
void paint_text_store(orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                      const orvo_color &background);

// The frame of an ANSI display whose text area (without the scroll bar) is
// width x height: grey and white normally, red while the view is held back,
// and alternating white and black while the highlight flash runs.
void paint_ansi_border(orvo_bitmap &bmp, int width, int height, int flash_count, int following);
