// Reverse-incremental search of the histories and the words Tab completes,
// without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/command_history.h"
#include "input/history_search.h"
#include "input/recent_words.h"

// The search looks through the current (in-game) history first and then the other histories.
// Typing narrows the text, older() moves to the next older distinct match, erase() widens the text
// again, and finish() ends the search.
TEST(HistorySearch, NarrowsAsTypedGoesOlderAndGivesTheLineBack) {
    command_history h;
    h.swap_history(history_disconnected);
    h.history_store("connect 4000");
    h.swap_history(history_in_game);
    for (const char *line : {"kill orc", "say hello", "kill rat", "look", "kill rat"})
        h.history_store(line);

    history_search s;
    s.begin(h, "half typed");
    EXPECT_EQ(s.shown_text(), "(search) '': ");
    for (char c : std::string("kil"))
        s.type(c);
    EXPECT_EQ(s.match(), "kill rat");
    s.older(); // the rat again is skipped: the same command is shown once
    EXPECT_EQ(s.match(), "kill orc");
    s.type('l');
    EXPECT_EQ(s.match(), "kill orc") << "a longer text keeps a match that still holds it";
    // No older line in any history holds "kill", so the search fails but still shows its last
    // match.
    s.older();
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.shown_text(), "(failed search) 'kill': kill orc");
    s.erase();
    EXPECT_EQ(s.match(), "kill rat") << "a shorter text searches from the newest again";

    // Other histories come after the current one.
    s.erase();
    // These three erases, together with the one above, empty the text fully before "con" is typed.
    s.erase();
    s.erase();
    for (char c : std::string("con"))
        s.type(c);
    EXPECT_EQ(s.match(), "connect 4000");
    EXPECT_EQ(s.finish(false), "connect 4000");
    EXPECT_FALSE(s.active());

    s.begin(h, "half typed");
    s.type('l');
    // finish(true) gives back the line held when the search began, even though "l" has a match.
    EXPECT_EQ(s.finish(true), "half typed");
    s.begin(h, "half typed");
    s.type('#');
    EXPECT_EQ(s.finish(false), "half typed") << "no match: the line as it was";
}

// Words are collected from server text, newest first and case-sensitive, so "gandalf" and
// "Gandalf" are separate entries. ANSI escape sequences and the line breaks are not part of any
// word.
TEST(RecentWords, NewestFirstWithoutEscapesOrRepeats) {
    recent_words w;
    const std::string text = "Gandalf arrives.\r\n\x1b[1;33mGaladriel\x1b[0m says 'gandalf?'\nGa";
    w.add(text.data(), text.size());
    EXPECT_EQ(w.completions("ga"), (std::vector<std::string>{"gandalf", "Galadriel", "Gandalf"}))
        << "the escape's letters are not a word, the typed prefix itself is no completion";
    EXPECT_EQ(w.completions("gal"), (std::vector<std::string>{"Galadriel"}));
    EXPECT_TRUE(w.completions("zz").empty());

    // Only the last stretch of text is kept, however much arrives.
    std::string flood;
    // 20000 words push the earlier text out of the kept stretch.
    for (int i = 0; i < 20000; i++)
        flood += "noise" + std::to_string(i) + " ";
    w.add(flood.data(), flood.size());
    EXPECT_TRUE(w.completions("Gand").empty());
    // The second argument limits the count; the newest words come first.
    std::vector<std::string> newest = w.completions("noise", 2);
    EXPECT_EQ(newest, (std::vector<std::string>{"noise19999", "noise19998"}));
}
