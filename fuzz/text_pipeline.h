// The display-free text pipeline driven by arbitrary bytes, shared by the
// libFuzzer target and the replay test. run_text_pipeline returns an empty
// string when every check held, else a description of the first broken one.
//
// Input: 8 header bytes, then the stream.
//   0 chunk size   1 character widths   2, 3 the two wrap widths
//   4..7 seeds for the selection, link and mouse positions
// Tags with one-letter names stand for what the tag dispatch does to a
// display: c clear, s suspend, r resume, R re-render, t force the line hook,
// k set a colour, w write plain text, f colour flash, u find links.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "net/orvo_stream_parser.h"
#include "text/color_flash.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_text_store.h"
#include "text/url_extractor.h"

namespace text_pipeline {

inline bool is_7bit(const std::string &s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

inline bool is_plain(const std::string &s) {
    for (unsigned char c : s)
        if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126)))
            return false;
    return true;
}

// Lines are compared as one string that holds each line behind its length,
// which costs no allocation per line.
inline size_t open_line(std::string &out) {
    out.append(sizeof(uint32_t), '\0');
    return out.size();
}

inline void close_line(std::string &out, size_t start) {
    uint32_t length = static_cast<uint32_t>(out.size() - start);
    std::memcpy(&out[start - sizeof length], &length, sizeof length);
}

// One entry per line: its pieces as "text" + colour, merged where the colour
// does not change, and a final '$' when the line ended in a newline.
inline std::string lines_of(const orvo_text_store &store) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (int line = 0; line <= store.last_line; line++) {
        size_t start = open_line(out);
        text_rgb last = 0xFFFFFFFF;
        store.for_each_chunk(line, [&](const char *p, int n, text_rgb rgb) {
            if (rgb != last) {
                out += '\x01';
                for (int shift = 20; shift >= 0; shift -= 4)
                    out += hex[(rgb >> shift) & 0xF];
                last = rgb;
            }
            out.append(p, n);
        });
        if (store.line_hard_newline(line))
            out += '$';
        close_line(out, start);
    }
    return out;
}

// The text of each line, with '$' for a newline, leaving out the blank lines
// at the start that only the first append of a cleared store drops.
inline std::string line_texts(const orvo_text_store &store) {
    std::string out;
    bool leading = true;
    for (int line = 0; line <= store.last_line; line++) {
        bool newline = store.line_hard_newline(line);
        std::string text = store.line_text(line);
        if (leading && newline && text.empty())
            continue;
        leading = false;
        size_t start = open_line(out);
        out += text;
        if (newline)
            out += '$';
        close_line(out, start);
    }
    return out;
}

inline std::string joined_text(const orvo_text_store &store) {
    std::string out;
    for (int line = 0; line <= store.last_line; line++) {
        out += store.line_text(line);
        if (store.line_hard_newline(line))
            out += '\n';
    }
    return out;
}

using checker = fuzz_checker;

// Every line exists, holds 7-bit text without line feeds, is as long as its
// pieces, and a line that was broken by wrapping is narrower than the width.
inline void check_store(const orvo_text_store &store, checker &c, const char *name) {
    if (store.last_line == 0 && !store.line_exists(0))
        return; // nothing appended yet
    for (int line = 0; line <= store.last_line; line++) {
        if (!store.line_exists(line))
            return c.fail(std::string(name) + ": line missing");
        std::string text = store.line_text(line);
        if (!is_7bit(text) || text.find('\n') != std::string::npos)
            return c.fail(std::string(name) + ": line holds a high byte or a line feed");
        if (static_cast<int>(text.size()) != store.line_length(line))
            return c.fail(std::string(name) + ": line length disagrees with its text");
        int64_t pieces = 0;
        store.for_each_chunk(line, [&](const char *, int n, text_rgb) { pieces += n; });
        if (pieces != store.line_length(line))
            return c.fail(std::string(name) + ": pieces do not add up to the line");
        if (line < store.last_line && !store.line_hard_newline(line) && store.wrap_enabled) {
            int64_t width = 0;
            for (unsigned char ch : text)
                width += store.char_widths[ch];
            if (width >= store.wrap_width)
                return c.fail(std::string(name) + ": wrapped line reaches the wrap width");
        }
    }
}

// Selection text against the selected pieces the painter would draw.
inline void check_selection(orvo_text_store &store, const uint8_t *seed, checker &c) {
    int lines = store.last_line + 2;
    store.anchor_line = seed[0] % lines;
    store.cursor_line = seed[1] % lines;
    store.anchor_offset = seed[2] % (store.line_length(store.anchor_line) + 3);
    store.cursor_offset = seed[3] % (store.line_length(store.cursor_line) + 3);
    store.selection_active = 1;
    store.sync_selection();
    std::string text;
    if (store.selection_text(text)) {
        std::string painted;
        for (int line = store.sel_start_line; line <= store.sel_end_line; line++) {
            int64_t total = 0;
            store.for_each_render_piece(line, [&](const char *p, int n, text_rgb, bool selected) {
                total += n;
                if (selected)
                    painted.append(p, n);
            });
            if (total != store.line_length(line))
                c.fail("render pieces do not add up to the line");
        }
        std::string flat;
        for (char ch : text)
            if (ch != '\n')
                flat += ch;
        if (flat != painted)
            c.fail("selection text differs from the selected pieces");
    } else if (store.line_exists(store.sel_start_line) && store.line_exists(store.sel_end_line)) {
        c.fail("selection of existing lines refused");
    }
    store.clear_mouse_selection();
}

inline void check_mouse(orvo_text_store &store, const uint8_t *seed, checker &c) {
    store.line_height = 1 + seed[0] % 24;
    store.window_height = seed[1] * 4;
    store.anchor_top = seed[2] & 1;
    store.set_scrollbar_position(static_cast<int8_t>(seed[3]) * 3);
    int position, range, thumb;
    store.get_scrollbar_data(&position, &range, &thumb);
    int line = -1, offset = -1;
    store.translate_xy_to_line_and_offset(static_cast<int8_t>(seed[2]) * 5,
                                          static_cast<int8_t>(seed[1]) * 7, &line, &offset);
    if (line < 0 || line > store.last_line || offset < 0 || offset > store.line_length(line))
        c.fail("mouse position outside the text");
}

// A link found around `pos` lies in the word that holds `pos` (trimming may
// leave `pos` itself outside it) and is copied from the text unchanged.
inline void check_url(const std::string &text, int pos, checker &c) {
    Buffer out;
    out.append("x");
    int start = -1, end = -1;
    if (!extract_url(out, text.c_str(), pos, &start, &end))
        return;
    int length = static_cast<int>(std::strlen(text.c_str()));
    if (start < 0 || start > end || end >= length)
        return c.fail("link outside the text");
    for (int i = std::min(start, pos); i <= std::max(end, pos); i++)
        if (!is_allowed_url_char(text[i]))
            return c.fail("link reaches beyond the clicked word");
    std::string want = text.substr(start, end - start + 1);
    if (want.size() > Buffer::kCapacity - 2)
        want.resize(Buffer::kCapacity - 2);
    if (std::string(out.text + 1) != want)
        return c.fail("link text differs from the text it was found in");
}

inline std::string log_of(orvo_ansi_interpreter &interp, bool html) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *f = open_memstream(&buffer, &length);
    if (!f)
        return std::string();
    if (html)
        interp.render_html_to_file(f, 0);
    else
        interp.render_text_to_file(f);
    std::fclose(f);
    std::string out(buffer, length);
    std::free(buffer);
    return out;
}

// Both stores see every write, so one is wrapped incrementally at each width.
class tee_sink : public orvo_ansi_sink {
  public:
    tee_sink(orvo_text_store &a, orvo_text_store &b, checker &c) : a_(a), b_(b), c_(c) {}
    void set_color_direct(text_rgb fg, text_rgb) override {
        if (fg > 0xFFFFFF)
            c_.fail("colour out of range");
        a_.SetTextColor(fg);
        b_.SetTextColor(fg);
    }
    void write_direct(const char *text, size_t length) override {
        a_.AppendRawText(text, length);
        b_.AppendRawText(text, length);
    }
    void clear_text() override {
        a_.Clear();
        b_.Clear();
    }
    int visible_line_count() override { return a_.get_visible_line_count(); }
    void single_line_trigger(Buffer &line) override {
        if (line.length < 0 || line.length >= Buffer::kCapacity || line.text[line.length] != 0)
            c_.fail("line hook got a broken buffer");
    }

  private:
    orvo_text_store &a_, &b_;
    checker &c_;
};

class pipeline : public stream_parser_sink {
  public:
    pipeline(const uint8_t *header, checker &c)
        : header_(header), c_(c), sink_(a_, b_, c), interp_(sink_) {
        int widths[256];
        int w = header[1] & 0x0F;
        for (int ch = 0; ch < 256; ch++) {
            widths[ch] = ch >= 32 && ch <= 126 ? w : 0;
            if (header[1] & 0x80)
                widths[ch] = (ch * header[1]) % 13;
        }
        a_.set_char_widths(widths);
        b_.set_char_widths(widths);
        a_.set_wrap_width(header[2] * 2);
        b_.set_wrap_width(header[3] * 2);
    }

    void display_socket_data(const char *run, int len) override {
        interp_.display_socket_data(run, len);
    }
    void process_tagged_data(const char *name, const char *args, int len) override;
    void ring_bell() override {}
    void enable_local_echo() override {}
    void disable_local_echo() override {}

    void finish();

  private:
    void step_flashes(int ticks);

    const uint8_t *header_;
    checker &c_;
    orvo_text_store a_, b_;
    tee_sink sink_;
    orvo_ansi_interpreter interp_;
    color_flash_list flashes_;
    long flash_budget_ = 20000;
    bool wrote_plain_ = false;
};

inline void pipeline::step_flashes(int ticks) {
    for (int i = 0; i < ticks && flash_budget_ > 0; i++, flash_budget_--)
        if (flashes_.calc_colorflash_color(0x123456) > 0xFFFFFF)
            c_.fail("flash colour out of range");
}

inline void pipeline::process_tagged_data(const char *name, const char *args, int len) {
    if (std::strlen(name) != 1)
        return;
    switch (name[0]) {
    case 'c':
        interp_.clear_scrollback();
        break;
    case 's':
        interp_.suspend_updates();
        break;
    case 'r':
        interp_.resume_updates();
        break;
    case 'R':
        interp_.rerender();
        break;
    case 't':
        interp_.force_trigger_line();
        break;
    case 'k':
        if (len >= 2)
            interp_.set_color(static_cast<unsigned char>(args[0]),
                              static_cast<unsigned char>(args[1]));
        break;
    case 'w':
        wrote_plain_ = true;
        interp_.write(args, static_cast<size_t>(len));
        break;
    case 'f': {
        bool alone = flashes_.empty();
        int ticks = flashes_.parse_colorflash(args);
        if (ticks < 0 || !alone || ticks > flash_budget_) {
            step_flashes(ticks < 0 ? 1 : 16);
            break;
        }
        // A flash alone lasts exactly the ticks it announced, and the tick
        // after that finds it over.
        step_flashes(ticks);
        if (flashes_.empty())
            c_.fail("flash ended early");
        step_flashes(1);
        if (!flashes_.empty() && flash_budget_ > 0)
            c_.fail("flash outlasted its ticks");
        flashes_.clear();
        break;
    }
    case 'u': {
        std::string text(args, std::strlen(args));
        for (int pos = -1; pos <= static_cast<int>(text.size()) && pos < 40; pos++)
            check_url(text, pos, c_);
        break;
    }
    }
}

inline void pipeline::finish() {
    const uint8_t *seed = header_ + 4;
    check_store(a_, c_, "first store");
    check_store(b_, c_, "second store");

    // Re-wrapping from scratch gives the lines incremental wrapping gave.
    std::string a_lines = lines_of(a_), b_lines = lines_of(b_);
    std::string text = joined_text(a_);
    a_.set_wrap_width(b_.wrap_width);
    a_.recalc_line_sizes();
    if (lines_of(a_) != b_lines)
        c_.fail("re-wrapping differs from incremental wrapping");
    b_.set_wrap_width(header_[2] * 2);
    b_.recalc_line_sizes();
    if (lines_of(b_) != a_lines)
        c_.fail("re-wrapping back differs from incremental wrapping");
    if (joined_text(b_) != text)
        c_.fail("wrapping changed the text");
    b_.wrap_enabled = 0;
    b_.recalc_line_sizes();
    if (joined_text(b_) != text)
        c_.fail("unwrapped text differs");
    b_.wrap_enabled = 1;

    check_selection(a_, seed, c_);
    check_mouse(a_, seed, c_);
    for (int line = 0; line <= a_.last_line && line < 64; line++) {
        std::string t = a_.line_text(line);
        check_url(t, (seed[line & 3] + line) % (static_cast<int>(t.size()) + 1), c_);
    }

    std::string html = log_of(interp_, true), plain = log_of(interp_, false);
    if (!is_plain(html) || !is_plain(plain))
        c_.fail("log holds bytes outside plain text");

    // A re-render from the render list shows what was shown before, apart
    // from the control bytes the logs turn into '.' and the blank lines that
    // a cleared store drops at its start.
    interp_.resume_updates();
    auto normal = [](std::string s) {
        for (char &ch : s)
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\n')
                ch = '.';
        return s.substr(std::min(s.size(), s.find_first_not_of('\n')));
    };
    std::string before = normal(joined_text(a_));
    interp_.rerender();
    check_store(a_, c_, "re-rendered store");
    if (!wrote_plain_ && normal(joined_text(a_)) != before)
        c_.fail("re-rendering changed the text");

    // The store now holds the render list node by node; the same text in one
    // append wraps into the same lines, as wrapping does not depend on how
    // the text was cut into appends.
    orvo_text_store whole;
    whole.set_char_widths(a_.char_widths);
    whole.set_wrap_width(a_.wrap_width);
    std::string all = log_of(interp_, false);
    whole.AppendRawText(all.data(), all.size());
    if (line_texts(whole) != line_texts(a_))
        c_.fail("wrapping depends on how the text was cut into appends");
}

} // namespace text_pipeline

inline std::string run_text_pipeline(const uint8_t *data, size_t size) {
    using namespace text_pipeline;
    checker c;
    pipeline p(input_header<8>(data, size), c);
    orvo_stream_parser parser(p);
    feed_stream<8>(parser, data, size);
    p.finish();
    return c.failure;
}
