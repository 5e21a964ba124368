/*
 * Gives the editor dialog its data and its actions, with no windows involved. editor_rows turns
 * the engine's aliases and triggers into display rows that carry engine indices. fields_of and
 * apply_fields move one definition between the engine and the dialog's fields. set_row_enabled and
 * remove_row act on a single row, and describe_sample runs a line through a copy of the engine.
 * Rows stay valid only until the engine next changes, so callers rebuild them after every change.
 */
#include "automation/automation_editor.h"

#include <algorithm>

namespace {

// Lists the actions in a fixed order joined with ", ": commands n and s, a highlight and a gag
// give "n; s, highlight #rrggbb, gag".
std::string trigger_action(const trigger_def &t) {
    std::vector<std::string> parts;
    if (!t.commands.empty())
        parts.push_back(join_commands(t.commands));
    if (t.highlight != kNoColour)
        parts.push_back("highlight " + colour_text(t.highlight));
    if (t.gag)
        parts.push_back("gag");
    if (!t.sound.empty())
        parts.push_back("sound " + t.sound);
    if (t.speak)
        parts.push_back("speak");
    if (t.notify)
        parts.push_back("notify");
    std::string out;
    for (const std::string &p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The same definitions in an engine of their own, with PCRE2 alone: it is
// built quickly and whatever it does leaves the player's engine untouched.
void copy_definitions(const automation_engine &from, automation_engine &to) {
    // Failures are not reported, and one error string serves every call.
    std::string error;
    to.set_use_hyperscan(false);
    for (const alias_def &a : from.aliases())
        to.set_alias(a, error);
    for (const trigger_def &t : from.triggers())
        to.set_trigger(t, error);
    // Groups are copied too, so a trigger in a switched-off group stays silent in the copy as
    // well.
    for (const auto &g : from.groups())
        to.set_group(g.first, g.second);
}

} // namespace

std::vector<editor_row> editor_rows(const automation_engine &engine) {
    std::vector<editor_row> rows;
    for (size_t i = 0; i < engine.aliases().size(); i++) {
        const alias_def &a = engine.aliases()[i];
        editor_row r;
        r.alias = true;
        r.index = i;
        r.group = "Aliases";
        r.pattern = a.is_pattern ? "/" + a.name + "/" : a.name;
        r.action = join_commands(a.commands);
        r.enabled = a.enabled;
        rows.push_back(r);
    }
    // Sorts indices rather than triggers, so each row keeps its trigger's engine index.
    // stable_sort keeps definition order within a group: groups b, a, b at indices 0, 1, 2 give
    // the order 1, 0, 2.
    std::vector<size_t> order(engine.triggers().size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return engine.triggers()[x].group < engine.triggers()[y].group;
    });
    for (size_t i : order) {
        const trigger_def &t = engine.triggers()[i];
        editor_row r;
        r.index = i;
        r.group = t.group;
        r.pattern = pattern_source(t);
        r.action = trigger_action(t);
        r.enabled = t.enabled;
        r.group_on = engine.group_on(t.group);
        rows.push_back(r);
    }
    return rows;
}

definition_fields fields_of(const automation_engine &engine, const editor_row &row) {
    definition_fields f;
    f.alias = row.alias;
    if (row.alias) {
        const alias_def &a = engine.aliases()[row.index];
        f.pattern = a.name;
        f.alias_pattern = a.is_pattern;
        f.commands = join_commands(a.commands);
        f.enabled = a.enabled;
        return f;
    }
    const trigger_def &t = engine.triggers()[row.index];
    f.pattern = t.pattern;
    f.kind = t.kind;
    f.commands = join_commands(t.commands);
    f.group = t.group;
    // No highlight gives an empty field; otherwise the field holds "#rrggbb", which parse_colour
    // reads back.
    f.colour = t.highlight == kNoColour ? "" : colour_text(t.highlight);
    f.gag = t.gag;
    f.enabled = t.enabled;
    return f;
}

namespace {

bool apply_alias(automation_engine &engine, const definition_fields &f, const editor_row *old,
                 std::string &error) {
    alias_def a;
    a.name = f.pattern;
    a.is_pattern = f.alias_pattern;
    a.commands = split_commands(f.commands);
    a.enabled = f.enabled;
    // Checked before the engine is touched, so this refusal changes nothing.
    if (a.commands.empty()) {
        error = "An alias needs commands.";
        return false;
    }
    alias_def previous;
    if (old)
        previous = engine.aliases()[old->index];
    // The new definition goes in first, so if the engine refuses it the old one stays. set_alias
    // replaces in place when the name and kind are the same. The old alias is therefore removed
    // only when its key changed, as when k is renamed kk.
    if (!engine.set_alias(a, error))
        return false;
    if (old && (previous.name != a.name || previous.is_pattern != a.is_pattern))
        engine.remove_alias(previous.name);
    return true;
}

bool apply_trigger(automation_engine &engine, const definition_fields &f, const editor_row *old,
                   std::string &error) {
    trigger_def t;
    if (old)
        t = engine.triggers()[old->index]; // keeps what the dialog does not show
    // Kept so the old trigger can be found and removed if its pattern or kind changes.
    const trigger_def previous = t;
    t.pattern = f.pattern;
    t.kind = f.kind;
    t.commands = split_commands(f.commands);
    t.group = f.group.empty() ? "default" : f.group;
    t.gag = f.gag;
    t.enabled = f.enabled;
    // An empty colour field means no highlight, and clearing the field is how a highlight is
    // removed.
    t.highlight = kNoColour;
    if (!f.colour.empty() && !parse_colour(f.colour, t.highlight)) {
        error = "Unknown colour {" + f.colour + "}: a name such as red or bright red, or #rrggbb.";
        return false;
    }
    // Also counts fields the dialog does not show, such as a kept sound, so a trigger whose only
    // action is a sound passes this check.
    if (!t.has_action()) {
        error = "A trigger needs commands, a colour or a gag.";
        return false;
    }
    if (!engine.set_trigger(t, error))
        return false;
    // With the same key, set_trigger has already replaced the trigger in place with a fresh
    // runaway state. With a different key the new trigger was added, so the old one is removed.
    if (old && (previous.pattern != t.pattern || previous.kind != t.kind))
        engine.remove_trigger(previous.pattern, previous.kind);
    return true;
}

} // namespace

bool apply_fields(automation_engine &engine, const definition_fields &fields,
                  const editor_row *replacing, std::string &error) {
    return fields.alias ? apply_alias(engine, fields, replacing, error)
                        : apply_trigger(engine, fields, replacing, error);
}

void set_row_enabled(automation_engine &engine, const editor_row &row, bool on) {
    // Sends the row back through its fields, so switching takes the same path as an edit; for a
    // trigger this also clears its fire history. The error is not read.
    definition_fields f = fields_of(engine, row);
    f.enabled = on;
    std::string error;
    apply_fields(engine, f, &row, error);
}

void remove_row(automation_engine &engine, const editor_row &row) {
    if (row.alias) {
        engine.remove_alias(engine.aliases()[row.index].name);
    } else {
        const trigger_def &t = engine.triggers()[row.index];
        // The pattern is copied so that the argument does not point into the vector the removal
        // erases from.
        engine.remove_trigger(std::string(t.pattern), t.kind);
    }
}

std::vector<std::string> describe_sample(const automation_engine &engine,
                                         const std::string &sample) {
    // A throwaway engine: its queue, fire counts and modified flag are its own, and the real
    // engine is only read. The time given for the single line is zero.
    automation_engine scratch;
    copy_definitions(engine, scratch);
    std::vector<std::string> out;
    line_outcome o;
    scratch.process_line(sample.data(), sample.size(), 0, o);
    if (o.gag)
        out.push_back("From the server, the line is hidden (gag).");
    for (const highlight_span &h : o.highlights)
        out.push_back(
            "\"" +
            sample.substr(static_cast<size_t>(h.begin), static_cast<size_t>(h.end - h.begin)) +
            "\" is shown in " + colour_text(h.rgb) + ".");
    for (const outgoing_command &c : o.commands)
        out.push_back("It sends: " + c.text);
    for (const std::string &s : o.sounds)
        out.push_back("It plays the sound " + s + ".");
    if (o.speak)
        out.push_back("It is spoken.");
    if (o.notify)
        out.push_back("It makes a desktop notification.");
    std::vector<std::string> messages;
    // As typed: if the only command queued is the sample itself, no alias acted, so nothing is
    // said about it.
    if (scratch.expand(sample, messages)) {
        outgoing_command c;
        std::vector<std::string> typed;
        while (scratch.take_command(c))
            typed.push_back(c.text);
        if (!(typed.size() == 1 && typed[0] == sample))
            out.push_back("Typed, it sends: " + join_commands(typed));
    }
    // Messages from the expansion, such as nesting that goes too deep, are reported as typed
    // results.
    for (const std::string &m : messages)
        out.push_back("Typed: " + m);
    if (out.empty())
        out.push_back("Nothing happens to this line.");
    return out;
}
