/*
 * Parses and runs the "//" automation commands typed on the command line: aliases, triggers,
 * highlights, gags and trigger groups. parse_automation_command matches the first word against
 * kForms ignoring case, then reads up to that form's max_args arguments, each a braced text or a
 * bare word. run_automation_command checks the parse and the argument count of the four removal
 * verbs, then calls one helper per verb; each helper changes the automation_engine and appends
 * what the user should see to messages. Highlights, gags and command triggers share one
 * trigger_def per pattern, so setting or removing one kind keeps the others, and the trigger goes
 * only when none is left.
 */
#include "automation/automation_command.h"

#include <algorithm>
#include <strings.h>

namespace {

// One row of the command table: the word typed, the verb it yields, how many arguments parsing
// takes before it reports too many, and the usage text shown on errors.
struct verb_form {
    const char *word;
    automation_verb verb;
    int max_args;
    const char *usage;
};

// Each word appears once, so at most one row matches a typed verb.
const verb_form kForms[] = {
    {"//alias", automation_verb::alias, 2, "//alias {NAME} {COMMANDS}"},
    {"//unalias", automation_verb::unalias, 1, "//unalias {NAME}"},
    {"//trigger", automation_verb::trigger, 3, "//trigger {PATTERN} {COMMANDS} [{GROUP}]"},
    {"//untrigger", automation_verb::untrigger, 1, "//untrigger {PATTERN}"},
    {"//highlight", automation_verb::highlight, 2, "//highlight {PATTERN} {COLOUR}"},
    {"//unhighlight", automation_verb::unhighlight, 1, "//unhighlight {PATTERN}"},
    {"//gag", automation_verb::gag, 1, "//gag {PATTERN}"},
    {"//ungag", automation_verb::ungag, 1, "//ungag {PATTERN}"},
    {"//group", automation_verb::group, 2, "//group {NAME} on|off"},
};

// Only space and tab separate arguments; any other whitespace stays part of a word.
bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Reads one argument at `at`: a braced text (nested braces kept) or a word.
// Returns false with a message naming the position (from 1) of the brace
// that is never closed.
bool read_argument(const std::string &line, size_t &at, std::string &arg, std::string &error) {
    // A bare word runs to the next space, tab or the line's end, so a '{' inside it does not start
    // a new argument: "a{b}" is one word.
    if (line[at] != '{') {
        size_t end = at;
        while (end < line.size() && !is_space(line[end]))
            end++;
        arg = line.substr(at, end - at);
        at = end;
        return true;
    }
    // Depth counts from the opening brace, so "{a {b} c}" yields "a {b} c" and at moves past the
    // closing brace.
    int depth = 0;
    for (size_t i = at; i < line.size(); i++) {
        if (line[i] == '{')
            depth++;
        else if (line[i] == '}' && --depth == 0) {
            arg = line.substr(at + 1, i - at - 1);
            at = i + 1;
            return true;
        }
    }
    // For "//alias {x" the brace is at index 8, so the message names position 9.
    error = "Missing '}' for the '{' at position " + std::to_string(at + 1) + ".";
    return false;
}

// Returns null for a verb not in the table, such as none; it is called only for the removal verbs,
// which are all listed.
const verb_form *form_of(automation_verb verb) {
    for (const verb_form &f : kForms)
        if (f.verb == verb)
            return &f;
    return nullptr;
}

// ---------------------------------------------------------------- running

// "/REGEX/" is a regular expression; anything else plain text.
void read_pattern(const std::string &arg, std::string &pattern, pattern_kind &kind) {
    // At least two characters are needed, so "/" alone stays plain text while "//" becomes an
    // empty regular expression.
    if (arg.size() >= 2 && arg.front() == '/' && arg.back() == '/') {
        pattern = arg.substr(1, arg.size() - 2);
        kind = pattern_kind::regex;
    } else {
        pattern = arg;
        kind = pattern_kind::text;
    }
}

std::string braced(const std::string &text) {
    return "{" + text + "}";
}

// Two spaces, the pattern in braces, then each action the trigger has, its group in brackets and
// its state flags; a gag-only trigger of group x gives "  {orc} gag [x]".
std::string trigger_line(const trigger_def &t, bool paused) {
    std::string line = "  " + braced(pattern_source(t));
    if (!t.commands.empty())
        line += " " + braced(join_commands(t.commands));
    if (t.highlight != kNoColour)
        line += std::string(" highlight ") + (t.highlight_line ? "line " : "") +
                colour_text(t.highlight);
    if (t.gag)
        line += " gag";
    if (!t.sound.empty())
        line += " sound " + t.sound;
    if (t.speak)
        line += " speak";
    if (t.notify)
        line += " notify";
    // The group is always shown, an empty one as "[]".
    line += " [" + t.group + "]";
    if (!t.enabled)
        line += " (disabled)";
    if (paused)
        line += " (paused)";
    return line;
}

using trigger_filter = bool (*)(const trigger_def &);

// These filters decide which listing and which removal verb a trigger belongs to; one trigger may
// pass several.
bool lists_as_trigger(const trigger_def &t) {
    return t.has_commands();
}
bool lists_as_highlight(const trigger_def &t) {
    return t.highlight != kNoColour;
}
bool lists_as_gag(const trigger_def &t) {
    return t.gag;
}

void list_triggers(const automation_engine &engine, trigger_filter filter, const char *title,
                   const char *none, const std::string &only, std::vector<std::string> &messages) {
    // The lines are gathered first so that the heading can be the none text when nothing matched;
    // only is compared with the pattern as it is listed.
    std::vector<std::string> lines;
    for (size_t i = 0; i < engine.triggers().size(); i++) {
        const trigger_def &t = engine.triggers()[i];
        if (filter(t) && (only.empty() || pattern_source(t) == only))
            lines.push_back(trigger_line(t, engine.trigger_paused(i)));
    }
    messages.push_back(lines.empty() ? none : title);
    messages.insert(messages.end(), lines.begin(), lines.end());
}

void list_aliases(const automation_engine &engine, const std::string &only,
                  std::vector<std::string> &messages) {
    std::vector<std::string> lines;
    for (const alias_def &a : engine.aliases()) {
        // Regex aliases are listed and filtered in slash form, so "//alias {/x/}" lists only the
        // regex alias x.
        std::string name = a.is_pattern ? "/" + a.name + "/" : a.name;
        if (only.empty() || name == only)
            lines.push_back("  " + braced(name) + " " + braced(join_commands(a.commands)) +
                            (a.enabled ? "" : " (disabled)"));
    }
    messages.push_back(lines.empty() ? "No aliases." : "Aliases:");
    messages.insert(messages.end(), lines.begin(), lines.end());
}

void run_alias(automation_engine &engine, const parsed_automation_command &c,
               std::vector<std::string> &messages) {
    // With fewer than two arguments nothing is defined: all aliases are listed, or only the one
    // named by the first argument.
    if (c.args.size() < 2) {
        list_aliases(engine, c.args.empty() ? std::string() : c.args[0], messages);
        return;
    }
    alias_def alias;
    pattern_kind kind;
    read_pattern(c.args[0], alias.name, kind);
    alias.is_pattern = kind == pattern_kind::regex;
    alias.commands = split_commands(c.args[1]);
    std::string error;
    // A plain name containing a space or tab is refused before the engine sees it; regex names may
    // contain them.
    if (alias.name.find_first_of(" \t") != std::string::npos && !alias.is_pattern)
        messages.push_back("An alias name is one word: " + braced(alias.name) + " was not added.");
    else if (!engine.set_alias(alias, error))
        messages.push_back(error);
    else
        messages.push_back("Alias " + braced(c.args[0]) + " is " + braced(c.args[1]) + ".");
}

// Sets one kind of action on the trigger of a pattern, keeping its others.
void define_trigger(automation_engine &engine, const std::string &source,
                    void (*apply)(trigger_def &, const parsed_automation_command &),
                    const parsed_automation_command &c, std::vector<std::string> &messages) {
    trigger_def t;
    read_pattern(source, t.pattern, t.kind);
    // Starting from the stored trigger of the same pattern and kind keeps its other actions, group
    // and flags; apply replaces only its own fields.
    if (const trigger_def *old = engine.find_trigger(t.pattern, t.kind))
        t = *old;
    apply(t, c);
    std::string error;
    if (!t.has_action()) {
        // "//trigger {orc} {}": nothing left for the pattern to do.
        bool removed = engine.remove_trigger(t.pattern, t.kind);
        // "Removed" appears only when a stored trigger existed for the pattern and was dropped.
        messages.push_back(removed ? "Removed " + braced(source) + "."
                                   : "Nothing to do for " + braced(source) + ".");
    } else if (!engine.set_trigger(t, error))
        messages.push_back(error);
    else
        messages.push_back("Trigger" + trigger_line(t, false).substr(1) + ".");
}

void apply_commands(trigger_def &t, const parsed_automation_command &c) {
    t.commands = split_commands(c.args[1]);
    // An empty or missing third argument keeps the trigger's current group.
    if (c.args.size() > 2 && !c.args[2].empty())
        t.group = c.args[2];
}

void apply_highlight(trigger_def &t, const parsed_automation_command &c) {
    // The colour has already been parsed once in run_trigger_kind before this is reached.
    parse_colour(c.args[1], t.highlight);
}

void apply_gag(trigger_def &t, const parsed_automation_command &) {
    t.gag = true;
}

void clear_commands(trigger_def &t) {
    t.commands.clear();
}
void clear_highlight(trigger_def &t) {
    t.highlight = kNoColour;
    t.highlight_line = false;
}
void clear_gag(trigger_def &t) {
    t.gag = false;
}

// Takes one kind of action away; a trigger left with none goes.
void undefine_trigger(automation_engine &engine, const parsed_automation_command &c,
                      void (*clear)(trigger_def &), trigger_filter had,
                      std::vector<std::string> &messages) {
    trigger_def t;
    read_pattern(c.args[0], t.pattern, t.kind);
    const trigger_def *old = engine.find_trigger(t.pattern, t.kind);
    // Nothing is changed unless the stored trigger has this kind of action.
    if (!old || !had(*old)) {
        messages.push_back("Nothing to remove for " + braced(c.args[0]) + ".");
        return;
    }
    t = *old;
    clear(t);
    std::string error;
    // After clearing, the trigger is stored again if another action remains, and dropped
    // otherwise.
    if (t.has_action())
        engine.set_trigger(t, error);
    else
        engine.remove_trigger(t.pattern, t.kind);
    messages.push_back("Removed " + braced(c.args[0]) + ".");
}

void run_group(automation_engine &engine, const parsed_automation_command &c,
               std::vector<std::string> &messages) {
    // Two arguments switch a group; "on" and "off" are compared ignoring case, so "ON" works and
    // any other word gets the usage text.
    if (c.args.size() == 2) {
        bool on = strcasecmp(c.args[1].c_str(), "on") == 0;
        if (!on && strcasecmp(c.args[1].c_str(), "off") != 0) {
            messages.push_back("Usage: //group {NAME} on|off");
            return;
        }
        engine.set_group(c.args[0], on);
        messages.push_back("Group " + braced(c.args[0]) + (on ? " is on." : " is off."));
        return;
    }
    // Names come from both the triggers and the engine's groups, then are sorted and made unique,
    // so a group appears once whether or not any trigger uses it.
    std::vector<std::string> names;
    for (const trigger_def &t : engine.triggers())
        names.push_back(t.group);
    for (const auto &g : engine.groups())
        names.push_back(g.first);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> lines;
    // With one argument only that group is listed, and an unknown name gives "No groups."
    for (const std::string &n : names)
        if (c.args.empty() || n == c.args[0])
            lines.push_back("  " + braced(n) + (engine.group_on(n) ? " on" : " off"));
    messages.push_back(lines.empty() ? "No groups." : "Groups:");
    messages.insert(messages.end(), lines.begin(), lines.end());
}

void run_trigger_kind(automation_engine &engine, const parsed_automation_command &c,
                      std::vector<std::string> &messages) {
    std::string only = c.args.empty() ? std::string() : c.args[0];
    switch (c.verb) {
    case automation_verb::trigger:
        // Fewer than two arguments list all triggers or those of one pattern; two or three define.
        if (c.args.size() < 2)
            list_triggers(engine, lists_as_trigger, "Triggers:", "No triggers.", only, messages);
        else
            define_trigger(engine, c.args[0], apply_commands, c, messages);
        return;
    case automation_verb::highlight: {
        // The colour is checked here so that a bad name is rejected before any trigger is touched.
        int rgb = 0;
        if (c.args.size() < 2)
            list_triggers(engine, lists_as_highlight, "Highlights:", "No highlights.", only,
                          messages);
        else if (!parse_colour(c.args[1], rgb))
            messages.push_back("Unknown colour " + braced(c.args[1]) +
                               ": a name such as red or bright red, or #rrggbb.");
        else
            define_trigger(engine, c.args[0], apply_highlight, c, messages);
        return;
    }
    // Only gag reaches this branch, because run_automation_command sends every other verb
    // elsewhere; any argument defines the gag.
    default:
        if (c.args.empty())
            list_triggers(engine, lists_as_gag, "Gags:", "No gags.", only, messages);
        else
            define_trigger(engine, c.args[0], apply_gag, c, messages);
    }
}

} // namespace

parsed_automation_command parse_automation_command(const std::string &line) {
    parsed_automation_command out;
    // An empty or blank line keeps verb none, which run_automation_command returns as false.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return out;
    // The verb ends at a space, a tab or a '{', so "//alias{x}{y}" reads as "//alias" with two
    // braced arguments.
    size_t end = line.find_first_of(" \t{", at);
    end = end == std::string::npos ? line.size() : end;
    std::string word = line.substr(at, end - at);
    const verb_form *form = nullptr;
    for (const verb_form &f : kForms)
        if (strcasecmp(word.c_str(), f.word) == 0)
            form = &f;
    if (!form)
        return out;
    out.verb = form->verb;
    at = end;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
        // For "//gag orc elf", "orc" is read, then at the 'e' (index 10) the count already equals
        // max_args 1, so the error names position 11.
        if (out.args.size() == static_cast<size_t>(form->max_args)) {
            out.error = std::string("Too many arguments at position ") + std::to_string(at + 1) +
                        ": " + form->usage;
            return out;
        }
        std::string arg;
        // On a parse error the arguments read so far stay in out.args; callers check error first.
        if (!read_argument(line, at, arg, out.error))
            return out;
        out.args.push_back(arg);
    }
    return out;
}

bool run_automation_command(automation_engine &engine, const std::string &line,
                            std::vector<std::string> &messages) {
    parsed_automation_command c = parse_automation_command(line);
    // false means the line is not an automation command; every recognised verb returns true, even
    // with an error.
    if (c.verb == automation_verb::none)
        return false;
    if (!c.error.empty()) {
        messages.push_back(c.error);
        return true;
    }
    bool removal = c.verb == automation_verb::unalias || c.verb == automation_verb::untrigger ||
                   c.verb == automation_verb::unhighlight || c.verb == automation_verb::ungag;
    // The removal verbs need exactly one argument and print their usage rather than listing.
    if (removal && c.args.size() != 1) {
        messages.push_back(std::string("Usage: ") + form_of(c.verb)->usage);
        return true;
    }
    std::string error;
    switch (c.verb) {
    case automation_verb::alias:
        run_alias(engine, c, messages);
        break;
    case automation_verb::unalias: {
        std::string name;
        pattern_kind kind;
        // The regex or text kind is dropped: the alias is removed by the bare name, so both
        // "{/x/}" and "{x}" ask for the name x.
        read_pattern(c.args[0], name, kind);
        messages.push_back(engine.remove_alias(name) ? "Removed " + braced(c.args[0]) + "."
                                                     : "No alias " + braced(c.args[0]) + ".");
        break;
    }
    case automation_verb::untrigger:
        undefine_trigger(engine, c, clear_commands, lists_as_trigger, messages);
        break;
    case automation_verb::unhighlight:
        undefine_trigger(engine, c, clear_highlight, lists_as_highlight, messages);
        break;
    case automation_verb::ungag:
        undefine_trigger(engine, c, clear_gag, lists_as_gag, messages);
        break;
    case automation_verb::group:
        run_group(engine, c, messages);
        break;
    default:
        run_trigger_kind(engine, c, messages);
    }
    return true;
}

const std::vector<std::string> &automation_help_lines() {
    // Built once on the first call and returned by reference for the rest of the program.
    static const std::vector<std::string> lines = {
        "//alias                  - {NAME} {COMMANDS}: a word for commands (a;b, $1..$9, $*)",
        "//trigger                - {PATTERN} {COMMANDS} [{GROUP}]: answer server text",
        "//highlight              - {PATTERN} {COLOUR}: colour server text (red, #rrggbb)",
        "//gag                    - {PATTERN}: hide server lines",
        "//group                  - {NAME} on|off: switch a group of triggers",
        "//unalias {NAME}, //untrigger, //unhighlight, //ungag {PATTERN} - remove",
        "(a PATTERN is plain text, or /REGEX/; without arguments each lists its own)",
    };
    return lines;
}
