// The scrollback text of one text window: every appended run with its colour,
// the display lines it wraps into, the mouse selection and the arithmetic of
// the view (which line is at the bottom, what a mouse position points at).
// The widget orvo_textctrl owns one and only paints it; nothing here knows
// about windows, so every rule can be tested with a table of widths.
//
// Storage: the text of all appends lies once, translated, in a byte arena.
// The colours are runs over that text (four bytes a run); a display line is
// the start offset of its first byte plus its newline mark. Lines never
// contain the line feed itself, and each line's coloured pieces are found
// from the runs it overlaps, so wrapping never copies text.
//
// The display's render list, which keeps what was written for re-rendering
// and the logs, reads the bytes it shares with the store from here instead
// of holding a copy of its own (see text_share_offer).
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "text/color_runs.h"
#include "text/paged_array.h"
#include "text/text_arena.h"
#include "text/text_rgb.h"

class orvo_render_list;
class orvo_text_store;

// Text a render list is about to have written into a store (through the
// window that owns the store, which the list does not know). A store that
// appends exactly these bytes, unchanged by its translation, names itself
// and where they lie; the list then keeps that place instead of the bytes.
//
// The offer also carries the list's colour for the bytes (0xRRGGBB with
// the list's own marks in the top byte). A store whose colour in force has
// the same RRGGBB keeps the whole value in its colour runs, so the list
// reads the colours of that text from there too and keeps no runs of its
// own for it: each colour change is recorded once, not twice.
struct text_share_offer {
    const char *text = nullptr;
    size_t length = 0;
    uint32_t color = 0;
    orvo_text_store *store = nullptr; // the store that took them unchanged
    uint64_t begin = 0;               // their offset in its text

    // The offer open on this thread, if any.
    static thread_local text_share_offer *current;
};

class orvo_text_store {
  public:
    static constexpr int kLineArrayStep = 65536;

    orvo_text_store();
    ~orvo_text_store();
    orvo_text_store(const orvo_text_store &) = delete;
    orvo_text_store &operator=(const orvo_text_store &) = delete;

    // ---- Appending
    void SetTextColor(text_rgb fg) { text_color = fg; }
    void AppendRawText(const char *text);
    void AppendRawText(const char *text, size_t length);
    void Clear();

    // ---- Geometry
    void set_char_widths(const int widths[256]);
    // Width in pixels that lines are wrapped to; the widget's client width.
    void set_wrap_width(int width) { wrap_width = width; }
    void recalc_line_sizes();
    int calc_chunk_size(const char *text) const;
    int get_visible_line_count() const;
    void get_character_pixel_sizes(int *width, int *height) const;

    // ---- Reading the lines. Painting holds `mutex`; the user-interface
    // thread, which is the only writer, may read without it.
    bool line_exists(int line) const { return line >= 0 && line < static_cast<int>(lines_.size()); }
    int line_length(int line) const;
    int line_hard_newline(int line) const;
    std::string line_text(int line) const;
    // f(const char *text, int length, text_rgb colour) for each coloured
    // piece of the line, left to right. Empty pieces are skipped.
    template <class F> void for_each_chunk(int line, F &&f) const;
    // As for_each_chunk, with a fourth argument telling whether the piece is
    // inside the mouse selection.
    template <class F> void for_each_render_piece(int line, F &&f) const;
    // Appends since the last Clear (empty ones included).
    size_t raw_chunk_count() const { return appends_; }
    // The stored text as one byte sequence (line feeds included, wrapping
    // not): what searching and word selection read. Offsets stay valid
    // through re-wrapping and are only reset by Clear.
    uint64_t text_size() const { return arena_.size(); }
    unsigned char text_at(uint64_t offset) const { return arena_.at(offset); }
    template <class F> void for_each_text_piece(uint64_t begin, uint64_t end, F &&f) const {
        arena_.for_each_piece(begin, end, std::forward<F>(f));
    }
    void copy_text(uint64_t begin, uint64_t end, std::string &out) const {
        arena_.copy_out(begin, end, out);
    }
    // f(uint64_t from, uint64_t to, uint32_t colour) over [begin, end) with
    // the full colour values kept (a sharing list's marks included).
    template <class F> void for_each_color_run(uint64_t begin, uint64_t end, F &&f) const {
        colors_.for_each(begin, end, std::forward<F>(f));
    }
    uint64_t line_start_offset(int line) const { return line_exists(line) ? line_start(line) : 0; }
    // The display line holding the byte at `offset` (0 when there is none).
    int line_of_offset(uint64_t offset) const {
        return static_cast<int>(lines_.last_not_after(offset, [](uint64_t l) { return l >> 1; }));
    }
    size_t heap_bytes() const;

    // The render list that reads part of its text from this store, told
    // before the text goes (Clear, destruction) so that it copies its part.
    orvo_render_list *sharer() const { return sharer_; }
    void set_sharer(orvo_render_list *list) { sharer_ = list; }

    // ---- View arithmetic (heights from `line_height` and `window_height`)
    void get_scrollbar_data(int *position, int *range, int *thumb) const;
    void ShowPosition(int line);
    int set_scrollbar_position(int top);
    void translate_xy_to_line_and_offset(int x, int y, int *line, int *offset) const;

    // ---- Selection
    int has_mouse_selection() const { return selection_active; }
    void clear_mouse_selection();
    // Orders anchor and cursor into the selection fields.
    void sync_selection();
    // The selected text, with a line feed after each selected line that
    // ended in a newline. False when a line of the selection is missing.
    bool selection_text(std::string &out) const;
    int line_selection_range(int line, int *low, int *high) const;

    // Held by Clear, re-wrapping and painting. Appending does not take it:
    // all of these run on the user-interface thread, the only writer.
    std::mutex mutex;
    int char_widths[256];
    int line_height = 0;
    int window_height = 0;
    int wrap_width = 0;
    text_rgb text_color = 0xFFFFFF;
    int anchor_top = 0;
    int view_line = 0;
    int hold_view = 0;
    int last_line = 0;
    int column = 0;
    int skip_leading_newlines = 1;
    int wrap_enabled = 1;
    int line_capacity = kLineArrayStep;

    int selection_active = 0;
    int sel_start_line = 0, sel_start_offset = 0, sel_end_line = 0, sel_end_offset = 0;
    int anchor_line = 0, anchor_offset = 0, cursor_line = 0, cursor_offset = 0;

  private:
    uint64_t line_start(int line) const { return lines_[line] >> 1; }
    uint64_t line_end(int line) const;
    void new_line(uint64_t start);
    void get_or_create_line(int index, uint64_t start);
    bool append_printable(const char *text, size_t length, uint32_t color);
    void add_printable_line(uint64_t begin, size_t k);
    bool translate_into_arena(const unsigned char *text, size_t length);
    void release_sharer();
    void add_chunk_line_array(uint64_t begin, uint64_t end);
    void add_chunk_line(uint64_t end, int64_t width);
    void end_line(uint64_t lf);
    void break_and_advance_line();
    int64_t calc_break_position(uint64_t begin, uint64_t end) const;
    int64_t range_width(uint64_t begin, uint64_t end) const;
    uint64_t find_line_feed(uint64_t begin, uint64_t end) const;
    void advance_view();

    text_arena arena_;
    // Over the arena: colour 0xRRGGBB, and in the top byte the marks of a
    // render list that shares the text (see text_share_offer).
    color_runs colors_;
    paged_array<uint64_t> lines_; // start << 1 | hard_newline
    size_t appends_ = 0;
    uint64_t filled_ = 0;       // raw text distributed into lines so far
    int64_t current_width_ = 0; // pixel width of the line being filled
    // The width of every printable character (32..126) when they are all
    // the same and every other byte is 0 wide; -1 otherwise.
    int uniform_width_ = -1;
    orvo_render_list *sharer_ = nullptr;
};

template <class F> void orvo_text_store::for_each_chunk(int line, F &&f) const {
    if (!line_exists(line))
        return;
    uint64_t begin = line_start(line), end = line_end(line);
    if (begin >= end)
        return;
    colors_.for_each(begin, end, [&](uint64_t from, uint64_t to, uint32_t color) {
        text_rgb rgb = color & 0xFFFFFF;
        arena_.for_each_piece(from, to, [&](const char *p, int n) { f(p, n, rgb); });
    });
}

template <class F> void orvo_text_store::for_each_render_piece(int line, F &&f) const {
    int low = 0, high = -1;
    if (!line_selection_range(line, &low, &high)) {
        for_each_chunk(line, [&](const char *p, int n, text_rgb rgb) { f(p, n, rgb, false); });
        return;
    }
    int offset = 0;
    for_each_chunk(line, [&](const char *p, int n, text_rgb rgb) {
        // Cut the piece where the selection begins and after it ends.
        int cuts[2] = {low - offset, high + 1 - offset};
        int from = 0;
        for (int cut : cuts) {
            if (cut > from && cut < n) {
                f(p + from, cut - from, rgb, offset + from >= low && offset + from <= high);
                from = cut;
            }
        }
        f(p + from, n - from, rgb, offset + from >= low && offset + from <= high);
        offset += n;
    });
}
