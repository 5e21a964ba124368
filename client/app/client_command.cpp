#include "app/client_command.h"

#include "util/util.h"

namespace {

struct abbreviation {
    const char *keyword;
    int min_length;
    client_action action;
};

// Tested in this order; the first match wins (so "//c" is the help).
const abbreviation kSlashCommands[] = {
    {"//commands", 3, client_action::help_commands},
    {"//help", 3, client_action::help_keys},
    {"//version", 3, client_action::version},
    {"//break", 3, client_action::control_break},
    {"//history", 3, client_action::history},
    {"//quit", 6, client_action::quit},
    {"//exit", 6, client_action::quit},
    {"//disconnect", 6, client_action::disconnect},
    {"//clear", 4, client_action::clear},
    {"//chanclear", 4, client_action::channel_clear},
    {"//cclear", 4, client_action::channel_clear},
};

const abbreviation kLaterSlashCommands[] = {
    {"//echo", 3, client_action::echo},
};

struct exact_word {
    const char *word;
    client_action action;
};

const exact_word kExactWords[] = {
    {"//debugfill", client_action::debug_fill},
    {"//icons", client_action::icons},
    {"//soundtest", client_action::sound_test},
};

bool match(const char *line, const abbreviation &a) {
    return is_abbrev(line, a.keyword, a.min_length) != 0;
}

client_command disconnected_command(const char *line, const char *rest) {
    if (is_abbrev(line, "connect", 1) || is_abbrev(line, "restart", 2) ||
        is_abbrev(line, "start", 2) || is_abbrev(line, "login", 4))
        return {client_action::connect, rest};
    if (is_abbrev(line, "quit", 3) || is_abbrev(line, "exit", 2))
        return {client_action::quit, rest};
    return {client_action::drop, rest};
}

} // namespace

client_command recognise_client_command(const char *line, bool connected, int connection_state) {
    if (!line)
        line = "";
    const char *rest = next_arg(line);
    for (const auto &a : kSlashCommands)
        if (match(line, a))
            return {a.action, rest};
    if (connection_state == 2 && (wordcmp(line, "vyping") || is_abbrev(line, "//ping", 3)))
        return {client_action::ping, rest};
    for (const auto &a : kLaterSlashCommands)
        if (match(line, a))
            return {a.action, rest};
    for (const auto &w : kExactWords)
        if (wordcmp(line, w.word))
            return {w.action, rest};
    if (!connected)
        return disconnected_command(line, rest);
    return {client_action::send, rest};
}
