#include "text/orvo_text_store.h"

#include <cstring>

namespace {

// 7-bit stand-ins for the bytes 0x80..0xFF: accented letters lose their
// accent, typographic quotes and dashes become plain ones, other symbols a
// space.
const unsigned char high_byte_table[128] = {
    0x45, 0x20, 0x27, 0x66, 0x22, 0x2D, 0x74, 0x74, 0x5E, 0x25, 0x53, 0x3C, 0x4F, 0x20, 0x5A, 0x20,
    0x20, 0x27, 0x27, 0x22, 0x22, 0x2A, 0x2D, 0x2D, 0x7E, 0x20, 0x73, 0x3E, 0x6F, 0x20, 0x7A, 0x59,
    0x20, 0x21, 0x63, 0x4C, 0x6F, 0x59, 0x7C, 0x53, 0x2D, 0x43, 0x61, 0x3C, 0x21, 0x2D, 0x52, 0x2D,
    0x6F, 0x78, 0x32, 0x33, 0x27, 0x75, 0x50, 0x2E, 0x2E, 0x31, 0x6F, 0x3E, 0x20, 0x20, 0x20, 0x3F,
    0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x43, 0x45, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x49,
    0x44, 0x4E, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x78, 0x4F, 0x55, 0x55, 0x55, 0x55, 0x59, 0x50, 0x53,
    0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x63, 0x65, 0x65, 0x65, 0x65, 0x69, 0x69, 0x69, 0x69,
    0x6F, 0x6E, 0x6F, 0x6F, 0x6F, 0x6F, 0x6F, 0x2F, 0x6F, 0x75, 0x75, 0x75, 0x75, 0x79, 0x70, 0x79,
};

int clamp_to_int(uint64_t v) { return v > uint64_t(INT_MAX) ? INT_MAX : static_cast<int>(v); }

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

orvo_text_store::orvo_text_store() { std::memset(char_widths, 0, sizeof char_widths); }

void orvo_text_store::set_char_widths(const int widths[256]) {
    std::memcpy(char_widths, widths, sizeof char_widths);
}

// ---------------------------------------------------------------- appending

void orvo_text_store::AppendRawText(const char *text) {
    if (text)
        AppendRawText(text, std::strlen(text));
}

void orvo_text_store::AppendRawText(const char *text, size_t length) {
    if (!text)
        return;
    if (skip_leading_newlines) {
        while (length > 0 && *text == '\n') {
            text++;
            length--;
        }
        skip_leading_newlines = 0;
    }
    std::lock_guard<std::mutex> lock(mutex);
    uint64_t begin = arena_.size();
    raw_chunks_.push_back(pack_raw(begin, text_color));
    translate_into_arena(reinterpret_cast<const unsigned char *>(text), length);
    add_chunk_line_array(begin, arena_.size());
}

// Stores the text with high bytes made 7-bit and tabs expanded to the next
// multiple of eight columns; `column` carries over from one append to the
// next so that tabs line up across runs of different colours.
void orvo_text_store::translate_into_arena(const unsigned char *text, size_t length) {
    char out[4096];
    int n = 0;
    size_t i = 0;
    while (i < length) {
        if (n >= static_cast<int>(sizeof out) - 8) {
            arena_.append(out, n);
            n = 0;
        }
        // Printable ASCII, by far the most of it, is copied in stretches.
        size_t start = i;
        size_t limit = sizeof out - 8 - n;
        while (i < length && i - start < limit && text[i] >= 0x20 && text[i] < 0x7F)
            i++;
        std::memcpy(out + n, text + start, i - start);
        n += static_cast<int>(i - start);
        column += static_cast<int>(i - start);
        if (i == length || i - start == limit)
            continue;
        unsigned char c = text[i++];
        if (c >= 0x80) {
            out[n++] = static_cast<char>(high_byte_table[c - 0x80]);
            column++;
        } else if (c == '\t') {
            int target = (column / 8) * 8 + 8;
            while (column < target) {
                out[n++] = ' ';
                column++;
            }
        } else {
            out[n++] = static_cast<char>(c);
            column = (c == '\n' || c == '\r') ? 0 : column + 1;
        }
    }
    arena_.append(out, n);
}

void orvo_text_store::new_line(uint64_t start) { lines_.push_back(start << 1); }

void orvo_text_store::get_or_create_line(int index, uint64_t start) {
    if (index >= line_capacity)
        line_capacity += kLineArrayStep;
    if (index >= static_cast<int>(lines_.size()))
        new_line(start);
}

void orvo_text_store::advance_view() {
    if (!hold_view && !anchor_top)
        view_line = last_line;
}

uint64_t orvo_text_store::find_line_feed(uint64_t begin, uint64_t end) const {
    uint64_t found = end;
    uint64_t at = begin;
    arena_.for_each_piece(begin, end, [&](const char *p, int n) {
        if (found == end) {
            const void *hit = std::memchr(p, '\n', n);
            if (hit)
                found = at + (static_cast<const char *>(hit) - p);
        }
        at += n;
    });
    return found;
}

// Cuts one appended run at its line feeds; each stretch goes onto the line
// being filled, and each line feed closes that line with a newline mark.
void orvo_text_store::add_chunk_line_array(uint64_t begin, uint64_t end) {
    if (begin >= end)
        return;
    get_or_create_line(last_line, filled_);
    uint64_t p = begin;
    while (p < end) {
        uint64_t lf = find_line_feed(p, end);
        add_chunk_line(p, lf);
        if (lf == end)
            break;
        lines_[last_line] |= 1;
        last_line++;
        filled_ = lf + 1;
        get_or_create_line(last_line, filled_);
        current_width_ = 0;
        advance_view();
        p = lf + 1;
    }
}

void orvo_text_store::add_chunk_line(uint64_t begin, uint64_t end) {
    int64_t before = current_width_;
    int64_t width = range_width(begin, end);
    filled_ = end;
    current_width_ = before + width;
    if (wrap_enabled && before + width >= wrap_width)
        break_and_advance_line();
}

int64_t orvo_text_store::range_width(uint64_t begin, uint64_t end) const {
    int64_t sum = 0;
    arena_.for_each_piece(begin, end, [&](const char *p, int n) {
        for (int i = 0; i < n; i++)
            sum += char_widths[static_cast<unsigned char>(p[i])];
    });
    return sum;
}

int orvo_text_store::calc_chunk_size(const char *text) const {
    int sum = 0;
    for (; text && *text; text++)
        sum += char_widths[static_cast<unsigned char>(*text)];
    return sum;
}

// ---------------------------------------------------------------- wrapping

// Where the line [begin, end) must break, as a character count, or -1. The
// break goes after the last space or tab before the character that makes the
// line reach the wrap width (the space stays on the first line), else just
// before that character; a line whose first character is already too wide
// cannot be broken.
int64_t orvo_text_store::calc_break_position(uint64_t begin, uint64_t end) const {
    int64_t sum = 0;
    int64_t last_space = -1;
    for (uint64_t at = begin; at < end; at++) {
        unsigned char c = arena_.at(at);
        sum += char_widths[c];
        int64_t index = static_cast<int64_t>(at - begin);
        if (sum >= wrap_width) {
            if (index == 0)
                return -1;
            return last_space >= 0 ? last_space : index;
        }
        if (c == ' ' || c == '\t')
            last_space = index + 1;
    }
    return end > begin ? static_cast<int64_t>(end - begin) : -1;
}

void orvo_text_store::break_and_advance_line() {
    for (;;) {
        uint64_t begin = line_start(last_line);
        int64_t cut = calc_break_position(begin, filled_);
        if (cut < 0)
            return;
        uint64_t start = begin + static_cast<uint64_t>(cut);
        last_line++;
        advance_view();
        get_or_create_line(last_line, start);
        // The rest keeps the width it had less the part that was cut off:
        // measuring the rest again would make a long run without line feeds
        // in a narrow window cost the square of its length.
        current_width_ -= range_width(begin, start);
        if (current_width_ < wrap_width)
            return;
    }
}

void orvo_text_store::recalc_line_sizes() {
    clear_mouse_selection();
    std::lock_guard<std::mutex> lock(mutex);
    bool had_lines = !lines_.empty();
    last_line = 0;
    view_line = 0;
    lines_.clear();
    filled_ = 0;
    current_width_ = 0;
    if (had_lines)
        new_line(0);
    for (size_t k = 0; k < raw_chunks_.size(); k++) {
        uint64_t end = k + 1 < raw_chunks_.size() ? raw_start(raw_chunks_[k + 1]) : arena_.size();
        add_chunk_line_array(raw_start(raw_chunks_[k]), end);
    }
}

void orvo_text_store::Clear() {
    clear_mouse_selection();
    std::lock_guard<std::mutex> lock(mutex);
    last_line = 0;
    column = 0;
    view_line = 0;
    skip_leading_newlines = 1;
    lines_.clear();
    raw_chunks_.clear();
    arena_.clear();
    filled_ = 0;
    current_width_ = 0;
    new_line(0);
}

// ---------------------------------------------------------------- reading

uint64_t orvo_text_store::line_end(int line) const {
    if (line + 1 < static_cast<int>(lines_.size()))
        return line_start(line + 1) - (lines_[line] & 1);
    return filled_;
}

int orvo_text_store::line_length(int line) const {
    if (!line_exists(line))
        return 0;
    return clamp_to_int(line_end(line) - line_start(line));
}

int orvo_text_store::line_hard_newline(int line) const {
    return line_exists(line) ? static_cast<int>(lines_[line] & 1) : 0;
}

std::string orvo_text_store::line_text(int line) const {
    std::string out;
    if (line_exists(line))
        arena_.copy_out(line_start(line), line_end(line), out);
    return out;
}

size_t orvo_text_store::heap_bytes() const {
    return arena_.heap_bytes() + raw_chunks_.heap_bytes() + lines_.heap_bytes();
}

void orvo_text_store::get_character_pixel_sizes(int *width, int *height) const {
    int widest = char_widths[32] < 0 ? 0 : char_widths[32];
    for (int c = 33; c <= 126; c++)
        if (char_widths[c] > widest)
            widest = char_widths[c];
    if (width)
        *width = widest;
    if (height)
        *height = line_height;
}

// ---------------------------------------------------------------- view

int orvo_text_store::get_visible_line_count() const {
    if (line_height < 1)
        return 20;
    int n = window_height / line_height;
    return n < 1 ? 1 : n;
}

void orvo_text_store::get_scrollbar_data(int *position, int *range, int *thumb) const {
    int visible = get_visible_line_count();
    *thumb = visible;
    if (anchor_top) {
        *position = view_line;
        *range = last_line + visible + 1;
    } else {
        *position = view_line - visible;
        *range = last_line;
    }
}

void orvo_text_store::ShowPosition(int line) {
    int high = anchor_top ? last_line : last_line + get_visible_line_count();
    view_line = line < 0 ? 0 : (line > high ? high : line);
}

int orvo_text_store::set_scrollbar_position(int top) {
    int p = anchor_top ? top : top + get_visible_line_count();
    ShowPosition(p);
    return p;
}

// Maps a pixel position to (line, character offset). Positions above or
// below the text clamp to the first or last line; right of a line's end the
// offset is the line's length.
void orvo_text_store::translate_xy_to_line_and_offset(int x, int y, int *line,
                                                      int *offset) const {
    if (line_height <= 0)
        return;
    if (x < 0)
        x = 0;
    int l = anchor_top ? (view_line > 0 ? view_line : 0) + floor_div(y, line_height)
                       : view_line + floor_div(y - (window_height - line_height), line_height);
    l = l < 0 ? 0 : (l > last_line ? last_line : l);
    if (!line_exists(l)) {
        *line = last_line;
        *offset = 0;
        return;
    }
    int64_t sum = 0;
    int k = 0;
    bool found = false;
    for_each_chunk(l, [&](const char *p, int n, text_rgb) {
        for (int i = 0; i < n && !found; i++, k++) {
            sum += char_widths[static_cast<unsigned char>(p[i])];
            if (sum >= x)
                found = true;
        }
    });
    *line = l;
    *offset = found ? k - 1 : line_length(l);
}

// ---------------------------------------------------------------- selection

void orvo_text_store::clear_mouse_selection() {
    selection_active = 0;
    sel_start_line = sel_start_offset = sel_end_line = sel_end_offset = 0;
    anchor_line = anchor_offset = cursor_line = cursor_offset = 0;
}

void orvo_text_store::sync_selection() {
    bool anchor_first = anchor_line < cursor_line ||
                        (anchor_line == cursor_line && anchor_offset < cursor_offset);
    if (anchor_first) {
        sel_start_line = anchor_line;
        sel_start_offset = anchor_offset;
        sel_end_line = cursor_line;
        sel_end_offset = cursor_offset;
    } else {
        sel_start_line = cursor_line;
        sel_start_offset = cursor_offset;
        sel_end_line = anchor_line;
        sel_end_offset = anchor_offset;
    }
}

// The inclusive offsets of `line` that the selection covers; 0 when none.
int orvo_text_store::line_selection_range(int line, int *low, int *high) const {
    if (!selection_active || line < sel_start_line || line > sel_end_line)
        return 0;
    *low = line == sel_start_line ? sel_start_offset : 0;
    *high = line == sel_end_line ? sel_end_offset : INT_MAX - 1;
    return *low <= *high;
}

bool orvo_text_store::selection_text(std::string &out) const {
    out.clear();
    for (int line = sel_start_line; line <= sel_end_line; line++)
        if (!line_exists(line))
            return false;
    for (int line = sel_start_line; line <= sel_end_line; line++) {
        std::string text = line_text(line);
        size_t from = line == sel_start_line ? static_cast<size_t>(sel_start_offset) : 0;
        size_t to = line == sel_end_line ? static_cast<size_t>(sel_end_offset) + 1 : text.size();
        if (to > text.size())
            to = text.size();
        if (from < to)
            out.append(text, from, to - from);
        if (line != sel_end_line && line_hard_newline(line))
            out += '\n';
    }
    return true;
}
