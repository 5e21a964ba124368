#include "text/orvo_text_painter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

const orvo_color selected_background_color(64, 64, 64);
const orvo_color found_line_background_color(24, 40, 88);

namespace {

// Draws a piece of any length through the glyph routines, which take
// terminated strings; returns the x after it.
int draw_piece(orvo_bitmap &bmp, const orvo_glyph_table *font, const char *text, int length, int x,
               int y, const orvo_color &fg, bool selected) {
    char slice[8000];
    while (length > 0 && x < bmp.GetWidth()) {
        int n = length < 7999 ? length : 7999;
        std::memcpy(slice, text, n);
        slice[n] = 0;
        if (selected)
            bmp.RenderText(font, slice, x, y, fg, selected_background_color);
        else
            bmp.RenderTextTransparent(font, slice, x, y, fg);
        int width = 0;
        font->GetTextSize(slice, &width, nullptr);
        x += width;
        text += n;
        length -= n;
    }
    return x;
}

} // namespace

void render_line(const orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                 int line, int y) {
    if (!font || line < 0 || line >= store.line_capacity || !store.line_exists(line))
        return;
    int x = 1;
    store.for_each_render_piece(line, [&](const char *p, int n, text_rgb rgb, bool selected) {
        if (x < bmp.GetWidth())
            x = draw_piece(bmp, font, p, n, x, y, to_orvo_color(rgb), selected);
    });
}

namespace {

// The display lines [*first, *last] the highlight covers; false for none.
bool highlighted_lines(const orvo_text_store &store, const line_highlight &h, int *first,
                       int *last) {
    uint64_t size = store.text_size();
    if (h.end <= h.begin || h.begin >= size)
        return false;
    *first = store.line_of_offset(h.begin);
    *last = store.line_of_offset((h.end < size ? h.end : size) - 1);
    return true;
}

// The line the view is anchored to as painting takes it: the top line of a
// top-anchored window never goes below 0.
int shown_view(const orvo_text_store &store) {
    return store.anchor_top && store.view_line < 0 ? 0 : store.view_line;
}

// Calls f(line, y) for each display line that a paint draws, in the order
// it draws them.
template <class F> void for_each_shown_line(const orvo_text_store &store, int h, F &&f) {
    int lh = store.line_height;
    if (store.anchor_top) {
        for (int y = 0, n = store.view_line > 0 ? store.view_line : 0;
             y < h && n <= store.last_line; y += lh, n++)
            f(n, y);
        return;
    }
    if (h <= 1)
        return;
    for (int y = h - lh - 1, n = store.view_line; n >= 0 && y > -lh; y -= lh, n--)
        f(n, y);
}

struct highlight_lines {
    bool any = false;
    int first = 0, last = -1;
    bool covers(int n) const { return any && n >= first && n <= last; }
};

// One line's cell: the found-line band if it has one, then its text.
void draw_line_cell(const orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                    const highlight_lines &hl, int n, int y) {
    if (hl.covers(n))
        bmp.DrawFilledRectangle(0, y, bmp.GetWidth() - 1, y + store.line_height - 1,
                                found_line_background_color);
    render_line(store, bmp, font, n, y);
}

highlight_lines find_highlight(const orvo_text_store &store, const line_highlight &h) {
    highlight_lines out;
    out.any = highlighted_lines(store, h, &out.first, &out.last);
    return out;
}

void fill_rows(orvo_bitmap &bmp, int top, int bottom, uint32_t rgb) {
    top = top < 0 ? 0 : top;
    bottom = bottom > bmp.GetHeight() ? bmp.GetHeight() : bottom;
    for (int y = top; y < bottom; y++)
        std::fill(bmp.row(y), bmp.row(y) + bmp.GetWidth(), rgb);
}

// Moves every row up by dy (down when negative); rows moved in from outside
// keep what they held.
void shift_rows(orvo_bitmap &bmp, int dy) {
    int h = bmp.GetHeight();
    size_t row_bytes = size_t(bmp.GetWidth()) * sizeof(uint32_t);
    if (dy > 0)
        std::memmove(bmp.row(0), bmp.row(dy), row_bytes * size_t(h - dy));
    else if (dy < 0)
        std::memmove(bmp.row(-dy), bmp.row(0), row_bytes * size_t(h + dy));
}

// True when some glyph is taller than a line (the compact setting), so that
// lines overlap and cannot be drawn one at a time.
bool glyphs_overlap_lines(const orvo_glyph_table *font, int line_height) {
    for (int c = orvo_glyph_table::first_glyph; c <= orvo_glyph_table::last_glyph; c++) {
        int gh = 0;
        font->GetCharacterSize(c, nullptr, &gh);
        if (gh > line_height)
            return true;
    }
    return false;
}

void remember(text_paint_memory &m, const orvo_text_store &store, const orvo_bitmap &bmp,
              const orvo_glyph_table *font, uint32_t background, const line_highlight &highlight,
              uint64_t generation) {
    m.valid = true;
    m.width = bmp.GetWidth();
    m.height = bmp.GetHeight();
    m.line_height = store.line_height;
    m.anchor_top = store.anchor_top;
    m.font = font;
    m.background = background;
    m.generation = generation;
    int sel[9] = {store.selection_active, store.sel_start_line, store.sel_start_offset,
                  store.sel_end_line, store.sel_end_offset};
    if (!store.selection_active)
        sel[1] = sel[2] = sel[3] = sel[4] = 0;
    std::copy(sel, sel + 9, m.selection);
    m.highlight = highlight;
    m.view_line = shown_view(store);
    m.last_line = store.last_line;
    m.text_size = store.text_size();
}

bool same_frame(const text_paint_memory &m, const orvo_text_store &store, const orvo_bitmap &bmp,
                const orvo_glyph_table *font, uint32_t background, const line_highlight &highlight,
                uint64_t generation) {
    text_paint_memory now;
    remember(now, store, bmp, font, background, highlight, generation);
    return m.valid && m.width == now.width && m.height == now.height &&
           m.line_height == now.line_height && m.anchor_top == now.anchor_top &&
           m.font == now.font && m.background == now.background && m.generation == now.generation &&
           std::equal(m.selection, m.selection + 9, now.selection) && m.highlight == highlight &&
           store.text_size() >= m.text_size && store.last_line >= m.last_line;
}

} // namespace

void paint_text_store(orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                      const orvo_color &background, const line_highlight &highlight) {
    bmp.Clear(background);
    if (store.line_height <= 0)
        return;
    std::lock_guard<std::mutex> lock(store.mutex);
    highlight_lines hl = find_highlight(store, highlight);
    for_each_shown_line(store, bmp.GetHeight(),
                        [&](int n, int y) { draw_line_cell(store, bmp, font, hl, n, y); });
}

paint_rows paint_text_store_changes(orvo_text_store &store, orvo_bitmap &bmp,
                                    const orvo_glyph_table *font, const orvo_color &background,
                                    const line_highlight &highlight, uint64_t generation,
                                    text_paint_memory &memory) {
    const uint32_t back = orvo_pixel::alpha_mask | orvo_pixel::rgb(background);
    const int h = bmp.GetHeight(), lh = store.line_height;
    paint_rows all{0, h, 0};
    bool whole = !same_frame(memory, store, bmp, font, back, highlight, generation) || lh <= 0 ||
                 !font || glyphs_overlap_lines(font, lh);
    int dy = whole ? 0 : (shown_view(store) - memory.view_line) * lh;
    if (!whole && (dy >= h || -dy >= h))
        whole = true;
    if (whole) {
        paint_text_store(store, bmp, font, background, highlight);
        remember(memory, store, bmp, font, back, highlight, generation);
        return all;
    }
    if (dy == 0 && store.text_size() == memory.text_size && store.last_line == memory.last_line)
        return paint_rows{}; // nothing changed

    std::lock_guard<std::mutex> lock(store.mutex);
    shift_rows(bmp, dy);
    // Rows that came in from outside the bitmap hold nothing of the new
    // picture; in a bottom-anchored window the free row under the last line
    // moves up with the rest, so it counts as new too.
    int fresh_top = h, fresh_bottom = 0;
    if (dy > 0) {
        fresh_top = h - dy - (store.anchor_top ? 0 : 1);
        fresh_bottom = h;
    } else if (dy < 0) {
        fresh_top = 0;
        fresh_bottom = -dy;
    }
    paint_rows changed{h, 0};
    auto touch = [&](int top, int bottom) {
        top = top < 0 ? 0 : top;
        bottom = bottom > h ? h : bottom;
        if (top >= bottom)
            return;
        changed.top = changed.top < top ? changed.top : top;
        changed.bottom = changed.bottom > bottom ? changed.bottom : bottom;
    };
    if (fresh_top < fresh_bottom) {
        fill_rows(bmp, fresh_top, fresh_bottom, back);
        touch(fresh_top, fresh_bottom);
    }
    if (dy < 0 && !store.anchor_top) {
        // The bottom row is never part of a line: keep it background.
        fill_rows(bmp, h - 1, h, back);
        touch(h - 1, h);
    }
    highlight_lines hl = find_highlight(store, highlight);
    // Lines from the old last one on may have grown or are new; every other
    // line still shows what it showed, unless it scrolled in.
    const int grown_from = memory.last_line;
    for_each_shown_line(store, h, [&](int n, int y) {
        bool fresh = y < fresh_bottom && y + lh > fresh_top;
        if (n < grown_from && !fresh)
            return;
        fill_rows(bmp, y, y + lh, back);
        draw_line_cell(store, bmp, font, hl, n, y);
        touch(y, y + lh);
    });
    remember(memory, store, bmp, font, back, highlight, generation);
    changed.scrolled = dy;
    return changed;
}

void paint_ansi_border(orvo_bitmap &bmp, int w, int h, int flash_count, int following) {
    orvo_color inner(128, 128, 128), outer(255, 255, 255);
    if (flash_count > 0) {
        inner = outer = (flash_count & 1) ? orvo_WHITE : orvo_BLACK;
    } else if (!following) {
        inner = orvo_color(192, 0, 0);
        outer = orvo_color(255, 0, 0);
    }
    bmp.DrawLine(1, 1, w - 1, 1, inner);
    bmp.DrawLine(1, 1, 1, h - 1, inner);
    bmp.DrawLine(1, h - 2, w - 1, h - 2, inner);
    bmp.DrawLine(w - 2, 1, w - 2, h - 1, inner);
    bmp.DrawLine(0, 0, w, 0, outer);
    bmp.DrawLine(0, 0, 0, h, outer);
    bmp.DrawLine(0, h - 1, w, h - 1, outer);
    bmp.DrawLine(w - 1, 0, w - 1, h, outer);
}
