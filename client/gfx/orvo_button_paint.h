// The pictures of the client's buttons, drawn without a display: the bevel,
// the caption cut to fit, and the five pictures of a themed button.
#pragma once

#include "gfx/image_button_state.h"
#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_theme.h"

class orvo_glyph_table;

// Mode 0 nothing, 1 raised (light at top and left), anything else sunken:
// a two-pixel bevel of c / 2 and min(255, (3 c + 96) / 2) per channel.
void draw_shading(orvo_bitmap &bmp, int w, int h, const orvo_color &c, int mode);
// Clears bmp to background, then the bevel over the whole bitmap.
void draw_button_background(orvo_bitmap &bmp, const orvo_color &background, int mode);
// How many leading characters of text fit in width - 2 pixels: at least 1
// for a non-empty text (0 for an empty or null one), at most 254. height is
// not used.
int get_max_char_count(const orvo_glyph_table *font, const char *text, int width, int height);
// The caption centred in bmp (cut at the end when too wide, never wrapped;
// a negative position becomes 0).
void draw_button_text(orvo_bitmap &bmp, const orvo_glyph_table *font, const char *text,
                      const orvo_color &colour);

struct button_pictures {
    orvo_bitmap clicked, clicked_hover, normal, normal_hover, disabled;
};
// The five pictures of a w x h button from its caption and the theme: the
// toggle mode picks the toggled-on slots for the clicked pictures, the
// highlight the highlighted slots for the normal ones.
button_pictures render_button_pictures(int w, int h, const char *name, bool toggle_mode,
                                       bool highlight, const orvo_button_theme &theme,
                                       const orvo_glyph_table *font);
// One of those pictures, drawn over all of bmp (at bmp's size).
void paint_button_picture(orvo_bitmap &bmp, button_picture which, const char *name,
                          bool toggle_mode, bool highlight, const orvo_button_theme &theme,
                          const orvo_glyph_table *font);
