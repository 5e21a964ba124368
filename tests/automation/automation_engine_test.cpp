/*
 * Tests automation_engine's alias expansion and its trigger matching. Aliases are added through
 * set_alias or set_trigger. A typed line goes to expand(), which queues outgoing commands for
 * take_command to drain one at a time. A server line goes to process_line with a millisecond time,
 * and the commands, highlight spans, gag and messages it yields come back in a line_outcome. The
 * trigger table runs twice, once with Hyperscan scanning and once with PCRE2 alone, and both runs
 * must give the same outcome. The runaway tests use that time argument to show the per-trigger and
 * overall command limits.
 */
#include "automation/automation_engine.h"
#include "automation/trigger_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An alias keyed by its first word; pattern_alias flips is_pattern to match its name as a regex.
alias_def word_alias(const std::string &name, std::vector<std::string> commands) {
    alias_def a;
    a.name = name;
    a.commands = std::move(commands);
    return a;
}

alias_def pattern_alias(const std::string &pattern, std::vector<std::string> commands) {
    alias_def a = word_alias(pattern, std::move(commands));
    a.is_pattern = true;
    return a;
}

// Builds a trigger that has only commands. highlight() then adds a colour, given as 0xRRGGBB.
trigger_def trigger(const std::string &pattern, pattern_kind kind,
                    std::vector<std::string> commands = {}) {
    trigger_def t;
    t.pattern = pattern;
    t.kind = kind;
    t.commands = std::move(commands);
    return t;
}

trigger_def highlight(const std::string &pattern, pattern_kind kind, int rgb) {
    trigger_def t = trigger(pattern, kind);
    t.highlight = rgb;
    return t;
}

// Takes every queued command, in the order expand queued them, and empties the queue.
std::vector<outgoing_command> drain(automation_engine &engine) {
    std::vector<outgoing_command> out;
    outgoing_command c;
    while (engine.take_command(c))
        out.push_back(c);
    return out;
}

void add(automation_engine &engine, const alias_def &a) {
    std::string error;
    ASSERT_TRUE(engine.set_alias(a, error)) << error;
}

void add(automation_engine &engine, const trigger_def &t) {
    std::string error;
    ASSERT_TRUE(engine.set_trigger(t, error)) << error;
}

// The time defaults to 0, which the runaway tests replace with rising timestamps in milliseconds.
line_outcome run_line(automation_engine &engine, const std::string &line, int64_t now = 0) {
    line_outcome out;
    engine.process_line(line.data(), line.size(), now, out);
    return out;
}

// ------------------------------------------------------------------ aliases

struct alias_case {
    std::vector<alias_def> aliases;
    std::string typed;
    std::vector<outgoing_command> sent;
};

TEST(Aliases, ExpandTypedLines) {
    // A word alias matches only when its name is the whole first word ("kick" is not "k"). $1 is
    // the first argument. $* is all the argument text with inner spaces kept and the end trimmed.
    // A missing $3 gives an empty string, and $$ gives a literal '$'. Lines beginning "//" are
    // marked as client commands. A pattern alias does nothing unless its regex matches, so "^go"
    // lets "ago" through unchanged.
    const std::vector<alias_case> cases = {
        {{}, "look", {{"look", false}}},
        {{}, "//help", {{"//help", true}}},
        {{word_alias("k", {"kill $1", "grin"})}, "k orc", {{"kill orc", false}, {"grin", false}}},
        {{word_alias("k", {"kill $1"})}, "kick orc", {{"kick orc", false}}},
        {{word_alias("gt", {"tell $1 $*"})},
         "gt bob hi  there ",
         {{"tell bob bob hi  there", false}}},
        {{word_alias("x", {"say $3|$1|$$1"})}, "x a b", {{"say |a|$1", false}}},
        // No argument named: the arguments follow the last command.
        {{word_alias("k", {"stand", "kill"})},
         "k big orc",
         {{"stand", false}, {"kill big orc", false}}},
        // An alias that uses its own name sends that word, not itself again.
        {{word_alias("look", {"look", "score"})}, "look", {{"look", false}, {"score", false}}},
        // Aliases nest through other aliases, and may give client commands.
        {{word_alias("a", {"b $1"}), word_alias("b", {"say $1", "//echo $1"})},
         "a hi",
         {{"say hi", false}, {"//echo hi", true}}},
        {{pattern_alias("^go (?<dir>\\w+) (\\d+)$", {"run $2 ${dir}", "$$${nope}"})},
         "go north 3",
         {{"run 3 north", false}, {"$${nope}", false}}},
        {{pattern_alias("^go", {"x"})}, "ago", {{"ago", false}}},
    };
    for (const alias_case &c : cases) {
        automation_engine engine;
        for (const alias_def &a : c.aliases)
            add(engine, a);
        std::vector<std::string> messages;
        // Even when no alias applies, expand returns true and queues the typed line as it is.
        EXPECT_TRUE(engine.expand(c.typed, messages)) << c.typed;
        EXPECT_EQ(drain(engine), c.sent) << c.typed;
        EXPECT_TRUE(messages.empty());
    }
}

// a1 through a8 make exactly eight expansions, which is allowed. Putting a0 in front makes nine,
// and the whole expansion is refused.
TEST(Aliases, NestingStopsAfterEightWithNothingSent) {
    automation_engine engine;
    // a1 -> a2 -> ... -> a8 -> "look": eight expansions.
    for (int i = 1; i <= 8; i++)
        add(engine, word_alias("a" + std::to_string(i),
                               {i < 8 ? "a" + std::to_string(i + 1) : "look", "x"}));
    std::vector<std::string> messages;
    ASSERT_TRUE(engine.expand("a1", messages));
    EXPECT_EQ(drain(engine).front().text, "look");

    add(engine, word_alias("a0", {"say first", "a1"}));
    // The refusal also discards "say first", which had already been expanded before the depth was
    // hit, so the queue stays empty.
    EXPECT_FALSE(engine.expand("a0", messages));
    EXPECT_EQ(engine.waiting(), 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Aliases nest more than 8 deep at \"a8\": nothing was sent.");

    // Two aliases calling each other are stopped the same way.
    add(engine, word_alias("ping", {"pong"}));
    add(engine, word_alias("pong", {"ping"}));
    messages.clear();
    EXPECT_FALSE(engine.expand("ping", messages));
    EXPECT_EQ(messages.size(), 1u);
}

// Three levels of ten commands each come to 10*10*10 = 1000 commands, over the limit of 500. The
// expansion is refused and nothing is queued.
TEST(Aliases, AnExpansionThatExplodesIsRefused) {
    automation_engine engine;
    std::vector<std::string> ten(10, "b");
    add(engine, word_alias("a", ten));
    add(engine, word_alias("b", std::vector<std::string>(10, "c")));
    add(engine, word_alias("c", std::vector<std::string>(10, "say")));
    std::vector<std::string> messages;
    EXPECT_FALSE(engine.expand("a", messages));
    EXPECT_EQ(engine.waiting(), 0u);
    EXPECT_EQ(messages.at(0), "An alias made more than 500 commands: nothing was sent.");
}

TEST(Aliases, WaitingCommandsDropInOneCall) {
    automation_engine engine;
    add(engine, word_alias("walk", {"n", "n", "e", "open door"}));
    std::vector<std::string> messages;
    engine.expand("walk", messages);
    outgoing_command first;
    ASSERT_TRUE(engine.take_command(first));
    EXPECT_EQ(first.text, "n");
    // One of the four commands was already taken, so drop_waiting discards and counts the
    // remaining 3.
    EXPECT_EQ(engine.drop_waiting(), 3u);
    EXPECT_FALSE(engine.take_command(first));
}

TEST(Aliases, ADisabledAliasIsNotUsed) {
    automation_engine engine;
    alias_def a = word_alias("k", {"kill"});
    a.enabled = false;
    add(engine, a);
    std::vector<std::string> messages;
    engine.expand("k orc", messages);
    // The disabled alias is skipped, so the typed line goes out as it is.
    EXPECT_EQ(drain(engine), (std::vector<outgoing_command>{{"k orc", false}}));
}

// ----------------------------------------------------------------- triggers

struct trigger_case {
    std::string name;
    std::vector<trigger_def> triggers;
    std::string line;
    std::vector<outgoing_command> commands;
    std::vector<highlight_span> highlights;
    bool gag;
};

// The four kinds are: text, a literal substring match; line, which must equal the whole line;
// start, which must be at the very beginning (" HP:" with its leading space fails); and regex, a
// PCRE-style regex with captures. Highlight spans are {start, end, rgb} with the end exclusive,
// and matching is case-sensitive, so "Orc" is not coloured. "25 gold" starts at 8 and is 7 long,
// giving {8, 15}.
std::vector<trigger_case> trigger_table() {
    trigger_def gag = trigger("spam", pattern_kind::text);
    gag.gag = true;
    trigger_def whole = highlight("tells you", pattern_kind::text, 0x00FF00);
    whole.highlight_line = true;
    trigger_def off = trigger("orc", pattern_kind::text, {"flee"});
    off.enabled = false;
    trigger_def grouped = trigger("orc", pattern_kind::text, {"flee"});
    grouped.group = "combat";
    return {
        {"nothing defined", {}, "An orc arrives.", {}, {}, false},
        {"plain text anywhere",
         {trigger("orc", pattern_kind::text, {"kill orc"})},
         "An orc arrives.",
         {{"kill orc", false}},
         {},
         false},
        {"plain text is literal",
         {trigger("a.c", pattern_kind::text, {"x"})},
         "abc",
         {},
         {},
         false},
        {"plain text with regex bytes",
         {trigger("(1+1)*[x]", pattern_kind::text, {"y"})},
         "say (1+1)*[x]!",
         {{"y", false}},
         {},
         false},
        {"whole line only",
         {trigger("You are hungry.", pattern_kind::line, {"eat"})},
         "You are hungry. Very.",
         {},
         {},
         false},
        {"whole line",
         {trigger("You are hungry.", pattern_kind::line, {"eat"})},
         "You are hungry.",
         {{"eat", false}},
         {},
         false},
        {"line start", {trigger("HP:", pattern_kind::start, {"x"})}, " HP: 10", {}, {}, false},
        {"regex captures",
         {trigger("^(\\w+) tells you '(?<what>.*)'$", pattern_kind::regex,
                  {"tell $1 you said ${what}", "$$0=$0"})},
         "Bob tells you 'hi there'",
         {{"tell Bob you said hi there", false}, {"$0=Bob tells you 'hi there'", false}},
         {},
         false},
        {"regex Hyperscan cannot take (backreference)",
         {trigger("(\\w+) and \\1", pattern_kind::regex, {"echo $1"})},
         "salt and salt",
         {{"echo salt", false}},
         {},
         false},
        {"regex Hyperscan cannot take, no match",
         {trigger("(\\w+) and \\1", pattern_kind::regex, {"echo $1"})},
         "salt and pepper",
         {},
         {},
         false},
        {"lookbehind",
         {trigger("(?<=big )orc", pattern_kind::regex, {"run"})},
         "a big orc",
         {{"run", false}},
         {},
         false},
        {"highlight every occurrence",
         {highlight("orc", pattern_kind::text, 0xFF0000)},
         "orc, orc and Orc",
         {},
         {{0, 3, 0xFF0000}, {5, 8, 0xFF0000}},
         false},
        {"highlight a regex match",
         {highlight("\\d+ gold", pattern_kind::regex, 0xFFFF55)},
         "You get 25 gold coins.",
         {},
         {{8, 15, 0xFFFF55}},
         false},
        {"highlight the line", {whole}, "Bob tells you hi", {}, {{0, 16, 0x00FF00}}, false},
        {"gag", {gag}, "buy spam now", {}, {}, true},
        {"disabled", {off}, "An orc", {}, {}, false},
        {"several together, in order",
         {trigger("orc", pattern_kind::text, {"a"}), highlight("An", pattern_kind::start, 1),
          trigger("/never/", pattern_kind::text, {"b"}),
          trigger("rc$", pattern_kind::regex, {"c"})},
         "An orc",
         {{"a", false}, {"c", false}},
         {{0, 2, 1}},
         false},
        // Server text never chooses a client command nor an argument of one.
        {"capture starting with //",
         {trigger("^say (.*)$", pattern_kind::regex, {"$1"})},
         "say //quit",
         {{"//quit", false}},
         {},
         false},
        {"capture inside a client command, braces removed",
         {trigger("^(\\S+) enters", pattern_kind::regex, {"//highlight {$1} {red}"})},
         "x}{y enters",
         {{"//highlight {xy} {red}", true}},
         {},
         false},
        {"empty line",
         {trigger("^$", pattern_kind::regex, {"blank"})},
         "",
         {{"blank", false}},
         {},
         false},
        {"group member", {grouped}, "An orc", {{"flee", false}}, {}, false},
    };
}

// Builds a fresh engine for each row, so rows never share definitions or rate counts.
void check_table(bool use_hyperscan) {
    for (const trigger_case &c : trigger_table()) {
        automation_engine engine;
        engine.set_use_hyperscan(use_hyperscan);
        for (const trigger_def &t : c.triggers)
            add(engine, t);
        line_outcome out = run_line(engine, c.line);
        EXPECT_EQ(out.commands, c.commands) << c.name;
        EXPECT_EQ(out.highlights, c.highlights) << c.name;
        EXPECT_EQ(out.gag, c.gag) << c.name;
        EXPECT_TRUE(out.messages.empty()) << c.name;
    }
}

TEST(Triggers, TableWithHyperscan) {
    // On a processor Hyperscan cannot run on, the test is skipped rather than failed; the
    // PCRE2-only table still runs.
    if (!trigger_matcher::hyperscan_usable())
        GTEST_SKIP() << "Hyperscan cannot run on this processor";
    check_table(true);
}

TEST(Triggers, TableWithPcre2Alone) {
    check_table(false);
}

TEST(Triggers, HyperscanTakesWhatItCanAndPrefiltersOrListsTheRest) {
    if (!trigger_matcher::hyperscan_usable())
        GTEST_SKIP() << "Hyperscan cannot run on this processor";
    trigger_matcher m;
    // The backreference and the lookbehind cannot be scanned exactly. Each is either scanned with
    // a prefilter or left out of the scan and listed for a separate check. The second argument
    // turns Hyperscan on.
    m.build({{"orc", pattern_kind::text},
             {"(\\w+) and \\1", pattern_kind::regex},
             {"(?<=big )orc", pattern_kind::regex}},
            true);
    EXPECT_TRUE(m.scans());
    EXPECT_EQ(m.prefiltered() + m.unscanned(), 2u);
    const std::string line = "nothing here";
    // The line holds no "orc", so pattern 0, which is scanned exactly, cannot be a candidate. Only
    // ids 1 and 2 may appear.
    for (unsigned id : m.candidates(line.data(), line.size()))
        EXPECT_NE(id, 0u); // only the patterns it could not scan exactly
}

// While "combat" is off its trigger neither sends nor gags, and that line is not counted.
// gagged_lines counts only the first and third lines: 2.
TEST(Triggers, GroupsSwitchTogetherAndGagsAreCounted) {
    automation_engine engine;
    trigger_def a = trigger("orc", pattern_kind::text, {"flee"});
    a.group = "combat";
    a.gag = true;
    add(engine, a);
    EXPECT_EQ(run_line(engine, "an orc").commands.size(), 1u);
    engine.set_group("combat", false);
    EXPECT_TRUE(run_line(engine, "an orc").commands.empty());
    engine.set_group("combat", true);
    EXPECT_TRUE(run_line(engine, "an orc").gag);
    EXPECT_EQ(engine.gagged_lines(), 2);
}

TEST(Triggers, SoundSpeechAndNotificationAreReported) {
    automation_engine engine;
    trigger_def t = trigger("tells you", pattern_kind::text);
    t.sound = "bell";
    t.speak = t.notify = true;
    add(engine, t);
    line_outcome out = run_line(engine, "Bob tells you hi");
    EXPECT_EQ(out.sounds, std::vector<std::string>{"bell"});
    EXPECT_TRUE(out.speak && out.notify && !out.gag);
    out = run_line(engine, "Bob says hi");
    EXPECT_TRUE(out.sounds.empty() && !out.speak && !out.notify);
}

// Alias expansion of trigger commands is limited to words that come from the trigger's own text.
TEST(Triggers, AliasesApplyToTriggerCommandsNamedByTheTrigger) {
    automation_engine engine;
    add(engine, word_alias("k", {"kill $1", "grin"}));
    add(engine, pattern_alias("quit", {"//quit"}));
    add(engine, trigger("^(\\w+) arrives", pattern_kind::regex, {"k $1", "$1 x", "say $1 quit"}));
    line_outcome out = run_line(engine, "k arrives");
    // "k $1" is the player's alias; "$1 x" starts with server text, so it is
    // sent as it is even though that text is an alias name; a pattern alias
    // never looks at a trigger's command.
    EXPECT_EQ(out.commands,
              (std::vector<outgoing_command>{
                  {"kill k", false}, {"grin", false}, {"k x", false}, {"say k quit", false}}));
}

// The error names the regex between slashes and the position at its end (4 for "ab(c"), and the
// refused trigger is not stored.
TEST(Triggers, BadPatternIsRefusedWithItsPosition) {
    automation_engine engine;
    std::string error;
    EXPECT_FALSE(engine.set_trigger(trigger("ab(c", pattern_kind::regex, {"x"}), error));
    EXPECT_EQ(error, "Bad pattern /ab(c/ at position 4: missing closing parenthesis.");
    EXPECT_TRUE(engine.triggers().empty());
}

// ------------------------------------------------------------------ runaway

TEST(Runaway, ATriggerFiringMoreThanTwentyTimesASecondIsPaused) {
    // The limit is 20 fires per trigger in one second, in both matcher modes. At 10 ms apart, the
    // 21st fire falls within that second and pauses the trigger.
    for (bool hs : {true, false}) {
        automation_engine engine;
        engine.set_use_hyperscan(hs);
        add(engine, trigger("ping", pattern_kind::text, {"pong"}));
        int64_t now = 5000;
        for (int i = 0; i < 20; i++)
            EXPECT_EQ(run_line(engine, "ping", now += 10).commands.size(), 1u);
        line_outcome out = run_line(engine, "ping", now += 10); // 21st within a second
        EXPECT_TRUE(out.commands.empty());
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_EQ(out.messages[0], "Trigger ping fired more than 20 times in one second and is "
                                   "paused; //group {default} on resumes it.");
        EXPECT_TRUE(engine.trigger_paused(0));
        // A pause does not run out: 5 s later the trigger is still silent. Only switching its
        // group on again resumes it.
        EXPECT_TRUE(run_line(engine, "ping", now += 5000).commands.empty());
        engine.set_group("default", true);
        EXPECT_EQ(run_line(engine, "ping", now += 10).commands.size(), 1u);
    }
}

// Every line is stamped 7000, so all 100 fall in one second. Only the first 20 send "report spam",
// yet every line is still gagged and coloured. The goblin highlight sends no commands and is never
// paused.
TEST(Runaway, APausedTriggerStillHidesAndColours) {
    automation_engine engine;
    trigger_def spam = trigger("spam", pattern_kind::text, {"report spam"});
    spam.gag = true;
    spam.highlight = 0xFF0000;
    add(engine, spam);
    add(engine, highlight("goblin", pattern_kind::text, 0x00FF00));
    // A flood in one chunk: every line at the same time.
    int commands = 0;
    for (int i = 0; i < 100; i++) {
        line_outcome out = run_line(engine, "spam and a goblin", 7000);
        EXPECT_TRUE(out.gag);
        EXPECT_EQ(out.highlights,
                  (std::vector<highlight_span>{{0, 4, 0xFF0000}, {11, 17, 0x00FF00}}));
        commands += static_cast<int>(out.commands.size());
    }
    EXPECT_EQ(commands, 20);
    EXPECT_TRUE(engine.trigger_paused(0));
    EXPECT_FALSE(engine.trigger_paused(1));
    EXPECT_EQ(engine.gagged_lines(), 100);
}

// Firing every 50 ms is 20 fires a second at most, so none of the 100 fires pauses the trigger.
TEST(Runaway, TwentyFiresSpreadOverMoreThanASecondAreFine) {
    automation_engine engine;
    add(engine, trigger("ping", pattern_kind::text, {"pong"}));
    int64_t now = 0;
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(run_line(engine, "ping", now += 50).commands.size(), 1u) << i;
}

// Ten triggers on each line are each asked only 10 times, under the per-trigger limit. The overall
// cap of 50 trigger commands a second is what stops the rest, and its message appears only once
// across the ten lines.
TEST(Runaway, TriggerCommandsAreLimitedToFiftyASecond) {
    automation_engine engine;
    for (int i = 0; i < 10; i++)
        add(engine, trigger("x" + std::to_string(i), pattern_kind::text, {"c"}));
    const std::string line = "x0 x1 x2 x3 x4 x5 x6 x7 x8 x9";
    int sent = 0;
    std::vector<std::string> messages;
    // Ten triggers a line, one line every 30 ms: 100 commands asked in 270 ms.
    for (int i = 0; i < 10; i++) {
        line_outcome out = run_line(engine, line, 1000 + i * 30);
        sent += static_cast<int>(out.commands.size());
        messages.insert(messages.end(), out.messages.begin(), out.messages.end());
    }
    EXPECT_EQ(sent, 50);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Triggers may send 50 commands a second: the others were not sent."}));
    // At 2300 the one-second window has moved past every earlier send, so all 10 commands go out
    // again.
    EXPECT_EQ(run_line(engine, line, 2300).commands.size(), 10u); // a second later
}

} // namespace
