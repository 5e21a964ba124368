// The client commands that define aliases, triggers, highlights, gags and
// groups from the command line, each argument in braces as players of
// terminal clients know them ("//alias {k} {kill $*}"); a single word needs
// no braces. Parsing needs no engine; running changes one.
#pragma once

#include <string>
#include <vector>

#include "automation/automation_engine.h"

enum class automation_verb {
    none, // not one of these commands
    alias,
    unalias,
    trigger,
    untrigger,
    highlight,
    unhighlight,
    gag,
    ungag,
    group,
};

struct parsed_automation_command {
    automation_verb verb = automation_verb::none;
    std::vector<std::string> args; // braces removed, inner braces kept
    std::string error;             // set when the arguments cannot be read
};

parsed_automation_command parse_automation_command(const std::string &line);

// Runs `line` if it is one of these commands, with what it has to say in
// `messages`; returns false, touching nothing, for any other line.
bool run_automation_command(automation_engine &engine, const std::string &line,
                            std::vector<std::string> &messages);

// The lines the command help adds for these commands.
const std::vector<std::string> &automation_help_lines();
