// The scrollback text of one text window: every appended run with its colour,
// the display lines it wraps into, the mouse selection and the arithmetic of
// the view (which line is at the bottom, what a mouse position points at).
// The widget orvo_textctrl owns one and only paints it; nothing here knows
// about windows, so every rule can be tested with a table of widths.
//
// Storage: the text of all appends lies once, translated, in a byte arena. A
// raw chunk is the start offset and colour of one append; a display line is
// the start offset of its first byte plus its newline mark. Lines never
// contain the line feed itself, and each line's coloured pieces are found
// from the raw chunks it overlaps, so wrapping never copies text.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "text/paged_array.h"
#include "text/text_arena.h"
#include "text/text_rgb.h"

class orvo_text_store {
  public:
    static constexpr int kLineArrayStep = 65536;

    orvo_text_store();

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
    size_t raw_chunk_count() const { return raw_chunks_.size(); }
    // The stored text as one byte sequence (line feeds included, wrapping
    // not): what searching and word selection read. Offsets stay valid
    // through re-wrapping and are only reset by Clear.
    uint64_t text_size() const { return arena_.size(); }
    unsigned char text_at(uint64_t offset) const { return arena_.at(offset); }
    template <class F> void for_each_text_piece(uint64_t begin, uint64_t end, F &&f) const {
        arena_.for_each_piece(begin, end, std::forward<F>(f));
    }
    uint64_t line_start_offset(int line) const { return line_exists(line) ? line_start(line) : 0; }
    // The display line holding the byte at `offset` (0 when there is none).
    int line_of_offset(uint64_t offset) const {
        return static_cast<int>(lines_.last_not_after(offset, [](uint64_t l) { return l >> 1; }));
    }
    size_t heap_bytes() const;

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
    static uint64_t pack_raw(uint64_t start, text_rgb rgb) { return start << 24 | (rgb & 0xFFFFFF); }
    static uint64_t raw_start(uint64_t raw) { return raw >> 24; }
    static text_rgb raw_rgb(uint64_t raw) { return static_cast<text_rgb>(raw & 0xFFFFFF); }

    uint64_t line_start(int line) const { return lines_[line] >> 1; }
    uint64_t line_end(int line) const;
    void new_line(uint64_t start);
    void get_or_create_line(int index, uint64_t start);
    void translate_into_arena(const unsigned char *text, size_t length);
    void add_chunk_line_array(uint64_t begin, uint64_t end);
    void add_chunk_line(uint64_t begin, uint64_t end);
    void break_and_advance_line();
    int64_t calc_break_position(uint64_t begin, uint64_t end) const;
    int64_t range_width(uint64_t begin, uint64_t end) const;
    uint64_t find_line_feed(uint64_t begin, uint64_t end) const;
    void advance_view();

    text_arena arena_;
    paged_array<uint64_t> raw_chunks_; // start << 24 | colour
    paged_array<uint64_t> lines_;      // start << 1 | hard_newline
    uint64_t filled_ = 0;        // raw text distributed into lines so far
    int64_t current_width_ = 0;  // pixel width of the line being filled
};

template <class F> void orvo_text_store::for_each_chunk(int line, F &&f) const {
    if (!line_exists(line))
        return;
    uint64_t begin = line_start(line), end = line_end(line);
    if (begin >= end)
        return;
    // The first raw chunk starts at 0, so one always starts at or before `begin`.
    size_t k = raw_chunks_.last_not_after(begin, [](uint64_t raw) { return raw_start(raw); });
    for (; k < raw_chunks_.size() && raw_start(raw_chunks_[k]) < end; k++) {
        uint64_t start = raw_start(raw_chunks_[k]);
        uint64_t chunk_end = k + 1 == raw_chunks_.size() ? arena_.size() : raw_start(raw_chunks_[k + 1]);
        uint64_t from = start > begin ? start : begin;
        uint64_t to = chunk_end < end ? chunk_end : end;
        text_rgb rgb = raw_rgb(raw_chunks_[k]);
        arena_.for_each_piece(from, to, [&](const char *p, int n) { f(p, n, rgb); });
    }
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
