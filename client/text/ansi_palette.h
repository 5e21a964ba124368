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
// Inline, like the colour below: every colour escape looks its colour up.
inline int ansi_palette_row(int color_code) {
    // The rows of 0x31 red, green, yellow, blue, purple, cyan, 0x37 white.
    static constexpr signed char rows[7] = {1, 3, 2, 5, 6, 4, 0};
    if (color_code == 0)
        return 7;
    unsigned i = static_cast<unsigned>(color_code) - 0x31;
    return i < 7 ? rows[i] : -1;
}

// The colour of a code: bright for attribute 4, dim for attribute 8, normal
// otherwise. A code without a row gives the default colour.
inline text_rgb ansi_palette_color(const text_rgb *palette, int color_code, int attributes) {
    int row = ansi_palette_row(color_code);
    if (row < 0)
        row = 7;
    int variant = attributes == 4 ? 2 : (attributes == 8 ? 0 : 1);
    return palette[row * 3 + variant];
}
