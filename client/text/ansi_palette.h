// The four ANSI colour tables. Each holds 24 colours: white, red, yellow,
// green, cyan, blue, purple and the default colour, each as dim, normal and
// bright.
#pragma once

#include "text/text_rgb.h"

extern const text_rgb ansi_color_default[24];
extern const text_rgb ansi_color_zmud[24];
extern const text_rgb ansi_color_gmud[24];
extern const text_rgb ansi_color_bright[24];

// The table colours are taken from; follows the font-colours setting.
extern const text_rgb *ansi_palette;

// The table for the font-colours setting: 0 default, 1 bright, 2 ZMud-style,
// 3 GMud-style; anything else gives the default table.
const text_rgb *ansi_palette_for_setting(int font_colors);

// Colour code in its held form (0 or 0x31..0x37) to the table row
// (white 0, red 1, yellow 2, green 3, cyan 4, blue 5, purple 6, default 7);
// -1 for any other code.
int ansi_palette_row(int color_code);

// The colour of a code: bright for attribute 4, dim for attribute 8, normal
// otherwise. The code must have a row.
text_rgb ansi_palette_color(const text_rgb *palette, int color_code, int attributes);
