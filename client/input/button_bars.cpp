/*
 * Parses the hint-button ("b<n>") and function-key ("bf<n>") tags into setups, lays out the
 * direction, hint and function-key bars as rectangles, and breaks a function-key caption into at
 * most two lines. render_fkey_pictures then draws five button pictures from the key label, the
 * broken caption and a button theme. The parsers and layouts only compute values, and the drawing
 * takes their results as input.
 */
#include "input/button_bars.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_glyph_table.h"
#include "gfx/orvo_theme.h"
#include "util/util.h"

// Each entry is a label, the command sent and the exit bit it stands for; the order matches the
// layout's grid read row by row, then Up and Down.
const direction_button_spec direction_buttons_spec[direction_button_count] = {
    {"NW", "nwest", 128}, {"N", "north", 1}, {"NE", "neast", 2},    {"W", "west", 64},
    {"Out", "out", 0},    {"E", "east", 4},  {"SW", "swest", 32},   {"S", "south", 16},
    {"SE", "seast", 8},   {"Up", "up", 256}, {"Down", "down", 512},
};

namespace {

constexpr std::size_t max_label = 7999;
constexpr std::size_t max_second_line = 98;

// The button number after the tag's letters, read as atoi reads it but
// without its overflow; *end is where the number stopped.
int tag_number(const char *digits, const char **end) {
    // errno is cleared first so an ERANGE left by an earlier call is not taken for an overflow
    // here.
    errno = 0;
    char *stop = nullptr;
    const long v = std::strtol(digits, &stop, 10);
    *end = stop ? stop : digits;
    // An out-of-range number reads as 0, which both tag parsers reject as below 1.
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
        return 0;
    return int(v);
}

std::string first_line(const char *text) {
    const char *lf = std::strchr(text, '\n');
    const std::size_t n = lf ? std::size_t(lf - text) : std::strlen(text);
    // Labels are cut at max_label bytes even when there is no newline.
    return std::string(text, std::min(n, max_label));
}

std::string spaced(const char *text, std::size_t n) {
    std::string s(text, n);
    for (char &c : s)
        if (c == '\t' || c == '\n')
            c = ' ';
    return s;
}

} // namespace

void layout_direction_buttons(int x, int y, button_rect out[direction_button_count]) {
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++)
            out[row * 3 + col] = {x + 33 * col, y + 33 + 33 * row, 31, 31};
    out[9] = {x, y, 48, 31};
    out[10] = {x + 49, y, 48, 31};
}

bool parse_hint_tag(const char *tag_name, const char *args, hint_button_setup &out) {
    if (!tag_name || tag_name[0] != 'b')
        return false;
    const char *end;
    const int n = tag_number(tag_name + 1, &end);
    // A number followed by 't' is refused; "bf3" also fails here, since tag_number reads no digits
    // from "f3" and gives 0.
    if (n < 1 || n > hint_button_count || *end == 't')
        return false;
    out = hint_button_setup();
    out.number = n;
    if (!args)
        return true;
    const char *lf = std::strchr(args, '\n');
    // Without a newline, or with nothing after it, the setup keeps its default values apart from
    // the number, and true is still returned.
    if (!lf || !lf[1])
        return true;
    out.enabled = true;
    out.label = first_line(args);
    out.command.assign(lf + 1, std::min(std::strlen(lf + 1), max_button_command));
    return true;
}

void layout_hint_buttons(int x, int y, const bool enabled[hint_button_count],
                         button_rect out[hint_button_count]) {
    bool after_gap = true;
    for (int i = 0; i < hint_button_count; i++) {
        if (!enabled[i]) {
            out[i] = {};
            after_gap = true;
            continue;
        }
        // Each run of enabled buttons starts 16 pixels lower, the first run included. With y = 0
        // and buttons 1, 2 and 4 enabled, they sit at 16, 49 and, after the gap, 98.
        if (after_gap)
            y += 16;
        after_gap = false;
        out[i] = {x, y, 97, 26};
        y += 33;
    }
}

bool parse_fkey_tag(const char *tag_name, const char *args, fkey_button_setup &out) {
    if (!tag_name || tag_name[0] != 'b' || tag_name[1] != 'f')
        return false;
    const char *end;
    const int n = tag_number(tag_name + 2, &end);
    if (n < 1 || n > fkey_button_count)
        return false;
    out = fkey_button_setup();
    out.number = n;
    if (!args)
        return true;
    // Leading newlines are skipped, so an argument of only newlines leaves the key unset.
    while (*args == '\n')
        args++;
    out.set = *args != 0;
    out.caption = first_line(args);
    if (out.caption.size() > max_button_command)
        out.caption.resize(max_button_command);
    return true;
}

void layout_fkey_buttons(int x, int y, int height, button_rect out[fkey_button_count]) {
    // Square keys 5 pixels shorter than the bar, 3 pixels apart: a 30-pixel bar gives 25-pixel
    // keys at x + 3, x + 31 and x + 59.
    const int s = std::max(1, height - 5);
    for (int i = 0; i < fkey_button_count; i++)
        out[i] = {x + 3 + i * (s + 3), y + 3, s, s};
}

caption_lines break_caption(const char *text, const std::function<int(const char *)> &max_chars) {
    caption_lines out;
    if (!text || !*text || !max_chars)
        return out;
    const int len = int(std::strlen(text));
    // Clamping keeps at least one character on line one even when max_chars answers zero or more
    // than the text holds.
    const int n = std::clamp(max_chars(text), 1, len);
    int word = 0;
    while (word < len && !is_word_space((unsigned char)text[word]))
        word++;

    const char *rest = nullptr;
    if (word > n) {
        // One word wider than the button: cut it, go on with the next word.
        out.line1 = spaced(text, std::size_t(n));
        rest = next_arg(text);
    } else if (len <= n) {
        out.line1 = spaced(text, std::size_t(len));
    } else {
        // Break at the last blank at or before position n; a caption that
        // starts with blanks and has no other break is cut at n.
        int i = n;
        while (i > 0 && !is_word_space((unsigned char)text[i]))
            i--;
        while (i >= 0 && is_word_space((unsigned char)text[i]))
            i--;
        // For "hello world" with n = 8, i walks back from 'r' to the blank at 5, then past blanks
        // to 4, giving cut 5 and line one "hello".
        const int cut = i >= 0 ? i + 1 : n;
        out.line1 = spaced(text, std::size_t(cut));
        rest = text + cut;
    }
    if (!rest)
        return out;
    while (is_word_space((unsigned char)*rest))
        rest++;
    if (!*rest)
        return out;
    // Line two gets its own width from max_chars and never exceeds max_second_line characters.
    const int m = std::max(0, max_chars(rest));
    const std::size_t k = std::min({std::size_t(m), max_second_line, std::strlen(rest)});
    out.line2 = spaced(rest, k);
    // A one- or two-letter word at the very end would be cut off: drop it.
    for (int pos = int(k) - 1; pos >= int(k) - 3 && pos >= 1; pos--)
        if (std::size_t(pos) < out.line2.size() && out.line2[std::size_t(pos)] == ' ')
            out.line2.resize(std::size_t(pos));
    return out;
}

caption_lines break_caption(const char *text, const orvo_glyph_table *font, int w, int h) {
    return break_caption(text, [&](const char *t) { return get_max_char_count(font, t, w, h); });
}

button_pictures render_fkey_pictures(int w, int h, const char *key_label,
                                     const caption_lines &caption, bool enabled_look,
                                     const orvo_button_theme &t, const orvo_glyph_table *label_font,
                                     const orvo_glyph_table *caption_font) {
    int label_w = 0, label_h = 0, line1_w = 0, line1_h = 0, line2_w = 0, line2_h = 0;
    if (label_font)
        label_font->GetTextSize(key_label, &label_w, &label_h);
    if (caption_font) {
        caption_font->GetTextSize(caption.line1.c_str(), &line1_w, &line1_h);
        caption_font->GetTextSize(caption.line2.c_str(), &line2_w, &line2_h);
    }
    // Line two starts one pixel above where line one ends, and is drawn only when line one also
    // fits.
    const int y1 = label_h + 1, y2 = y1 + line1_h - 1;
    // Inside the two-pixel border, whole lines only.
    const bool line1_fits = y1 + line1_h <= h - 2;
    const bool line2_fits = line1_fits && y2 + line2_h <= h - 2;
    orvo_bitmap work(w, h);
    // Every picture is painted into the same bitmap, each starting from a fresh background; the
    // key label is always drawn, the caption only for the enabled look.
    auto paint = [&](const orvo_color &bg, int mode, const orvo_color *border,
                     const orvo_color &text) {
        draw_button_background(work, bg, mode);
        if (border)
            draw_thin_border(work, *border, w, h);
        work.RenderTextTransparent(label_font, key_label, 2, 2, orvo_WHITE);
        if (enabled_look && line1_fits)
            work.RenderTextTransparent(caption_font, caption.line1.c_str(), 2, y1, text);
        if (enabled_look && line2_fits)
            work.RenderTextTransparent(caption_font, caption.line2.c_str(), 2, y2, text);
        return work;
    };
    button_pictures p;
    p.clicked = paint(t[15], 2, &t[14], t[16]);
    // The clicked picture serves for clicked hover as well.
    p.clicked_hover = p.clicked;
    p.normal = paint(enabled_look ? t[3] : t[24], 1, nullptr, t[4]);
    p.normal_hover = paint(enabled_look ? t[6] : t[9], 1, enabled_look ? &t[5] : &t[11], t[7]);
    p.disabled = paint(t[24], 1, nullptr, t[25]);
    return p;
}
