#include "text/orvo_ansi_interpreter.h"

#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/ansi_palette.h"
#include "text/orvo_transcript.h"
#include "util/plain_text.h"

int line_hook_busy = 0;

namespace {
const text_rgb reverse_background = 0x404040;
// Larger parameters cannot name any code; keep them from overflowing.
const int param_limit = 0x7FFFFFF;
} // namespace

orvo_ansi_interpreter::orvo_ansi_interpreter(orvo_ansi_sink &sink)
    : palette(&ansi_palette), sink_(sink) {}

// ---------------------------------------------------------------- parsing

// Bytes shown as they are: tab and 0x1C..0x7E.
static bool is_shown_byte(unsigned char b) {
    return b == '\t' || (b >= 0x1C && b <= 0x7E);
}

// How many of the n bytes at p are shown as they are before the first one
// that is not; sixteen at a time where SSE2 is there, since coloured text
// comes as stretches of a few dozen letters between escapes.
static int shown_prefix(const unsigned char *p, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi8(0x1B), high = _mm_set1_epi8(0x7F), tab = _mm_set1_epi8('\t');
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // Signed bytes: 0x80..0xFF are negative and fail the first test.
        __m128i shown = _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, high)),
                                     _mm_cmpeq_epi8(v, tab));
        unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(shown)) & 0xFFFF;
        if (other)
            return i + __builtin_ctz(other);
    }
#endif
    while (i < n && is_shown_byte(p[i]))
        i++;
    return i;
}

// Shown bytes are collected and written out before an escape, at the end of
// the data and when the collection is full; for a window that takes one line
// a write also after every line feed, where the colour in force is applied
// again. A window that takes many lines gets one write per stretch between
// escapes: per line it then costs only what the window must do for a line,
// most of the work in text without colours. Applying the colour again at a
// line feed changes nothing unless it was left unapplied (resync_colors), so
// only then is a stretch cut there, for the next line to get the colour as
// it would line by line. The per-line hook runs for each line of a write
// once it is written.
void orvo_ansi_interpreter::display_socket_data(const char *data, int length) {
    if (!data)
        return;
    const bool many_lines = sink_.takes_many_lines();
    hears_lines_ = sink_.hears_lines();
    // Where the pieces written hold line feeds: line by line only at the
    // end; shown bytes written where they lie hold none.
    const line_feeds plain = many_lines ? lf_none : lf_last_only;
    char run[4096];
    const int limit = many_lines ? static_cast<int>(sizeof run) : 256;
    int n = 0;
    bool run_has_lines = false;
    auto flush = [&] {
        if (n > 0)
            write_text(run, static_cast<size_t>(n),
                       run_has_lines && many_lines ? lf_anywhere : plain);
        n = 0;
        run_has_lines = false;
    };
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
    int i = 0;
    while (i < length) {
        if (parse_state == after_escape) {
            i += parse_escape(bytes + i, length - i);
            continue;
        }
        int room = limit - n;
        int start = i;
        int stretch = shown_prefix(bytes + i, length - i < room ? length - i : room);
        i += stretch;
        if (n == 0 && stretch > 0) {
            // Nothing held back: a stretch that ends where a write ends is
            // written where it lies, in the same pieces as through `run`.
            if (i == length || stretch == limit) {
                write_text(data + start, static_cast<size_t>(stretch), plain);
                continue;
            }
            if (bytes[i] == 0x1B) {
                write_text(data + start, static_cast<size_t>(stretch), plain);
                i++;
                i += begin_escape(bytes + i, length - i);
                continue;
            }
            if (bytes[i] == '\n' && !many_lines) {
                i++;
                write_text(data + start, static_cast<size_t>(stretch) + 1, lf_last_only);
                process_ansi_color();
                continue;
            }
        }
        std::memcpy(run + n, data + start, static_cast<size_t>(stretch));
        n += stretch;
        if (n == limit) {
            flush();
            continue;
        }
        if (i == length)
            break;
        unsigned char b = bytes[i++];
        if (b == 0x1B) {
            flush();
            i += begin_escape(bytes + i, length - i);
        } else if (b >= 0x80) {
            run[n++] = '.';
        } else if (b == '\n') {
            run[n++] = '\n';
            run_has_lines = true;
            // A line feed that would begin a write is written alone, as
            // line by line: a new window drops the line feeds that begin
            // its first write, and line by line that is only this one.
            if (!many_lines || n == 1 || attributes != applied_attributes ||
                color_code != applied_color_code) {
                flush();
                process_ansi_color();
            }
        } // every other control byte is dropped
    }
    flush();
}

// Called after an ESC with the n bytes that follow it in this read. The
// short colour sequences that make up nearly all the escapes in MUD text
// ("\e[0m", "\e[1;32m") are taken whole when they lie complete in the read;
// anything else (other finals, private markers, sub-parameters, extended
// colours, a sequence cut by the end of the read, very long parameters)
// starts the byte-by-byte parser instead, which gives the same result.
// Returns how many of the n bytes it took.
int orvo_ansi_interpreter::begin_escape(const unsigned char *p, int n) {
    if (n >= 2 && p[0] == '[') {
        sgr_effect e;
        const unsigned char *q = p + 1, *end = p + (n < 32 ? n : 32);
        auto digit = [&] { return q < end && static_cast<unsigned>(*q - '0') < 10u; };
        for (;;) {
            // A parameter of up to two digits; a longer one ends the quick
            // reading below, as does anything unusual.
            int value = 0;
            if (digit()) {
                value = *q++ - '0';
                if (digit())
                    value = value * 16 + (*q++ - '0');
            }
            if (q == end || (*q != ';' && *q != 'm') || value == sgr_extended_foreground ||
                value == sgr_extended_background || value == sgr_extended_underline)
                break;
            e.add(value);
            if (*q++ == 'm') {
                apply_sgr(e);
                return static_cast<int>(q - p);
            }
        }
    }
    start_escape();
    return 0;
}

void orvo_ansi_interpreter::start_escape() {
    parse_state = after_escape;
    sequence_state = escape_start;
    param_value = 0;
    sequence_effect_ = sgr_effect();
    extended_skip_ = 0;
    param_has_sub_ = false;
    private_sequence_ = false;
}

// After '[' every byte 0x30..0x3F belongs to the parameters: digits, ';'
// between parameters, ':' before sub-parameters, and the markers "<=>?" of
// private sequences. Any other byte is the final byte and is consumed.
// Returns how many of the n bytes at p it took: up to the end of the
// sequence, or all of them when the sequence goes on in the next read.
int orvo_ansi_interpreter::parse_escape(const unsigned char *p, int n) {
    int i = 0;
    if (sequence_state == escape_start) {
        unsigned char b = p[i++];
        if (b != '[') {
            parse_state = plain_text;
            process_ansi_code(static_cast<char>(b));
            return i;
        }
        sequence_state = csi_parameters;
    }
    while (i < n) {
        unsigned char b = p[i++];
        if (b >= '0' && b <= '9') {
            param_value =
                param_value > param_limit ? param_limit + 1 : param_value * 16 + (b - '0');
        } else if (b == ';') {
            end_parameter();
        } else if (b == ':') {
            param_has_sub_ = true;
        } else if (b >= '<' && b <= '?') {
            private_sequence_ = true;
        } else {
            parse_state = plain_text;
            end_parameter();
            end_sequence(static_cast<char>(b));
            break;
        }
    }
    return i;
}

void orvo_ansi_interpreter::end_parameter() {
    int code = param_value;
    bool has_sub = param_has_sub_;
    param_value = 0;
    param_has_sub_ = false;
    if (extended_skip_ == extended_mode) {
        // "5;n" has one component after the mode, "2;r;g;b" three; a mode
        // we do not know ends the extended colour here.
        extended_skip_ = code == 5 ? 1 : (code == 2 ? 3 : 0);
    } else if (extended_skip_ > 0) {
        extended_skip_--;
    } else if (has_sub) {
        return; // "38:5:209" and the like: no code we show comes in that form
    } else if (code == sgr_extended_foreground || code == sgr_extended_background ||
               code == sgr_extended_underline) {
        extended_skip_ = extended_mode;
    } else {
        sequence_effect_.add(code);
    }
}

void orvo_ansi_interpreter::end_sequence(char final_byte) {
    if (final_byte == 'm' && !private_sequence_)
        apply_sgr(sequence_effect_);
}

// ---------------------------------------------------------------- escapes

void orvo_ansi_interpreter::process_ansi_code(char final_byte) {
    if (final_byte != 'c')
        return;
    reset_colors();
    int lines = 2 * sink_.visible_line_count();
    for (int i = 0; i <= lines; i++)
        write("\n", 1);
}

// The meaning of one parameter. Codes not listed (among them 30, the
// backgrounds 40..47, 39, 49, the bright colours 90..97 and 100..107) change
// nothing.
void orvo_ansi_interpreter::sgr_effect::add(int code) {
    switch (code) {
    case sgr_reset:
        attributes = ansi_attr_none;
        color_code = ansi_code_default;
        break;
    case sgr_bright:
        attributes = ansi_attr_bright;
        break;
    case sgr_dim:
        attributes = ansi_attr_dim;
        break;
    case sgr_blink:
        attributes = ansi_attr_blink;
        break;
    case sgr_reverse:
        attributes = ansi_attr_reverse;
        break;
    case sgr_normal_intensity:
        attributes = ansi_attr_none;
        break;
    default:
        if (code >= ansi_code_red && code <= ansi_code_white)
            color_code = code;
        break;
    }
}

void orvo_ansi_interpreter::process_ansi_code(int code, char final_byte) {
    if (final_byte != 'm')
        return;
    sgr_effect e;
    e.add(code);
    apply_sgr(e);
}

void orvo_ansi_interpreter::apply_sgr(const sgr_effect &e) {
    if (e.attributes >= 0)
        attributes = e.attributes;
    if (e.color_code >= 0)
        color_code = e.color_code;
    process_ansi_color();
}

void orvo_ansi_interpreter::process_ansi_color() {
    if (attributes == applied_attributes && color_code == applied_color_code)
        return; // most escapes repeat the colour in force ("\e[0m" after "\e[0m")
    if (ansi_palette_row(color_code) < 0)
        return;
    text_rgb rgb = ansi_palette_color(*palette, color_code, attributes);
    int attrs = attributes;
    if (highlight_rgb_ >= 0) {
        rgb = static_cast<text_rgb>(highlight_rgb_);
        attrs = ansi_attr_none;
    }
    rerender_save_color({rgb, attrs, highlight_rgb_ >= 0 ? ansi_code_default : color_code});
    if (!updates_suspended)
        apply_color(rgb, attrs);
    applied_attributes = attributes;
    applied_color_code = color_code;
}

void orvo_ansi_interpreter::apply_color(text_rgb rgb, int attrs) {
    sink_.set_color_direct(rgb, attrs == ansi_attr_reverse ? reverse_background : 0);
}

void orvo_ansi_interpreter::set_highlight(int rgb) {
    highlight_rgb_ = rgb < 0 ? -1 : rgb & 0xFFFFFF;
    applied_attributes = -1;
    process_ansi_color();
}

void orvo_ansi_interpreter::set_color(int attribute_code, int color) {
    process_ansi_code(attribute_code, 'm');
    process_ansi_code(color, 'm');
}

void orvo_ansi_interpreter::reset_colors() {
    attributes = ansi_attr_none;
    color_code = ansi_code_yellow;
    process_ansi_color();
    color_code = ansi_code_white;
    process_ansi_color();
}

void orvo_ansi_interpreter::resync_colors() {
    applied_attributes = -1;
    process_ansi_color();
}

// ---------------------------------------------------------------- writing

void orvo_ansi_interpreter::write(const char *text) {
    if (text)
        write(text, std::strlen(text));
}

void orvo_ansi_interpreter::write(const char *text, size_t length) {
    hears_lines_ = sink_.hears_lines();
    write_text(text, length, lf_anywhere);
}

void orvo_ansi_interpreter::write_text(const char *text, size_t length, line_feeds where) {
    if (!text)
        return;
    if (__builtin_expect(line_left_open_, 0) && length > 0) {
        line_left_open_ = false;
        if (text[0] != '\n' && text[0] != '\r')
            write_text("\n", 1, lf_last_only);
    }
    rerender_save_string(text, length);
    if (transcript)
        transcript->append(text, length);
    if (!line_hook_busy) {
        line_hook_busy = 1;
        if (!hears_lines_)
            keep_partial_line(text, length, where);
        else if (where != lf_anywhere)
            feed_trigger_piece(text, length);
        else
            feed_trigger_line(text, length);
        line_hook_busy = 0;
    }
}

// For a window without a per-line hook only the line still open matters
// (whether one is pending, and what force_trigger_line hands on): the text
// after the last line feed, or all of it added to the line when it has none.
void orvo_ansi_interpreter::keep_partial_line(const char *text, size_t length, line_feeds where) {
    const void *lf = where == lf_anywhere                     ? memrchr(text, '\n', length)
                     : length > 0 && text[length - 1] == '\n' ? text + length - 1
                                                              : nullptr;
    if (lf) {
        trigger_line.clear();
        size_t done = static_cast<size_t>(static_cast<const char *>(lf) - text) + 1;
        text += done;
        length -= done;
    }
    size_t room = static_cast<size_t>(trigger_line.capacity - 1 - trigger_line.length);
    size_t take = length < room ? length : room; // at most 7999 characters, as for the hook
    std::memcpy(trigger_line.text + trigger_line.length, text, take);
    trigger_line.length += static_cast<int>(take);
    trigger_line.text[trigger_line.length] = 0;
}

// As feed_trigger_line, for text with no line feed but perhaps its last byte.
void orvo_ansi_interpreter::feed_trigger_piece(const char *text, size_t length) {
    bool line_feed = length > 0 && text[length - 1] == '\n';
    size_t n = length - line_feed;
    size_t room = static_cast<size_t>(trigger_line.capacity - 1 - trigger_line.length);
    size_t take = n < room ? n : room; // the hook sees at most 7999 characters
    std::memcpy(trigger_line.text + trigger_line.length, text, take);
    trigger_line.length += static_cast<int>(take);
    trigger_line.text[trigger_line.length] = 0;
    if (line_feed) {
        sink_.single_line_trigger(trigger_line);
        trigger_line.clear();
    }
}

void orvo_ansi_interpreter::feed_trigger_line(const char *text, size_t length) {
    while (length > 0) {
        const char *lf = static_cast<const char *>(std::memchr(text, '\n', length));
        size_t n = lf ? static_cast<size_t>(lf - text) : length;
        size_t room = static_cast<size_t>(trigger_line.capacity - 1 - trigger_line.length);
        size_t take = n < room ? n : room; // the hook sees at most 7999 characters
        std::memcpy(trigger_line.text + trigger_line.length, text, take);
        trigger_line.length += static_cast<int>(take);
        trigger_line.text[trigger_line.length] = 0;
        if (!lf)
            return;
        sink_.single_line_trigger(trigger_line);
        trigger_line.clear();
        text = lf + 1;
        length -= n + 1;
    }
}

void orvo_ansi_interpreter::force_trigger_line() {
    line_hook_busy = 1;
    sink_.single_line_trigger(trigger_line);
    trigger_line.clear();
    line_hook_busy = 0;
}

// ---------------------------------------------------------------- render list

void orvo_ansi_interpreter::rerender_save_color(const orvo_render_color &c) {
    pending_color_ = c;
    if (render_list_.run_empty())
        run_color_ = c;
}

// Records the text and, unless updates are suspended, shows it. The window's
// store usually keeps the very same bytes, and then the render list only
// notes where.
void orvo_ansi_interpreter::rerender_save_string(const char *text, size_t length) {
    if (length > 0 && (pending_color_.attributes != run_color_.attributes ||
                       pending_color_.rgb != run_color_.rgb))
        rerender_flush();
    if (updates_suspended)
        render_list_.append_run(text, length);
    else
        render_list_.append_run_through(text, length, run_color_,
                                        [&] { sink_.write_direct(text, length); });
}

void orvo_ansi_interpreter::rerender_flush() {
    if (render_list_.run_empty())
        return;
    render_list_.close_run(run_color_);
    run_color_ = pending_color_;
}

void orvo_ansi_interpreter::clear_scrollback() {
    line_left_open_ = false;
    rerender_flush();
    render_list_.clear();
    if (!updates_suspended)
        sink_.clear_text();
    run_color_ = orvo_render_color();
    pending_color_ = orvo_render_color();
    reset_colors();
}

int orvo_ansi_interpreter::resume_updates() {
    if (!updates_suspended)
        return 0;
    updates_suspended = 0;
    rerender();
    return 1;
}

// Rebuilds the text window from the render list. Afterwards the colour in
// force is applied again: the window was last given the colour of the final
// node, which is not the current one when the colour changed after the last
// text.
void orvo_ansi_interpreter::rerender() {
    rerender_flush();
    // The window's text is about to be rebuilt: take the list's text out of
    // it, then record it again as it is written, so that afterwards the
    // list shares the new text with the store as before.
    orvo_render_list old;
    old.swap(render_list_);
    sink_.clear_text();
    std::string plain;
    old.for_each_node([&](const std::string &text, const orvo_render_color &c) {
        apply_color(c.rgb, c.attributes);
        plain.clear();
        utf8_string_print(text.data(), text.size(), plain);
        auto show = [&] { sink_.write_direct(plain.data(), plain.size()); };
        if (plain == text) {
            render_list_.append_run_through(plain.data(), plain.size(), c, show);
        } else {
            show();
            render_list_.append_run(text.data(), text.size());
        }
        render_list_.close_run(c);
    });
    old.clear();
    if (!updates_suspended && applied_attributes >= 0)
        apply_color(pending_color_.rgb, pending_color_.attributes);
    sink_.rerender_done();
}
