/*
 * Turns the server's window_create text into a popup_definition, makes server text fit for titles
 * and menu labels, and works out the size and place a popup window opens with. Parsing takes four
 * line-feed-ended lines, reads the options from what follows them, and clamps every number it
 * reads. The size helpers hold results between 1 and twice the screen. The position helper moves a
 * remembered window back onto a monitor.
 */
#include "text/popup_definition.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// The leading integer of s after blanks, as atoi reads it but saturating
// instead of overflowing; 0 when there is none.
long long leading_int(const std::string &s, std::size_t &pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        pos++;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+'))
        negative = s[pos++] == '-';
    long long v = 0;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        // Once v reaches 10^12, further digits are skipped but still read, so a huge number stays
        // below 10^13 and clamp_cells then brings it to 500.
        if (v < 1000000000000LL)
            v = v * 10 + (s[pos] - '0');
        pos++;
    }
    return negative ? -v : v;
}

int clamp_cells(long long v) {
    // A missing size (0) or a negative one becomes 1, and 9999 becomes 500.
    return int(std::min<long long>(std::max<long long>(v, popup_definition::min_cells),
                                   popup_definition::max_cells));
}

bool same_word(const std::string &a, const char *b) {
    if (a.size() != std::strlen(b))
        return false;
    // Only a's characters are lowered, so b must be given in lowercase to match.
    for (std::size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

int bound(long long v, int screen) {
    // A screen of 1080 gives a bound of 2160; a screen of 0 or less leaves only the lower bound of
    // 1.
    long long top = screen > 0 ? 2LL * screen : INT_MAX;
    return int(std::min<long long>(std::max<long long>(v, 1), top));
}

} // namespace

std::string popup_key(const char *name) {
    if (!name)
        return std::string();
    return std::string(name, strnlen(name, popup_definition::max_name));
}

bool parse_window_create(const char *text, std::size_t len, popup_definition &out) {
    if (!text)
        return false;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only the first four lines are split here; text with fewer than four line feeds yields false.
    for (std::size_t i = 0; i < len && lines.size() < 4; i++) {
        if (text[i] != '\n')
            continue;
        std::size_t n = i - start;
        if (n > 0 && text[i - 1] == '\r')
            n--;
        lines.emplace_back(text + start, std::min(n, popup_definition::max_line));
        start = i + 1;
    }
    if (lines.size() < 4)
        return false;
    // The options line is the rest up to the next line feed.
    const char *rest = text + start;
    std::size_t rest_len = len - start;
    // Without a further line feed the options run to the end of the text, and an empty options
    // line is allowed.
    if (const void *lf = std::memchr(rest, '\n', rest_len))
        rest_len = std::size_t(static_cast<const char *>(lf) - rest);
    std::string options(rest, std::min(rest_len, popup_definition::max_line));

    // A NUL inside the name ends it, as for every other key.
    std::string name = popup_key(lines[0].c_str());
    if (name.empty())
        return false;

    popup_definition s;
    s.name = name;
    s.title = lines[1];
    std::size_t pos = 0;
    s.columns = clamp_cells(leading_int(lines[2], pos));
    // The second word of the size line, wherever the first ended.
    while (pos < lines[2].size() && lines[2][pos] != ' ' && lines[2][pos] != '\t')
        pos++;
    s.rows = clamp_cells(leading_int(lines[2], pos));
    s.refresh_command = lines[3].substr(0, popup_definition::max_refresh);

    std::size_t i = 0;
    // Words match whatever their case; unknown words are ignored and repeated ones change nothing.
    while (i < options.size()) {
        while (i < options.size() && std::isspace(static_cast<unsigned char>(options[i])))
            i++;
        std::size_t j = i;
        while (j < options.size() && !std::isspace(static_cast<unsigned char>(options[j])))
            j++;
        const std::string word = options.substr(i, j - i);
        if (same_word(word, "noscroll"))
            s.noscroll = true;
        else if (same_word(word, "nowrap"))
            s.nowrap = true;
        else if (same_word(word, "menuonly"))
            s.menuonly = true;
        i = j;
    }
    // out is written only after the name check has passed, so a false return leaves it as it was.
    out = std::move(s);
    return true;
}

std::string popup_plain_text(const std::string &text) {
    std::string plain;
    plain.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // A tab also becomes a space here, which is what keeps it out of popup_menu_label's
        // result.
        plain += c < 0x20 ? ' ' : c >= 0x7f ? '.' : ch;
    }
    return plain;
}

std::string popup_menu_label(const std::string &name) {
    std::string label;
    label.reserve(name.size());
    for (char c : popup_plain_text(name)) {
        // Doubling '&' makes the menu show it literally instead of taking it as a mnemonic.
        if (c == '&')
            label += '&';
        label += c;
    }
    return label;
}

popup_size popup_text_size(int columns, int rows, int cw, int ch, int screen_w, int screen_h) {
    const long long c = clamp_cells(columns), r = clamp_cells(rows);
    const long long w = std::max(cw, 1), h = std::max(ch, 1);
    popup_size s;
    s.width = bound(c * w + 4, screen_w);
    // 80 columns and 24 rows of 8 x 16 pixels give 80*8+4 = 644 by 8+384+2 = 394, before bounding.
    s.height = bound(h / 2 + r * h + 2, screen_h);
    return s;
}

bool popup_stored_size(int width, int height, int screen_w, int screen_h, popup_size &out) {
    // Only the width decides whether a size was stored; a stored height of 0 or less still comes
    // out as 1.
    if (width <= 0)
        return false;
    out.width = bound(width, screen_w);
    out.height = bound(height, screen_h);
    return true;
}

namespace {

bool x_on(const screen_rect &m, int x, int w) {
    // For a monitor at x 0 and 1920 wide, and a window 400 wide, x from -199 to 1719 holds.
    const long long lx = x, half = w / 2;
    return lx >= (long long)m.x + 1 - half && lx < (long long)m.x + m.w - half;
}

bool y_on(const screen_rect &m, int y) {
    // The top must lie on the monitor and at least 20 pixels above its bottom edge.
    return y >= m.y && (long long)y < (long long)m.y + m.h - 20;
}

} // namespace

void popup_open_position(int &x, int &y, int w, int h, const std::vector<screen_rect> &monitors) {
    (void)h;
    const screen_rect *best = nullptr;
    int best_held = -1;
    for (const screen_rect &m : monitors) {
        // held counts the axes that lie on this monitor, 0 to 2.
        const int held = int(x_on(m, x, w)) + int(y_on(m, y));
        if (held > best_held) {
            best = &m;
            best_held = held;
        }
    }
    if (!best)
        return;
    // An x of 5000 on a monitor at x 0 becomes 48, while a y that already holds is kept.
    if (!x_on(*best, x, w))
        x = best->x + 48;
    if (!y_on(*best, y))
        y = best->y + 48;
}
