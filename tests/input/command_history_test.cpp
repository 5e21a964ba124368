// The three command histories: storing, browsing, switching and listing.
#include <gtest/gtest.h>

#include <string>

#include "input/command_history.h"

namespace {

// Builds a history in the given set, which is 1 unless told otherwise, and stores the lines oldest
// first, so the last line listed ends up in slot 2 as the newest.
command_history with_commands(std::initializer_list<const char *> oldest_first, int set = 1) {
    command_history h;
    h.swap_history(set);
    for (const char *c : oldest_first)
        h.history_store(c);
    return h;
}

// Stored commands of the current history, newest first.
std::string stored(const command_history &h) {
    // Slot 2 is taken as the newest stored command and later slots as older ones. Slots 0 and 1
    // are never part of this list, because the browsing tests show them holding the empty line and
    // the saved half-typed line.
    std::string out;
    for (int i = 2; i < command_history::slot_count && h.slot(i); i++)
        out += (out.empty() ? "" : ",") + *h.slot(i);
    return out;
}

// A fresh history starts in set 0 at position 1 with "connect" already stored. Sets 1 and 2 start
// empty, yet slots 0 and 1 exist in every set.
TEST(command_history, starts_with_connect_only_while_disconnected) {
    command_history h;
    EXPECT_EQ(h.history_set(), 0);
    EXPECT_EQ(h.history_position(), 1);
    EXPECT_EQ(stored(h), "connect");
    ASSERT_NE(h.slot(0), nullptr);
    ASSERT_NE(h.slot(1), nullptr);
    for (int set : {1, 2}) {
        h.swap_history(set);
        EXPECT_EQ(stored(h), "") << set;
        EXPECT_NE(h.slot(0), nullptr);
    }
}

// Only a repeat of the newest line is dropped. A line equal to an older one, or differing only in
// case, is stored again: "a","b","b","b","a" keeps three entries, listed newest first as "a,b,a".
TEST(command_history, stores_without_consecutive_duplicates) {
    struct {
        std::initializer_list<const char *> lines;
        const char *expected;
    } cases[] = {
        {{"look", "look"}, "look"},
        {{"look", "say hi", "look"}, "look,say hi,look"},
        {{"a", "b", "b", "b", "a"}, "a,b,a"},
        {{"Look", "look"}, "look,Look"},
    };
    for (const auto &c : cases) {
        command_history h = with_commands(c.lines);
        EXPECT_EQ(stored(h), c.expected);
    }
}

// Slots 2 to 99 hold 98 commands. After 150 stores, slot 2 is cmd150 and slot 99 is cmd53 (150 -
// 97). Slots outside that range, such as 100 or -1, give null instead of failing.
TEST(command_history, keeps_the_newest_98_commands) {
    command_history h;
    h.swap_history(2);
    for (int i = 1; i <= 150; i++)
        h.history_store("cmd" + std::to_string(i));
    EXPECT_EQ(*h.slot(2), "cmd150");
    EXPECT_EQ(*h.slot(99), "cmd53");
    EXPECT_EQ(h.slot(100), nullptr);
    EXPECT_EQ(h.slot(-1), nullptr);

    // Browsing reaches the oldest and stops there.
    std::string shown;
    int steps = 0;
    // Each successful step up moves the position by one, from 1 to 99, so the loop counts 98
    // steps. The next call returns false and leaves the oldest line shown.
    while (h.history_up("", &shown))
        steps++;
    EXPECT_EQ(steps, 98);
    EXPECT_EQ(shown, "cmd53");
    EXPECT_EQ(h.history_position(), 99);
}

// A 6000-character line is kept as its first 4999 characters. Storing also ends browsing: the
// position goes back to 1 and the saved half-typed line in slot 1 is emptied.
TEST(command_history, storing_cuts_long_lines_and_resets_browsing) {
    command_history h = with_commands({"one", "two"});
    std::string shown;
    ASSERT_TRUE(h.history_up("typed", &shown));
    h.history_store(std::string(6000, 'x'));
    EXPECT_EQ(h.slot(2)->size(), 4999u);
    EXPECT_EQ(h.history_position(), 1);
    EXPECT_EQ(*h.slot(1), "");
}

// One browsing step: what the editor holds, what happens, what is shown.
struct browse_step {
    char op; // 'u' up, 'd' down
    // The text the editor holds when the step is taken; it may differ from what the previous step
    // showed.
    const char *editing;
    const char *result; // text shown, "-" for nothing, "CLEAR" for an emptied line
    // Position expected after the step.
    int position;
};

void run_steps(command_history &h, std::initializer_list<browse_step> steps) {
    int n = 0;
    for (const browse_step &s : steps) {
        std::string shown;
        std::string result = "-";
        if (s.op == 'u') {
            if (h.history_up(s.editing, &shown))
                result = shown;
        } else {
            // Down has three outcomes: show a text, empty the editor, or do nothing, which leaves
            // the result as "-".
            auto d = h.history_down(s.editing, &shown);
            if (d == command_history::down_step::show)
                result = shown;
            else if (d == command_history::down_step::clear)
                result = "CLEAR";
        }
        EXPECT_EQ(result, s.result) << "step " << n;
        EXPECT_EQ(h.history_position(), s.position) << "step " << n;
        n++;
    }
}

// Position 1 is the half-typed line, 2 and up are stored commands, and 0 is an empty line below
// them. Leaving position 1 downwards saves the edited "half!" there, so going up from 0 gives it
// back rather than "half".
TEST(command_history, browsing_keeps_the_half_typed_line) {
    command_history h = with_commands({"one", "two", "three"});
    run_steps(h, {
                     {'u', "half", "three", 2},
                     {'u', "three", "two", 3},
                     {'u', "two", "one", 4},
                     {'u', "one", "-", 4}, // the oldest: nothing older
                     {'d', "one", "two", 3},
                     {'d', "two", "three", 2},
                     {'d', "three", "half", 1}, // back to the saved line
                     {'d', "half!", "", 0},     // the empty slot 0
                     {'d', "", "CLEAR", 0},
                     {'u', "", "half!", 1}, // the line as it was when leaving it
                     {'u', "half!", "three", 2},
                 });
}

// With nothing stored, up fails and stays at 1. Down still reaches slot 0 and saves "typed" on the
// way, and up returns it.
TEST(command_history, browsing_an_empty_history_does_nothing_upwards) {
    command_history h = with_commands({});
    run_steps(h, {{'u', "typed", "-", 1}, {'d', "typed", "", 0}, {'u', "", "typed", 1}});
}

// Each set keeps its own slots and its own position, so set 1 is still at position 2 after the
// switches. Set numbers outside 0 to 2 leave the current set unchanged.
TEST(command_history, each_stage_keeps_its_own_history_and_position) {
    command_history h = with_commands({"name", "password-less"}, 1);
    std::string shown;
    ASSERT_TRUE(h.history_up("", &shown));
    EXPECT_EQ(h.history_position(), 2);

    h.swap_history(2);
    EXPECT_EQ(h.history_position(), 1);
    h.history_store("kill rat");
    h.swap_history(0);
    EXPECT_EQ(stored(h), "connect");
    h.swap_history(7);  // ignored
    h.swap_history(-1); // ignored
    EXPECT_EQ(h.history_set(), 0);
    h.swap_history(1);
    EXPECT_EQ(h.history_position(), 2);
    EXPECT_EQ(stored(h), "password-less,name");
    h.swap_history(2);
    EXPECT_EQ(stored(h), "kill rat");
}

// Only the 19 newest commands are listed, oldest first, numbered down to 1 and right-aligned to
// two places. With 30 stored, c12 to c30 appear and c11 does not.
TEST(command_history, lists_the_19_newest_oldest_first) {
    EXPECT_EQ(with_commands({"look", "say hi"}).history_display_text(),
              "\nRecent Command History:\n 2 - look\n 1 - say hi\n");
    EXPECT_EQ(with_commands({}).history_display_text(), "\nRecent Command History:\n");

    command_history h;
    for (int i = 1; i <= 30; i++)
        h.history_store("c" + std::to_string(i));
    const std::string text = h.history_display_text();
    EXPECT_EQ(text.find("c11"), std::string::npos);
    EXPECT_NE(text.find("\n19 - c12\n18 - c13"), std::string::npos);
    EXPECT_NE(text.find("\n 1 - c30\n"), std::string::npos);
}

} // namespace
