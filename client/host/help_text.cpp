/*
 * Builds help texts as piece lists, merging plain text into the previous piece and keeping each
 * rule a piece of its own.
 */
#include "host/help_text.h"

const char *menu_separator_text() {
    return "\n=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=";
}

void add_help(help_text &out, const std::string &text) {
    if (!out.empty() && !out.back().separator)
        out.back().text += text;
    else
        out.push_back({false, text});
}

void add_help_separator(help_text &out) {
    out.push_back({true, menu_separator_text()});
}

// Yields five pieces: "\n", the rule, "\n" + text + "\n" merged into one, the rule, and "\n".
help_text framed_help_text(const std::string &text) {
    help_text out;
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, "\n");
    add_help(out, text);
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, "\n");
    return out;
}
