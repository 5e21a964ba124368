/*
 * Checks the parser and runner for the "//" client commands. The table test feeds raw lines to
 * parse_automation_command and compares the verb, the argument list and the error text. The other
 * tests pass lines through run_automation_command against an automation_engine, then check the
 * messages it returns and what the engine holds afterwards. The last test has an alias queue a
 * "//trigger" command as a client command, runs that command, and then feeds the engine a server
 * line.
 */
#include "automation/automation_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row: the typed line, the verb expected, the arguments with their braces stripped, and
// the error text, which is empty when parsing succeeds.
struct parse_case {
    std::string line;
    automation_verb verb;
    std::vector<std::string> args;
    std::string error;
};

TEST(AutomationCommands, Parse) {
    // Verbs match case-insensitively ("//ALIAS") but only as a whole word ("//aliases" gives
    // none). Arguments may be braced without spaces or bare words. Inner brace pairs stay inside
    // the argument. Positions in errors count from 1: in "//alias {k} {kill" the unclosed '{' is
    // the 13th character. Arguments parsed before an error are kept ({"k"}), except when the error
    // is inside the first argument.
    const std::vector<parse_case> cases = {
        {"look", automation_verb::none, {}, ""},
        {"//aliases", automation_verb::none, {}, ""},
        {"//alias", automation_verb::alias, {}, ""},
        {"//ALIAS {k} {kill $1;grin}", automation_verb::alias, {"k", "kill $1;grin"}, ""},
        {"//alias{k}{kill}", automation_verb::alias, {"k", "kill"}, ""},
        {"//alias k {say {a b}; {c}}", automation_verb::alias, {"k", "say {a b}; {c}"}, ""},
        {"//trigger {/^(\\w+) hits/} {say $1} {combat}",
         automation_verb::trigger,
         {"/^(\\w+) hits/", "say $1", "combat"},
         ""},
        {"//highlight {Bob the Bold} {bright red}",
         automation_verb::highlight,
         {"Bob the Bold", "bright red"},
         ""},
        {"  //gag   {spam}  ", automation_verb::gag, {"spam"}, ""},
        {"//group combat off", automation_verb::group, {"combat", "off"}, ""},
        {"//unalias {k}", automation_verb::unalias, {"k"}, ""},
        {"//alias {k} {kill",
         automation_verb::alias,
         {"k"},
         "Missing '}' for the '{' at position 13."},
        {"//alias {k {x}", automation_verb::alias, {}, "Missing '}' for the '{' at position 9."},
        {"//gag {a} {b}",
         automation_verb::gag,
         {"a"},
         "Too many arguments at position 11: //gag {PATTERN}"},
    };
    for (const parse_case &c : cases) {
        parsed_automation_command p = parse_automation_command(c.line);
        EXPECT_EQ(p.verb, c.verb) << c.line;
        EXPECT_EQ(p.args, c.args) << c.line;
        EXPECT_EQ(p.error, c.error) << c.line;
    }
}

// Asserts that the line was taken as an automation command, and returns only the messages it
// printed.
std::vector<std::string> run(automation_engine &engine, const std::string &line) {
    std::vector<std::string> messages;
    EXPECT_TRUE(run_automation_command(engine, line, messages)) << line;
    return messages;
}

using lines = std::vector<std::string>;

// Covers defining, listing and removing, where a trigger, a highlight and a gag on the same
// pattern are one definition.
TEST(AutomationCommands, DefineListAndRemove) {
    automation_engine engine;
    EXPECT_EQ(run(engine, "//alias"), lines{"No aliases."});
    EXPECT_EQ(run(engine, "//alias {k} {kill $1; grin}"), lines{"Alias {k} is {kill $1; grin}."});
    // The body is split at ';' and each part trimmed, so "kill $1; grin" is stored as two
    // commands, while the listing above re-joins them as typed.
    EXPECT_EQ(engine.find_alias("k")->commands, (lines{"kill $1", "grin"}));
    run(engine, "//alias {/^go (\\w+)$/} {walk $1}");
    EXPECT_EQ(run(engine, "//alias"),
              (lines{"Aliases:", "  {k} {kill $1; grin}", "  {/^go (\\w+)$/} {walk $1}"}));

    run(engine, "//trigger {orc} {kill orc} {combat}");
    // This highlight lands on the existing {orc} trigger, so both listings below show one row with
    // its commands, colour and group.
    run(engine, "//highlight {orc} {#ff8000}");
    run(engine, "//gag {/^Spam/}");
    EXPECT_EQ(run(engine, "//trigger"),
              (lines{"Triggers:", "  {orc} {kill orc} highlight #ff8000 [combat]"}));
    EXPECT_EQ(run(engine, "//highlight"),
              (lines{"Highlights:", "  {orc} {kill orc} highlight #ff8000 [combat]"}));
    // A gag given no group is listed under [default].
    EXPECT_EQ(run(engine, "//gag"), (lines{"Gags:", "  {/^Spam/} gag [default]"}));
    // "default" appears as a group even though no command named it, because the gag went into it.
    EXPECT_EQ(run(engine, "//group"), (lines{"Groups:", "  {combat} on", "  {default} on"}));
    EXPECT_EQ(run(engine, "//group {combat} off"), lines{"Group {combat} is off."});
    EXPECT_FALSE(engine.group_on("combat"));

    // Taking the commands away leaves the highlight; taking that too, nothing.
    EXPECT_EQ(run(engine, "//untrigger {orc}"), lines{"Removed {orc}."});
    // Once the commands are gone, //trigger no longer lists the definition, yet find_trigger still
    // finds it because its highlight remains.
    EXPECT_EQ(run(engine, "//trigger"), lines{"No triggers."});
    ASSERT_NE(engine.find_trigger("orc", pattern_kind::text), nullptr);
    run(engine, "//unhighlight orc");
    EXPECT_EQ(engine.find_trigger("orc", pattern_kind::text), nullptr);
    EXPECT_EQ(run(engine, "//ungag {/^Spam/}"), lines{"Removed {/^Spam/}."});
    // Removing an absent gag and an absent alias reply with different wordings, and both still
    // count as handled commands.
    EXPECT_EQ(run(engine, "//ungag {/^Spam/}"), lines{"Nothing to remove for {/^Spam/}."});
    EXPECT_EQ(run(engine, "//unalias k"), lines{"Removed {k}."});
    EXPECT_EQ(run(engine, "//unalias k"), lines{"No alias {k}."});
}

// Each rejected command replies with one message and adds nothing, which engine.empty() confirms
// at the end.
TEST(AutomationCommands, ErrorsAddNothing) {
    automation_engine engine;
    // For an unclosed parenthesis the position equals the pattern's length: 3 for "a(b".
    EXPECT_EQ(run(engine, "//trigger {/a(b/} {x}"),
              lines{"Bad pattern /a(b/ at position 3: missing closing parenthesis."});
    EXPECT_EQ(run(engine, "//alias {/[z-a]/} {x}"),
              lines{"Bad pattern /[z-a]/ at position 3: range out of order in character class."});
    EXPECT_EQ(run(engine, "//highlight {orc} {mauve}"),
              lines{"Unknown colour {mauve}: a name such as red or bright red, or #rrggbb."});
    EXPECT_EQ(run(engine, "//alias {k k} {x}"),
              lines{"An alias name is one word: {k k} was not added."});
    EXPECT_EQ(run(engine, "//group combat maybe"), lines{"Usage: //group {NAME} on|off"});
    EXPECT_EQ(run(engine, "//untrigger"), lines{"Usage: //untrigger {PATTERN}"});
    // An empty pattern and a trigger with no action are refused with different messages.
    EXPECT_EQ(run(engine, "//trigger {} {x}"), lines{"A trigger needs a pattern."});
    EXPECT_EQ(run(engine, "//trigger {orc} {}"), lines{"Nothing to do for {orc}."});
    EXPECT_TRUE(engine.empty());

    std::vector<std::string> messages;
    // A "//" line with an unknown verb returns false and prints nothing, so the caller can treat
    // it some other way.
    EXPECT_FALSE(run_automation_command(engine, "//help", messages));
    EXPECT_TRUE(messages.empty());
}

// Alias commands may themselves be client commands. Here "$1" fills both the pattern and the group
// arguments.
TEST(AutomationCommands, AnAliasMayDefineATrigger) {
    automation_engine engine;
    run(engine, "//alias {hunt} {//trigger {$1} {kill $1} {hunt}; say hunting $1}");
    std::vector<std::string> messages;
    ASSERT_TRUE(engine.expand("hunt rat", messages));
    outgoing_command c;
    // The first queued command is the expanded "//trigger {rat} {kill rat} {hunt}", flagged as
    // client, ahead of "say hunting rat".
    ASSERT_TRUE(engine.take_command(c));
    EXPECT_TRUE(c.client);
    run(engine, c.text);
    line_outcome out;
    std::string line = "A rat scurries.";
    engine.process_line(line.data(), line.size(), 0, out);
    // The trigger the alias defined fires on "rat", and its command is a server command (client
    // false).
    EXPECT_EQ(out.commands, (std::vector<outgoing_command>{{"kill rat", false}}));
}

} // namespace
