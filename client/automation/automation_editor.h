// What the dialog "Aliases and Triggers" shows and does, without windows:
// the definitions as rows grouped for the list, the fields of one
// definition put back into the engine (a bad pattern or colour refused with
// the message, the engine unchanged), switching one on or off, removing
// one, and what a sample line would do.
#pragma once

#include <string>
#include <vector>

#include "automation/automation_engine.h"

struct editor_row {
    bool alias = false;  // else a trigger (highlights and gags included)
    size_t index = 0;    // in the engine's aliases() or triggers()
    std::string group;   // "Aliases" for the aliases
    std::string pattern; // the alias's name, the trigger's pattern as typed
    std::string action;  // what it does, in words
    bool enabled = true;
    bool group_on = true;
};

// Aliases first, then the triggers of each group in the order of the
// groups' names, each group in the order of definition.
std::vector<editor_row> editor_rows(const automation_engine &engine);

// One definition as the dialog's fields hold it.
struct definition_fields {
    bool alias = false;
    std::string pattern; // the alias's name, or a regular expression for a pattern alias
    pattern_kind kind = pattern_kind::text;
    bool alias_pattern = false;
    std::string commands; // separated by ';'
    std::string group = "default";
    std::string colour; // empty: no highlight
    bool gag = false;
    bool enabled = true;
};

definition_fields fields_of(const automation_engine &engine, const editor_row &row);

// Puts the fields into the engine in place of `replacing` (null for a new
// definition). False, with the message for the player and the engine as it
// was, when the pattern or the colour is bad or nothing would be done.
bool apply_fields(automation_engine &engine, const definition_fields &fields,
                  const editor_row *replacing, std::string &error);

void set_row_enabled(automation_engine &engine, const editor_row &row, bool on);
void remove_row(automation_engine &engine, const editor_row &row);

// What a sample line would do: as server text (the triggers) and, when its
// first word is an alias, typed. One sentence per effect.
std::vector<std::string> describe_sample(const automation_engine &engine,
                                         const std::string &sample);
