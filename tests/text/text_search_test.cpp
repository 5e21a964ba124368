#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/text/text_test_support.h"
#include "text/text_search.h"

namespace {

// Each match as "line:offset" of the display line it begins on.
std::string describe_matches(const orvo_text_store &store, const text_search &search) {
    std::string out;
    for (uint64_t at : search.matches()) {
        int line = store.line_of_offset(at);
        if (!out.empty())
            out += ' ';
        out += std::to_string(line) + ":" + std::to_string(at - store.line_start_offset(line));
    }
    return out;
}

std::string selected(const orvo_text_store &store) {
    std::string out;
    if (!store.has_mouse_selection() || !store.selection_text(out))
        return "<none>";
    return out;
}

struct SearchCase {
    const char *name;
    std::vector<std::string> appends;
    int width; // pixels, 10 per character
    const char *query;
    bool match_case;
    const char *matches;
};

class SearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, MatchPositions) {
    const SearchCase &c = GetParam();
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(c.width);
    for (const std::string &text : c.appends)
        store.AppendRawText(text.c_str());
    text_search search;
    search.set_query(c.query, c.match_case);
    search.run(store);
    EXPECT_EQ(describe_matches(store, search), c.matches) << describe_lines(store);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTable,
    ::testing::Values(
        SearchCase{"IgnoresCase",
                   {"Hello world\nHELLO again\nhello"},
                   1000,
                   "hello",
                   false,
                   "0:0 1:0 2:0"},
        SearchCase{"MatchesCase", {"Hello world\nHELLO again\nhello"}, 1000, "HELLO", true, "1:0"},
        SearchCase{"FoldsOnlyLetters", {"a[b a{b A[B"}, 1000, "a[b", false, "0:0 0:8"},
        SearchCase{"AcrossAppends", {"the dra", "gon ", "sleeps"}, 1000, "dragon", false, "0:4"},
        // "abcdefghij" wraps into "abcde|fghij" at 5 characters.
        SearchCase{"AcrossAWrap", {"xx abcdefghij yy"}, 60, "defg", false, "1:3"},
        SearchCase{"NotAcrossALineFeed", {"abc\ndef"}, 1000, "cd", false, ""},
        SearchCase{"NoOverlaps", {"aaaaa"}, 1000, "aa", false, "0:0 0:2"},
        SearchCase{"EmptyQuery", {"abc"}, 1000, "", false, ""},
        SearchCase{"LongerThanAnything", {"abc\ndef"}, 1000, "abcdefabcdef", false, ""},
        SearchCase{"EmptyStore", {}, 1000, "a", false, ""},
        // High bytes are stored as the client shows them; a query with them
        // looks for the same stand-ins, tabs for spaces, control bytes for
        // nothing.
        SearchCase{"DotsAndTabs", {"caf. au\tlait"}, 1000, "caf\xc3\xa9", false, ""},
        SearchCase{"DotQuery", {"caf. and..."}, 1000, "f.", false, "0:2"},
        SearchCase{"TabInQuery", {"ab\tc"}, 1000, "b\t", false, "0:1"},
        SearchCase{"ControlBytesDropped",
                   {"abc"},
                   1000,
                   "a\x01"
                   "b",
                   false,
                   "0:0"}),
    [](const ::testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

TEST(Search, MatchCrossingTheStorePagesIsFound) {
    // The store's pages are 16 KiB at first: put a match across the first
    // page boundary and one across a later 2 MiB one.
    orvo_text_store store;
    set_fixed_widths(store);
    store.wrap_enabled = 0;
    std::string text(16384 - 3, 'x');
    text += "needle";
    text += std::string(4 << 20, 'y');
    store.AppendRawText(text.c_str());
    text_search search;
    search.set_query("NEEDLE", false);
    search.run(store);
    ASSERT_EQ(search.count(), 1u);
    EXPECT_EQ(search.matches()[0], 16384u - 3);
    search.set_query("needle", true);
    search.run(store);
    EXPECT_EQ(search.count(), 1u);

    // Every boundary of the big pages: a match straddling each one.
    std::string y(3, 'y');
    search.set_query("yyyy", true);
    search.run(store);
    EXPECT_EQ(search.count(), (text.size() - 16384 - 3) / 4);
}

TEST(Search, StepsOlderAndNewerGoingRound) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.AppendRawText("tell one\ntell two\ntell three\n");
    text_search search;
    search.set_query("tell", false);
    search.run(store);
    EXPECT_EQ(search.status(), "3 found");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(search.step(store, text_search::older));
        seen.push_back(search.status());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3 of 3", "2 of 3", "1 of 3", "3 of 3"}));
    search.step(store, text_search::newer);
    EXPECT_EQ(search.status(), "1 of 3");
    EXPECT_EQ(search.current_line(store), 0);

    text_search fresh;
    fresh.set_query("TELL", false);
    fresh.run(store);
    fresh.step(store, text_search::newer);
    EXPECT_EQ(fresh.status(), "1 of 3");

    search.set_query("nobody", false);
    search.run(store);
    EXPECT_FALSE(search.step(store, text_search::older));
    EXPECT_EQ(search.status(), "not found");
    EXPECT_EQ(search.current_line(store), -1);
    EXPECT_FALSE(search.select_current(store));
}

TEST(Search, TypingMoreKeepsTheCurrentMatchWhereItCan) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.AppendRawText("ab one\nac two\nab three\nac four\n");
    text_search search;
    search.set_query("a", false);
    search.run(store);
    search.step(store, text_search::older); // "ac four"
    search.step(store, text_search::older); // "ab three"
    EXPECT_EQ(search.current_line(store), 2);
    search.set_query("ab", false);
    search.run(store);
    EXPECT_EQ(search.current_line(store), 2);
    EXPECT_EQ(search.status(), "2 of 2");
    // The current text no longer matches: the nearest older match.
    search.set_query("ac", false);
    search.run(store);
    EXPECT_EQ(search.current_line(store), 1);
}

TEST(Search, UpdateFindsNewTextIncludingAMatchBegunBefore) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.AppendRawText("a drag");
    text_search search;
    search.set_query("dragon", false);
    search.run(store);
    EXPECT_EQ(search.count(), 0u);
    store.AppendRawText("on roars\nanother dragon");
    search.update(store);
    EXPECT_EQ(describe_matches(store, search), "0:2 1:8");
    search.update(store); // nothing new: nothing found twice
    EXPECT_EQ(search.count(), 2u);

    store.Clear();
    store.AppendRawText("x");
    search.update(store);
    EXPECT_EQ(search.count(), 0u);
}

TEST(Search, ReWrapKeepsTheMatchAndItsSelection) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(1000);
    store.AppendRawText("first line\nthe quick brown fox jumps over the lazy dog\nlast\n");
    text_search search;
    search.set_query("fox jumps", false);
    search.run(store);
    ASSERT_TRUE(search.step(store, text_search::older));
    EXPECT_EQ(describe_matches(store, search), "1:16");
    ASSERT_TRUE(search.select_current(store));
    EXPECT_EQ(selected(store), "fox jumps");

    // Narrow: "the quick brown |fox jumps over |..." the match is now on a
    // later display line, and still the same text.
    store.set_wrap_width(160);
    store.recalc_line_sizes();
    EXPECT_EQ(search.current_line(store), 2) << describe_lines(store);
    ASSERT_TRUE(search.select_current(store));
    EXPECT_EQ(selected(store), "fox jumps");

    // Narrower still: the match itself is wrapped.
    store.set_wrap_width(60);
    store.recalc_line_sizes();
    ASSERT_TRUE(search.select_current(store));
    EXPECT_EQ(selected(store), "fox jumps") << describe_lines(store);
}

// Where a query is found in text, the slow and obvious way.
std::vector<uint64_t> every_match(const std::string &text, std::string query) {
    auto lower = [](std::string s) {
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string hay = lower(text);
    query = lower(query);
    std::vector<uint64_t> out;
    for (size_t at = hay.find(query); at != std::string::npos;
         at = hay.find(query, at + query.size()))
        out.push_back(at);
    return out;
}

// With room for only a few positions, stepping through a thousand matches
// both ways, across appends and a new query, still lands on every one in
// turn, while what is kept stays bounded.
TEST(Search, KeepsOnlyTheMatchesAroundTheCurrentOne) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(120);
    std::string text;
    for (int i = 0; i < 1000; i++)
        text += "tell " + std::to_string(i) + (i % 3 ? " aside\n" : " Tell\n");
    store.AppendRawText(text.c_str());
    const std::vector<uint64_t> all = every_match(text, "tell");
    ASSERT_EQ(all.size(), 1334u);

    text_search search(8);
    search.set_query("tell", false);
    search.run(store);
    EXPECT_EQ(search.count(), all.size());
    EXPECT_LE(search.matches().size(), 16u);
    auto check = [&](size_t index) {
        ASSERT_EQ(search.current(), long(index));
        ASSERT_EQ(search.current_offset(), all[index]);
        ASSERT_LE(search.matches().size(), 16u);
        ASSERT_EQ(search.status(), std::to_string(index + 1) + " of " + std::to_string(all.size()));
    };
    // Older from below the last line: the newest first, then round.
    for (size_t n = 0; n < all.size() + 5; n++) {
        ASSERT_TRUE(search.step(store, text_search::older));
        check((2 * all.size() - 1 - n) % all.size());
    }
    for (size_t n = 0; n < 40; n++) {
        ASSERT_TRUE(search.step(store, text_search::newer));
        check((all.size() - 4 + n) % all.size());
    }
    // Text arrives while an old match is current: it is counted, the
    // current one stays, and stepping newer walks into the new text.
    size_t at = size_t(search.current());
    std::string more;
    for (int i = 0; i < 100; i++)
        more += "TELL more\n";
    store.AppendRawText(more.c_str());
    std::vector<uint64_t> now = every_match(text + more, "tell");
    search.update(store);
    EXPECT_EQ(search.count(), now.size());
    EXPECT_EQ(search.current_offset(), all[at]);
    EXPECT_LE(search.matches().size(), 16u);
    for (size_t n = at + 1; n < now.size(); n++) {
        ASSERT_TRUE(search.step(store, text_search::newer));
        ASSERT_EQ(search.current_offset(), now[n]);
    }
    // A new query keeps the current match on the same text, or the nearest
    // older match, however far from the kept ones.
    search.step(store, text_search::newer); // round to the oldest
    for (int n = 0; n < 600; n++)
        search.step(store, text_search::newer);
    uint64_t was = search.current_offset();
    search.set_query("tell", false);
    search.run(store);
    EXPECT_EQ(search.current_offset(), was);
    search.set_query("tell 1", false);
    search.run(store);
    std::vector<uint64_t> ones = every_match(text + more, "tell 1");
    auto nearest = std::upper_bound(ones.begin(), ones.end(), was) - 1;
    EXPECT_EQ(search.current_offset(), *nearest);
    EXPECT_EQ(search.current(), long(nearest - ones.begin()));
}

TEST(Search, CurrentLogicalLineSpansTheWrappedLine) {
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(60); // 5 characters a display line
    store.AppendRawText("first\nxx abcdefghij yy\nlast");
    text_search search;
    search.set_query("fgh", false);
    search.run(store);
    ASSERT_TRUE(search.step(store, text_search::older));
    uint64_t begin = 0, end = 0;
    ASSERT_TRUE(search.current_logical_line(store, &begin, &end));
    std::string line;
    store.copy_text(begin, end, line);
    EXPECT_EQ(line, "xx abcdefghij yy");
    search.set_query("nothing", false);
    search.run(store);
    EXPECT_FALSE(search.current_logical_line(store, &begin, &end));
}

struct ClickCase {
    const char *name;
    int width;
    int line, offset;
    const char *word;
    const char *logical_line;
};

class ClickTable : public ::testing::TestWithParam<ClickCase> {};

// The text below at 10 pixels per character; "wide" does not wrap.
TEST_P(ClickTable, WordAndLine) {
    const ClickCase &c = GetParam();
    orvo_text_store store;
    set_fixed_widths(store);
    store.set_wrap_width(c.width);
    store.AppendRawText("Gandalf says: see http://example.org/a_b-c.html now\n"
                        "(Frodo_2) left.\n\nend");
    EXPECT_EQ(select_word_at(store, c.line, c.offset), *c.word != 0) << describe_lines(store);
    EXPECT_EQ(selected(store), *c.word ? c.word : "<none>");
    EXPECT_EQ(select_logical_line_at(store, c.line, c.offset), *c.logical_line != 0);
    EXPECT_EQ(selected(store), *c.logical_line ? c.logical_line : "<none>");
}

const char *kFirst = "Gandalf says: see http://example.org/a_b-c.html now";

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTable,
    ::testing::Values(ClickCase{"FirstWord", 10000, 0, 0, "Gandalf", kFirst},
                      ClickCase{"WordWithColon", 10000, 0, 10, "says:", kFirst},
                      ClickCase{"UrlWhole", 10000, 0, 25, "http://example.org/a_b-c.html", kFirst},
                      ClickCase{"OnASpace", 10000, 0, 7, "", kFirst},
                      ClickCase{"PastTheLineEnd", 10000, 1, 40, "", "(Frodo_2) left."},
                      ClickCase{"Parentheses", 10000, 1, 3, "Frodo_2", "(Frodo_2) left."},
                      ClickCase{"EndingDot", 10000, 1, 12, "left.", "(Frodo_2) left."},
                      ClickCase{"EmptyLine", 10000, 2, 0, "", ""},
                      ClickCase{"LastLine", 10000, 3, 1, "end", "end"},
                      // At 12 characters the link wraps over three display
                      // lines: clicking its middle still takes it whole, and
                      // the logical line joins every piece.
                      ClickCase{"WrappedUrl", 120, 3, 2, "http://example.org/a_b-c.html", kFirst},
                      ClickCase{"MissingLine", 10000, 99, 0, "", ""}),
    [](const ::testing::TestParamInfo<ClickCase> &info) { return std::string(info.param.name); });

} // namespace
