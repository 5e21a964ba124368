/*
 * Classifies a typed line in a fixed order. Slash commands match by minimum-length abbreviation,
 * and the first table entry wins. Ping counts only while playing. A few diagnostic words must be
 * given in full. While no connection exists, plain words connect or quit and anything else is
 * dropped; otherwise the line goes to the server.
 */
#include "app/client_command.h"

#include "host/connection_state.h"
#include "util/util.h"

namespace {

struct abbreviation {
    const char *keyword;
    int min_length;
    action_id action;
};

// Tested in this order; the first match wins (so "//c" is the help).
const abbreviation kSlashCommands[] = {
    {"//commands", 3, action_id::help_commands},
    {"//help", 3, action_id::help_keys},
    {"//version", 3, action_id::version},
    {"//break", 3, action_id::control_break},
    {"//history", 3, action_id::history},
    {"//quit", 6, action_id::quit},
    {"//exit", 6, action_id::quit},
    {"//disconnect", 6, action_id::disconnect},
    {"//clear", 4, action_id::clear_main},
    {"//chanclear", 4, action_id::clear_channel},
    {"//cclear", 4, action_id::clear_channel},
};

// Tried only after the ping check, not with the table above.
const abbreviation kLaterSlashCommands[] = {
    {"//echo", 3, action_id::echo},
    {"//find", 6, action_id::find},
};

struct exact_word {
    const char *word;
    action_id action;
};

// Matched by wordcmp, not by abbreviation, so each needs its whole word.
const exact_word kExactWords[] = {
    {"//debugfill", action_id::debug_fill},
    {"//icons", action_id::icons},
    {"//soundtest", action_id::sound_test},
};

// rest goes on unchanged as the action's argument.
client_command run(action_id a, const char *rest) {
    return {command_route::run_action, a, rest};
}

bool match(const char *line, const abbreviation &a) {
    return is_abbrev(line, a.keyword, a.min_length) != 0;
}

// Runs only when no connection exists or is being made. Here plain words without slashes start a
// connection or quit, and any other line is dropped rather than held.
client_command disconnected_command(const char *line, const char *rest) {
    if (is_abbrev(line, "connect", 1) || is_abbrev(line, "restart", 2) ||
        is_abbrev(line, "start", 2) || is_abbrev(line, "login", 4))
        return run(action_id::connect, rest);
    if (is_abbrev(line, "quit", 3) || is_abbrev(line, "exit", 2))
        return run(action_id::quit, rest);
    return {command_route::drop, action_id::none, rest};
}

} // namespace

client_command recognise_client_command(const char *line, bool connected, int connection_state) {
    if (!line)
        line = "";
    // rest is taken before any matching, so every route carries the text after the first word.
    const char *rest = next_arg(line);
    for (const auto &a : kSlashCommands)
        if (match(line, a))
            return run(a.action, rest);
    // Ping needs a game in progress: "vyping" as a whole word or "//ping" abbreviated to at least
    // three characters.
    if (connection_state == conn_playing &&
        (wordcmp(line, "vyping") || is_abbrev(line, "//ping", 3)))
        return run(action_id::ping, rest);
    for (const auto &a : kLaterSlashCommands)
        if (match(line, a))
            return run(a.action, rest);
    for (const auto &w : kExactWords)
        if (wordcmp(line, w.word))
            return run(w.action, rest);
    // The slash tables above apply whether connected or not; only the plain words depend on it.
    if (!connected)
        return disconnected_command(line, rest);
    return {command_route::send, action_id::none, rest};
}
