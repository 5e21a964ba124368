// Painting a text store into a software bitmap: the visible lines from the
// bottom up (or from the top down in a top-anchored window), selected text
// on a dark grey cell background, the line of the find bar's current match
// on a band of its own, and the ANSI display's two-line border. Only the
// visible lines are walked, so painting costs the same whatever the length
// of the scrollback; a repaint after new text or a scroll moves the rows
// already painted and draws only the lines that changed.
#pragma once

#include <cstdint>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_glyph_table.h"
#include "text/orvo_text_store.h"

extern const orvo_color selected_background_color;
// Behind every display line of the logical line that holds the current
// match of a search.
extern const orvo_color found_line_background_color;

inline orvo_color to_orvo_color(text_rgb c) {
    return orvo_color(rgb_red(c), rgb_green(c), rgb_blue(c));
}
inline text_rgb to_text_rgb(const orvo_color &c) {
    return make_rgb(c.red, c.green, c.blue);
}

// A byte range of the store's text whose display lines get the found-line
// band; empty (begin == end) for none.
struct line_highlight {
    uint64_t begin = 0;
    uint64_t end = 0;
    bool operator==(const line_highlight &o) const { return begin == o.begin && end == o.end; }
};

// Paints one line with its top at y, from x = 1.
void render_line(const orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                 int line, int y);

// Clears to the background and paints every line that shows; the window's
// height is the bitmap's. Holds the store's mutex while it reads the lines.
void paint_text_store(orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                      const orvo_color &background, const line_highlight &highlight = {});

// What the last paint into a bitmap showed.
struct text_paint_memory {
    bool valid = false;
    // Any difference here needs a whole repaint.
    int width = 0, height = 0, line_height = 0, anchor_top = 0;
    const orvo_glyph_table *font = nullptr;
    uint32_t background = 0;
    uint64_t generation = 0;
    int selection[9] = {};
    line_highlight highlight;
    // What moves and grows.
    int view_line = 0;
    int last_line = 0;
    uint64_t text_size = 0;
};

// What a paint changed in a bitmap: first every row moved up by `scrolled`
// pixels (down when negative; rows moved in from outside are among the
// changed ones), then rows [top, bottom) were drawn anew (none when top >=
// bottom).
struct paint_rows {
    int top = 0;
    int bottom = 0;
    int scrolled = 0;
    bool empty() const { return top >= bottom && scrolled == 0; }
};

// Brings a bitmap that holds the paint described by `memory` up to date with
// the store, exactly as paint_text_store would paint it: rows of lines that
// are still on screen are moved by the scroll, and only lines that scrolled
// in or changed are drawn. `generation` is the caller's count of changes the
// store does not show by its size or lines (a clear, a re-wrap, a font):
// any change of it paints everything. Returns what changed.
paint_rows paint_text_store_changes(orvo_text_store &store, orvo_bitmap &bmp,
                                    const orvo_glyph_table *font, const orvo_color &background,
                                    const line_highlight &highlight, uint64_t generation,
                                    text_paint_memory &memory);

// The frame of an ANSI display whose text area (without the scroll bar) is
// width x height: grey and white normally, red while the view is held back,
// and alternating white and black while the highlight flash runs.
void paint_ansi_border(orvo_bitmap &bmp, int width, int height, int flash_count, int following);
