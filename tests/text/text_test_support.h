// Shared fixtures for the text tests: a store with a fixed-width font table
// and compact descriptions of its lines.
#pragma once

#include <string>

#include "text/orvo_text_store.h"

// Every printable character 10 pixels wide, everything else 0, as with the
// real fonts, which have no glyphs outside 32..126.
inline void set_fixed_widths(orvo_text_store &store, int width = 10) {
    int widths[256] = {};
    for (int c = 32; c <= 126; c++)
        widths[c] = width;
    store.set_char_widths(widths);
}

// Lines joined by '|', each ended by '$' when it ended in a newline.
inline std::string describe_lines(const orvo_text_store &store) {
    std::string out;
    for (int line = 0; line <= store.last_line; line++) {
        if (!store.line_exists(line))
            continue;
        if (line > 0)
            out += '|';
        out += store.line_text(line);
        if (store.line_hard_newline(line))
            out += '$';
    }
    return out;
}

// Lines joined by '|' with the colour of each stretch: "ab@ff0000 c@00ff00";
// neighbouring pieces of one colour are merged, so the description does not
// depend on how the text was cut into appends.
inline std::string describe_colors(const orvo_text_store &store) {
    std::string out;
    char tag[16];
    for (int line = 0; line <= store.last_line; line++) {
        if (line > 0)
            out += '|';
        text_rgb last = 0xFFFFFFFF;
        std::string piece;
        auto close = [&] {
            if (!piece.empty()) {
                snprintf(tag, sizeof tag, "@%06x", last);
                out += (out.empty() || out.back() == '|' ? "" : " ") + piece + tag;
            }
            piece.clear();
        };
        store.for_each_chunk(line, [&](const char *p, int n, text_rgb rgb) {
            if (rgb != last)
                close();
            last = rgb;
            piece.append(p, n);
        });
        close();
    }
    return out;
}
