// Rasters written as text, one character per pixel, so that a failing pixel
// test prints a picture of what was drawn next to what was expected.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_glyph_table.h"

using palette = std::vector<std::pair<char, orvo_color>>;

inline const palette &basic_palette() {
    static const palette p = {{'.', orvo_BLACK},     {'#', orvo_WHITE}, {'R', orvo_RED},
                              {'G', orvo_GREEN},     {'B', orvo_BLUE},  {'g', orvo_GREY},
                              {'d', orvo_DARK_GREY}, {'Y', orvo_YELLOW}};
    return p;
}

// Rows separated by '\n'; a colour missing from the palette shows as '?'.
inline std::string to_text(const orvo_bitmap &b, const palette &p = basic_palette()) {
    std::string s;
    for (int y = 0; y < b.GetHeight(); y++) {
        for (int x = 0; x < b.GetWidth(); x++) {
            char ch = '?';
            for (const auto &entry : p)
                if (entry.second == b.get_color(x, y))
                    ch = entry.first;
            s += ch;
        }
        s += '\n';
    }
    return s;
}

// A glyph of w x h pixels, every pixel with ink coverage k.
inline orvo_bitmap *solid_glyph(int w, int h, int k) {
    auto *g = new orvo_bitmap(w, h);
    g->Clear(orvo_color(k, k, k));
    return g;
}

// A glyph from text: '.' no ink, '#' full ink, '+' coverage 128.
inline orvo_bitmap *glyph_from_text(const std::vector<std::string> &rows) {
    auto *g = new orvo_bitmap(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < g->GetHeight(); y++)
        for (int x = 0; x < g->GetWidth(); x++) {
            const int k = rows[y][x] == '#' ? 255 : rows[y][x] == '+' ? 128 : 0;
            g->set_pixel(x, y, orvo_pixel::pack(255, k, k, k));
        }
    return g;
}
