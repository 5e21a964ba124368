// The dialog's logic without windows: rows by group, fields put back with
// bad patterns and colours refused, switching off, removing, and what a
// sample line would do.
#include "automation/automation_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the fields of a plain trigger, filed under "default" unless a group is given.
definition_fields trigger_fields(const std::string &pattern, const std::string &commands,
                                 const std::string &group = "default") {
    definition_fields f;
    f.pattern = pattern;
    f.commands = commands;
    f.group = group;
    return f;
}

// Flattens the rows to one "group:pattern=action" line each, adding " (off)" for disabled rows, so
// that a whole table can be compared as one string.
std::string describe(const std::vector<editor_row> &rows) {
    std::string out;
    for (const editor_row &r : rows)
        out += r.group + ":" + r.pattern + "=" + r.action + (r.enabled ? "" : " (off)") + "\n";
    return out;
}

// Holds one alias and three triggers in the groups fight, default and chat, added in that order.
// add() asserts inside a void function, so a failure ends only that call.
struct editor_fixture {
    automation_engine engine;
    void add(const definition_fields &f) {
        std::string error;
        ASSERT_TRUE(apply_fields(engine, f, nullptr, error)) << error;
    }
    editor_fixture() {
        definition_fields k;
        k.alias = true;
        k.pattern = "k";
        k.commands = "kill $1";
        add(k);
        add(trigger_fields("attacks you", "flee", "fight"));
        definition_fields bob = trigger_fields("Bob", "");
        // A definition with no commands but a colour is accepted. The editor shows the name "red"
        // as #aa0000.
        bob.colour = "red";
        add(bob);
        add(trigger_fields("tells you", "reply ok", "chat"));
    }
};

} // namespace

TEST(AutomationEditor, RowsByGroupAndEditsThatKeepTheEngineWhole) {
    editor_fixture f;
    // Aliases come first under the heading "Aliases". The triggers follow in the order chat,
    // default, fight, which is the reverse of the order they were added. rows[3] is therefore the
    // fight trigger.
    EXPECT_EQ(describe(editor_rows(f.engine)), "Aliases:k=kill $1\n"
                                               "chat:tells you=reply ok\n"
                                               "default:Bob=highlight #aa0000\n"
                                               "fight:attacks you=flee\n");
    std::vector<editor_row> rows = editor_rows(f.engine);

    // Refused: a bad pattern (with where it is wrong), a bad colour, a trigger that does nothing.
    struct refusal {
        definition_fields fields;
        const char *says;
    };
    definition_fields bad_regex = trigger_fields("(unclosed", "x");
    bad_regex.kind = pattern_kind::regex;
    definition_fields bad_colour = trigger_fields("Bob", "");
    bad_colour.colour = "chartreuse-ish";
    // Each refusal is applied as an edit of rows[3]. After a refusal the number of rows must be
    // unchanged and the edited trigger must keep its pattern.
    const refusal refusals[] = {
        {bad_regex, "at position 9"},
        {bad_colour, "Unknown colour"},
        {trigger_fields("idle", ""), "needs commands"},
    };
    for (const refusal &r : refusals) {
        std::string error;
        EXPECT_FALSE(apply_fields(f.engine, r.fields, &rows[3], error)) << r.says;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
        EXPECT_EQ(editor_rows(f.engine).size(), rows.size());
        EXPECT_EQ(f.engine.triggers()[rows[3].index].pattern, "attacks you");
    }

    // A changed pattern replaces the old definition; off and removed.
    definition_fields moved = fields_of(f.engine, rows[3]);
    moved.pattern = "hits you";
    std::string error;
    ASSERT_TRUE(apply_fields(f.engine, moved, &rows[3], error)) << error;
    // Rows are fetched again after each change. The moved trigger stays in "fight", so it is still
    // rows[3].
    rows = editor_rows(f.engine);
    EXPECT_EQ(rows[3].pattern, "hits you");
    set_row_enabled(f.engine, rows[3], false);
    // Removing the only alias also removes its "Aliases" row.
    remove_row(f.engine, editor_rows(f.engine)[0]);
    EXPECT_EQ(describe(editor_rows(f.engine)), "chat:tells you=reply ok\n"
                                               "default:Bob=highlight #aa0000\n"
                                               "fight:hits you=flee (off)\n");
}

TEST(AutomationEditor, TheSampleLineSaysWhatWouldHappen) {
    editor_fixture f;
    definition_fields gag = trigger_fields("spam", "");
    gag.gag = true;
    f.add(gag);
    // A line to try, and the lines of explanation describe_sample must give for it.
    struct sample {
        const char *line;
        std::vector<std::string> says;
    };
    // One sample may trigger several definitions: the highlight on "Bob" and the commands of
    // "tells you". Aliases apply only when the line is typed, and gags only when it comes from the
    // server.
    const sample samples[] = {
        {"Bob tells you hi", {"\"Bob\" is shown in #aa0000.", "It sends: reply ok"}},
        {"spam spam", {"From the server, the line is hidden (gag)."}},
        {"k orc", {"Typed, it sends: kill orc"}},
        {"nothing here", {"Nothing happens to this line."}},
    };
    for (const sample &s : samples)
        EXPECT_EQ(describe_sample(f.engine, s.line), s.says) << s.line;
    // describe_sample leaves the engine unchanged: the "spam spam" sample would be gagged, yet the
    // gag count stays 0.
    EXPECT_EQ(f.engine.gagged_lines(), 0) << "the player's own engine is not touched";
}
