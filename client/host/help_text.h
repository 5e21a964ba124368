// The client's own framed texts in the main display (help, About, update
// news) as lists of pieces, so that the window code only chooses colours:
// separators are bold yellow, everything else the normal white.
#pragma once

#include <string>
#include <vector>

struct help_piece {
    bool separator = false; // the yellow rule; text holds it with its line feed
    std::string text;
};
using help_text = std::vector<help_piece>;

// "\n" and 53 characters of "=-=-...".
const char *menu_separator_text();

// Appends text to the last piece unless that is a rule.
void add_help(help_text &out, const std::string &text);
void add_help_separator(help_text &out);
// A line feed, the rule, a line feed, the text, a line feed, the rule and a
// last line feed.
help_text framed_help_text(const std::string &text);
