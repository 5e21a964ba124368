/*
 * Turns definitions to and from the text a player reads and types: pattern kinds by name, a
 * trigger's pattern with its kind noted, highlight colours as names or #rrggbb, and command lists
 * joined with and split at ';'. None of these helpers keeps state. The kind names and the colour
 * table are read-only arrays in the anonymous namespace.
 */
#include "automation/automation_defs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Indexed by the numeric value of pattern_kind, so the order must follow the enum's: text, line,
// start, regex.
const char *const kKindNames[] = {"text", "line", "start", "regex"};

struct named_colour {
    const char *name;
    int normal;
    int bright;
};

// The default palette of the main display, so that "red" looks like the
// server's red.
const named_colour kColours[] = {
    {"black", 0x000000, 0x606060},  {"red", 0xAA0000, 0xFF5555},  {"green", 0x00AA00, 0x55FF55},
    {"yellow", 0xAA8800, 0xFFFF55}, {"blue", 0x0000CC, 0x5050FF}, {"magenta", 0xAA00CC, 0xFF40FF},
    {"purple", 0xAA00CC, 0xFF40FF}, {"cyan", 0x0080AA, 0x40FFFF}, {"white", 0xA0A0A0, 0xFFFFFF},
};

// Accepts only '#' followed by exactly six hex digits, read one at a time: "#1a2b3c" gives
// 0x1a2b3c. "#fff" or "1a2b3c" fails and leaves rgb as it was.
bool parse_hex_colour(const std::string &text, int &rgb) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    int value = 0;
    for (size_t i = 1; i < 7; i++) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
        char digit[2] = {text[i], 0};
        value = value * 16 + static_cast<int>(std::strtol(digit, nullptr, 16));
    }
    rgb = value;
    return true;
}

std::string trimmed(const std::string &text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

} // namespace

const char *pattern_kind_name(pattern_kind kind) {
    return kKindNames[static_cast<int>(kind)];
}

bool pattern_kind_from_name(const std::string &name, pattern_kind &kind) {
    // Four is the number of names in kKindNames. The comparison is case-sensitive, so "Regex" is
    // refused.
    for (int i = 0; i < 4; i++) {
        if (name == kKindNames[i]) {
            kind = static_cast<pattern_kind>(i);
            return true;
        }
    }
    return false;
}

std::string pattern_source(const trigger_def &trigger) {
    switch (trigger.kind) {
    case pattern_kind::regex:
        return "/" + trigger.pattern + "/";
    case pattern_kind::line:
        return trigger.pattern + " (whole line)";
    case pattern_kind::start:
        return trigger.pattern + " (line start)";
    default:
        return trigger.pattern;
    }
}

bool parse_colour(const std::string &text, int &rgb) {
    std::string name = trimmed(text);
    if (parse_hex_colour(name, rgb))
        return true;
    bool bright = false;
    // Both prefixes are tried in turn and compared without case: "Bright Red" becomes "Red" with
    // bright set, then matches red's bright value 0xFF5555.
    for (const char *prefix : {"bright ", "light "}) {
        size_t n = std::strlen(prefix);
        if (name.size() > n && strncasecmp(name.c_str(), prefix, n) == 0) {
            bright = true;
            name = trimmed(name.substr(n));
        }
    }
    for (const named_colour &c : kColours) {
        if (strcasecmp(name.c_str(), c.name) == 0) {
            rgb = bright ? c.bright : c.normal;
            return true;
        }
    }
    return false;
}

std::string colour_text(int rgb) {
    char text[8];
    // Eight bytes hold '#', six digits and the terminator. The mask cuts anything above 24 bits,
    // so the text always has six digits.
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFF);
    return text;
}

std::string join_commands(const std::vector<std::string> &commands) {
    std::string out;
    for (const std::string &c : commands) {
        if (!out.empty())
            out += "; ";
        out += c;
    }
    return out;
}

std::vector<std::string> split_commands(const std::string &text) {
    std::vector<std::string> out;
    std::string current;
    // Counts brace nesting so that a ';' inside braces stays in its command: "n;{say a;b};s" gives
    // "n", "{say a;b}" and "s". A stray '}' at depth zero does not make the depth negative.
    int depth = 0;
    for (char c : text) {
        if (c == '{')
            depth++;
        else if (c == '}' && depth > 0)
            depth--;
        if (c == ';' && depth == 0) {
            out.push_back(trimmed(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The piece after the last ';' is kept as well. Pieces left empty after trimming, as in
    // "a;;b", are dropped afterwards.
    out.push_back(trimmed(current));
    std::vector<std::string> kept;
    for (std::string &c : out)
        if (!c.empty())
            kept.push_back(std::move(c));
    return kept;
}
