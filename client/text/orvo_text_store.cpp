#include "text/orvo_text_store.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/orvo_render_list.h"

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

// The number of bytes 32..126 among the n at p: the width of a stretch in a
// fixed-width font, counted sixteen bytes at a time where SSE2 is there.
size_t count_printable(const char *p, size_t n) {
    size_t count = 0;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi8(31), high = _mm_set1_epi8(127), zero = _mm_setzero_si128();
    while (n - i >= 16) {
        // Up to 255 rounds fit the bytes of the per-lane tally.
        __m128i tally = zero;
        size_t rounds = (n - i) / 16 < 255 ? (n - i) / 16 : 255;
        for (size_t r = 0; r < rounds; r++, i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            // Signed bytes: 0x80..0xFF are negative and fail the first test.
            __m128i in = _mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, high));
            tally = _mm_sub_epi8(tally, in);
        }
        __m128i sums = _mm_sad_epu8(tally, zero);
        count += static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; i++)
        count += static_cast<unsigned char>(p[i] - 32) < 95;
    return count;
}

// How many of the n bytes at p are 32..126 before the first that is not.
size_t printable_prefix(const unsigned char *p, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi8(31), high = _mm_set1_epi8(127);
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i in = _mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, high));
        unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(in)) & 0xFFFF;
        if (other)
            return i + static_cast<size_t>(__builtin_ctz(other));
    }
#endif
    while (i < n && p[i] >= 0x20 && p[i] < 0x7F)
        i++;
    return i;
}

// Whether a word holds a byte outside 32..126 (exact for any bytes: the
// word tests for a byte below 0x20 and for one above 0x7E).
bool word_has_unprintable(uint64_t x) {
    const uint64_t ones = ~uint64_t(0) / 255, highs = ones * 0x80;
    return (((x - ones * 0x20) & ~x) | ((x + ones * (127 - 0x7E)) | x)) & highs;
}

// Whether all n bytes at p are 32..126. Appends between escapes are mostly
// a few words long, too short for the sixteen-byte loop of printable_prefix:
// the bytes are read as two words that may overlap.
bool all_printable(const unsigned char *p, size_t n) {
    if (n >= 16)
        return printable_prefix(p, n) == n;
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
        return !word_has_unprintable(a) && !word_has_unprintable(b);
    }
    for (size_t i = 0; i < n; i++)
        if (p[i] < 0x20 || p[i] >= 0x7F)
            return false;
    return true;
}

// Whether the n bytes at p are all 32..126 or line feeds.
bool printable_lines(const unsigned char *p, size_t n) {
    for (;;) {
        size_t i = printable_prefix(p, n);
        if (i == n)
            return true;
        if (p[i] != '\n')
            return false;
        p += i + 1;
        n -= i + 1;
    }
}

int clamp_to_int(uint64_t v) {
    return v > uint64_t(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

thread_local text_share_offer *text_share_offer::current = nullptr;

orvo_text_store::orvo_text_store() {
    std::memset(char_widths, 0, sizeof char_widths);
}

orvo_text_store::~orvo_text_store() {
    release_sharer();
}

// The render list that reads text from here copies its part before it goes.
void orvo_text_store::release_sharer() {
    if (orvo_render_list *list = sharer_) {
        sharer_ = nullptr;
        list->store_forgets(*this);
    }
}

void orvo_text_store::set_char_widths(const int widths[256]) {
    std::memcpy(char_widths, widths, sizeof char_widths);
    uniform_width_ = widths[32];
    for (int c = 0; c < 256; c++)
        if (widths[c] != (c >= 32 && c <= 126 ? widths[32] : 0))
            uniform_width_ = -1;
}

// ---------------------------------------------------------------- appending

void orvo_text_store::AppendRawText(const char *text) {
    if (text)
        AppendRawText(text, std::strlen(text));
}

void orvo_text_store::AppendRawText(const char *text, size_t length) {
    if (!text)
        return;
    const char *given = text;
    if (skip_leading_newlines) {
        while (length > 0 && *text == '\n') {
            text++;
            length--;
        }
        skip_leading_newlines = 0;
    }
    // No lock: appends, like painting, run only on the user-interface
    // thread, and a lock per append was a measurable part of the intake of
    // coloured text (one append per colour change). `mutex` still guards
    // the operations that rebuild or empty the whole store.
    uint64_t begin = arena_.size();
    appends_++;
    // The render list offering these very bytes takes them from here if
    // they are stored unchanged, with its colour kept in the runs.
    text_share_offer *offer = text_share_offer::current;
    if (offer && (offer->store || offer->text != given || offer->length != length ||
                  text != given || (offer->color & 0xFFFFFF) != text_color))
        offer = nullptr;
    uint32_t color = offer ? offer->color : text_color;
    bool changed = false;
    if (!append_printable(text, length, color)) {
        changed = translate_into_arena(reinterpret_cast<const unsigned char *>(text), length);
        colors_.append(changed ? text_color : color, arena_.size() - begin);
        add_chunk_line_array(begin, arena_.size());
    }
    if (offer && !changed) {
        offer->store = this;
        offer->begin = begin;
    }
}

// The usual append, printable characters and line feeds that fit the
// arena's last page, in one pass: the scan that proves nothing needs
// translating also gives each line's width and where it ends. False
// (nothing done) for anything else.
bool orvo_text_store::append_printable(const char *text, size_t length, uint32_t color) {
    if (length == 0)
        return false;
    size_t room;
    char *out = arena_.tail_room(&room);
    if (room < length)
        return false;
    bool line_feed = text[length - 1] == '\n';
    size_t k = length - line_feed;
    // A single line (the pieces between escapes) is checked whole; a
    // stretch of several lines a line at a time.
    const char *lf = nullptr;
    if (!all_printable(reinterpret_cast<const unsigned char *>(text), k)) {
        if (!printable_lines(reinterpret_cast<const unsigned char *>(text), k))
            return false;
        lf = static_cast<const char *>(std::memchr(text, '\n', k));
    }
    uint64_t begin = arena_.size();
    std::memcpy(out, text, length);
    arena_.commit(length);
    colors_.append(color, length);
    if (static_cast<size_t>(last_line) >= lines_.size()) // only before the first line
        get_or_create_line(last_line, filled_);
    if (!lf) {
        // The usual piece: one line, or part of one.
        column = line_feed ? 0 : column + static_cast<int>(k);
        int64_t width = uniform_width_ >= 0 ? static_cast<int64_t>(k) * uniform_width_
                                            : range_width(begin, begin + k);
        add_chunk_line(begin + k, width);
        if (line_feed)
            end_line(begin + k);
        return true;
    }
    uint64_t at = begin;
    while (lf) {
        size_t n = static_cast<size_t>(lf - text);
        add_printable_line(at, n);
        end_line(at + n);
        at += n + 1;
        text = lf + 1;
        k -= n + 1;
        lf = static_cast<const char *>(std::memchr(text, '\n', k));
        column = 0;
    }
    column = line_feed ? 0 : column + static_cast<int>(k);
    add_printable_line(at, k);
    if (line_feed)
        end_line(at + k);
    return true;
}

// The k printable characters at `begin` join the line being filled.
void orvo_text_store::add_printable_line(uint64_t begin, size_t k) {
    int64_t width = uniform_width_ >= 0 ? static_cast<int64_t>(k) * uniform_width_
                                        : range_width(begin, begin + k);
    add_chunk_line(begin + k, width);
}

// Stores the text with high bytes made 7-bit and tabs expanded to the next
// multiple of eight columns; `column` carries over from one append to the
// next so that tabs line up across runs of different colours. Writes
// straight into the arena's last page. True when a byte was stored other
// than as it came.
bool orvo_text_store::translate_into_arena(const unsigned char *text, size_t length) {
    bool changed = false;
    size_t i = 0;
    while (i < length) {
        size_t room;
        char *out = arena_.tail_room(&room);
        size_t n = 0;
        // A tab takes at most 8 bytes; a page with less room left is
        // filled with the plain bytes that fit.
        while (i < length && n < room) {
            // Printable ASCII, by far the most of it, is copied in stretches.
            size_t start = i;
            size_t limit = i + (room - n) < length ? i + (room - n) : length;
            i += printable_prefix(text + i, limit - i);
            std::memcpy(out + n, text + start, i - start);
            n += i - start;
            column += static_cast<int>(i - start);
            if (i == length || n == room)
                break;
            unsigned char c = text[i];
            if (c == '\t') {
                int target = (column / 8) * 8 + 8;
                if (room - n < static_cast<size_t>(target - column))
                    break; // the next page takes the whole tab
                while (column < target) {
                    out[n++] = ' ';
                    column++;
                }
                changed = true;
            } else if (c >= 0x80) {
                out[n++] = static_cast<char>(high_byte_table[c - 0x80]);
                column++;
                changed = true;
            } else {
                out[n++] = static_cast<char>(c);
                column = (c == '\n' || c == '\r') ? 0 : column + 1;
            }
            i++;
        }
        arena_.commit(n);
        if (n == 0 && i < length) {
            // Only a tab that did not fit: fill the page's last bytes with
            // its first spaces so the next round starts on a fresh page.
            int target = (column / 8) * 8 + 8;
            size_t spaces = room < static_cast<size_t>(target - column) ? room : target - column;
            std::memset(out, ' ', spaces);
            arena_.commit(spaces);
            column += static_cast<int>(spaces);
            if (column >= target)
                i++;
            changed = true;
        }
    }
    return changed;
}

void orvo_text_store::new_line(uint64_t start) {
    lines_.push_back(start << 1);
}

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
    return arena_.find(begin, end, '\n');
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
        add_chunk_line(lf, range_width(p, lf));
        if (lf == end)
            break;
        end_line(lf);
        p = lf + 1;
    }
}

// The line feed at `lf` closes the line being filled with a newline mark.
void orvo_text_store::end_line(uint64_t lf) {
    lines_[last_line] |= 1;
    last_line++;
    filled_ = lf + 1;
    get_or_create_line(last_line, filled_);
    current_width_ = 0;
    advance_view();
}

// The text up to `end`, `width` pixels wide and without a line feed, joins
// the line being filled.
void orvo_text_store::add_chunk_line(uint64_t end, int64_t width) {
    int64_t before = current_width_;
    filled_ = end;
    current_width_ = before + width;
    if (wrap_enabled && before + width >= wrap_width)
        break_and_advance_line();
}

int64_t orvo_text_store::range_width(uint64_t begin, uint64_t end) const {
    int64_t sum = 0;
    if (uniform_width_ >= 0) {
        // A fixed-width font: count the printable bytes, which the compiler
        // does many at a time.
        arena_.for_each_piece(begin, end, [&](const char *p, int n) {
            sum += static_cast<int64_t>(count_printable(p, static_cast<size_t>(n)));
        });
        return sum * uniform_width_;
    }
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
    if (uniform_width_ > 0 && wrap_width > uniform_width_) {
        // A fixed-width font: when the characters up to the one that
        // reaches the width are all printable, that one is character
        // `reach`, and the break is after the last space before it. (The
        // store holds no tabs: they were made spaces.)
        uint64_t reach =
            static_cast<uint64_t>((wrap_width + uniform_width_ - 1) / uniform_width_ - 1);
        const char *line = nullptr;
        arena_.for_each_piece_until(begin, end, [&](const char *p, int n) {
            if (static_cast<uint64_t>(n) > reach)
                line = p;
            return true;
        });
        if (line && count_printable(line, reach + 1) == reach + 1) {
            const void *space = memrchr(line, ' ', reach);
            return space ? static_cast<const char *>(space) - line + 1
                         : static_cast<int64_t>(reach);
        }
    }
    int64_t sum = 0;
    int64_t last_space = -1;
    int64_t index = 0;
    int64_t result = end > begin ? static_cast<int64_t>(end - begin) : -1;
    bool found = false;
    arena_.for_each_piece_until(begin, end, [&](const char *p, int n) {
        for (int i = 0; i < n && !found; i++, index++) {
            unsigned char c = static_cast<unsigned char>(p[i]);
            sum += char_widths[c];
            if (sum >= wrap_width) {
                found = true;
                result = index == 0 ? -1 : (last_space >= 0 ? last_space : index);
            } else if (c == ' ' || c == '\t') {
                last_space = index + 1;
            }
        }
        return found;
    });
    return result;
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
    // Where the appends began does not change the wrapping, so the whole
    // text is laid out in one pass.
    add_chunk_line_array(0, arena_.size());
}

void orvo_text_store::Clear() {
    clear_mouse_selection();
    release_sharer();
    std::lock_guard<std::mutex> lock(mutex);
    last_line = 0;
    column = 0;
    view_line = 0;
    skip_leading_newlines = 1;
    appends_ = 0;
    lines_.clear();
    colors_.clear();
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
    return arena_.heap_bytes() + colors_.heap_bytes() + lines_.heap_bytes();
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
void orvo_text_store::translate_xy_to_line_and_offset(int x, int y, int *line, int *offset) const {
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
    bool anchor_first =
        anchor_line < cursor_line || (anchor_line == cursor_line && anchor_offset < cursor_offset);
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
