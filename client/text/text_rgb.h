// Colours in the display-free text code are packed as 0xRRGGBB: a run of text
// then costs four bytes for its colour, and the packed form is also what the
// palettes and the logs use.
#pragma once

#include <cstdint>

using text_rgb = uint32_t;

constexpr int rgb_red(text_rgb c) {
    return static_cast<int>(c >> 16 & 255);
}
constexpr int rgb_green(text_rgb c) {
    return static_cast<int>(c >> 8 & 255);
}
constexpr int rgb_blue(text_rgb c) {
    return static_cast<int>(c & 255);
}
constexpr text_rgb make_rgb(int r, int g, int b) {
    return static_cast<text_rgb>((r & 255) << 16 | (g & 255) << 8 | (b & 255));
}
