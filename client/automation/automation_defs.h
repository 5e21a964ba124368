// What a player defines: aliases that rewrite typed lines and triggers that
// react to lines of server text. Highlights and gags are triggers whose only
// action is to colour or to hide.
#pragma once

#include <string>
#include <vector>

// How a trigger's pattern is compared with a line (colour escapes removed).
enum class pattern_kind {
    text,  // the text found anywhere in the line
    line,  // the whole line, exactly
    start, // the line begins with the text
    regex, // a regular expression in PCRE2 syntax, searched in the line
};

const char *pattern_kind_name(pattern_kind kind);
bool pattern_kind_from_name(const std::string &name, pattern_kind &kind);

struct alias_def {
    // The first word of a typed line, or for a pattern alias a regular
    // expression searched in the whole line.
    std::string name;
    bool is_pattern = false;
    std::vector<std::string> commands; // each sent as its own line
    bool enabled = true;
};

constexpr int kNoColour = -1;

struct trigger_def {
    std::string pattern;
    pattern_kind kind = pattern_kind::text;
    std::string group = "default";
    bool enabled = true;
    std::vector<std::string> commands;
    int highlight = kNoColour;   // 0xRRGGBB
    bool highlight_line = false; // the whole line rather than the matched text
    bool gag = false;
    std::string sound; // a sound of the pack; empty for none
    bool speak = false;
    bool notify = false;

    bool has_commands() const { return !commands.empty() || !sound.empty() || speak || notify; }
    bool has_action() const { return has_commands() || highlight != kNoColour || gag; }
};

// The pattern as a player types it in a client command: plain text, or a
// regular expression between slashes. The two other kinds read as their
// text with a note.
std::string pattern_source(const trigger_def &trigger);

// An ANSI colour name ("red", "bright red", "magenta"...) or "#rrggbb".
bool parse_colour(const std::string &text, int &rgb);
std::string colour_text(int rgb);

// Joins commands with "; ", the way a player types them; splits a typed
// list at the ';' outside braces, each command trimmed, empty ones dropped.
std::string join_commands(const std::vector<std::string> &commands);
std::vector<std::string> split_commands(const std::string &text);
