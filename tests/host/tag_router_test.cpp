// Tags as the server sends them, through the real stream parser and router,
// to the receivers they reach. Every case is also fed split at each offset.
#include "host/tag_router.h"
#include "net/orvo_stream_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every named tag the router below knows. A name that is not here and fits neither button family,
// such as "nosuch", "hpx" or "HP", reaches no receiver and leaves no entry.
const char *const kNames[] = {
    "login",    "map",           "walkfail",   "dirs",     "areaname", "combat", "ncombat",
    "uuid",     "enemyhp",       "group",      "xpp",      "event",    "hp",     "sound",
    "bclear",   "window_create", "append",     "unappend", "chdiv",    "chudiv", "divert",
    "undivert", "config",        "autoupdate", "skystate", "icons"};

// Sits between the real parser and the router. Text runs and dispatched tags both land in calls in
// the order they arrive, so one string shows how a byte stream was taken apart.
struct routed : stream_parser_sink {
    tag_router router;
    std::vector<std::string> calls;

    routed() {
        for (const char *n : kNames) {
            std::string name = n;
            // Each receiver records name(args). For map and walkfail it also records len, so
            // ";smap;ab\ncd;emap;" shows 5, with the newline counted as one byte.
            router.add(n, [this, name](const char *args, int len) {
                calls.push_back(name + "(" + args + ")" +
                                (name == "map" || name == "walkfail" ? std::to_string(len) : ""));
            });
        }
        // Function-key names such as "bf3" reach this receiver rather than one registered by name.
        // "bf0" and "bfx" reach neither family.
        router.set_fkey_family([this](const char *name, const char *args) {
            calls.push_back(std::string("fkey ") + name + "(" + args + ")");
        });
        // Hint names such as "b3", "b12" or "b2x" arrive here with the name unchanged. "b0" and a
        // bare "b" reach nothing.
        router.set_hint_family([this](const char *name, const char *args) {
            calls.push_back(std::string("hint ") + name + "(" + args + ")");
        });
    }
    // Reads cut text runs anywhere; what counts is the text between tags.
    void display_socket_data(const char *run, int len) override {
        std::string t(run, static_cast<size_t>(len));
        // A run that follows another run joins it, so text cut by the split comes out as one
        // entry: splitting "hello " after "hel" still gives "text hello ".
        if (!calls.empty() && calls.back().rfind("text ", 0) == 0)
            calls.back() += t;
        else
            calls.push_back("text " + t);
    }
    void process_tagged_data(const char *name, const char *args, int len) override {
        router.dispatch(name, args, len);
    }
    void ring_bell() override {}
    void enable_local_echo() override {}
    void disable_local_echo() override {}
};

// Joins the entries with " | ". No calls gives the empty string, which is what the cases that
// reach no receiver expect.
std::string joined(const std::vector<std::string> &v) {
    std::string out;
    for (const std::string &s : v)
        out += (out.empty() ? "" : " | ") + s;
    return out;
}

// Feeds the bytes in two pieces cut at split. Split 0 or the full length makes one piece empty,
// and the expected calls stay the same.
std::string run(const std::string &bytes, size_t split) {
    routed r;
    orvo_stream_parser parser(r);
    parser.reset();
    parser.process(bytes.data(), static_cast<int>(split));
    parser.process(bytes.data() + split, static_cast<int>(bytes.size() - split));
    return joined(r.calls);
}

} // namespace

TEST(TagRouter, BytesToReceivers) {
    const struct {
        std::string bytes;
        const char *calls;
    } cases[] = {
        {";shp;10 20 30 40 50 60;ehp;", "hp(10 20 30 40 50 60)"},
        {";sHP;1;eHP;", ""},   // case matters
        {";shpx;1;ehpx;", ""}, // a longer name is another name
        {";sh;1;eh;", ""},     // so is a prefix
        {";sbf3;look;ebf3;", "fkey bf3(look)"},
        {";sb3;look;eb3;", "hint b3(look)"},
        {";sb12;x;eb12;", "hint b12(x)"},
        {";tbclear;", "bclear()"}, // a named tag, not button "clear"
        {";sb0;x;eb0;", ""},
        {";sbf0;x;ebf0;", ""},
        {";sbfx;x;ebfx;", ""},
        {";sb2x;y;eb2x;", "hint b2x(y)"}, // the number is read as atoi reads it
        {";tb;", ""},
        {";smap;ab\ncd;emap;", "map(ab\ncd)5"},
        {";swalkfail;n;ewalkfail;", "walkfail(n)1"},
        {"hello ;tunappend; world", "text hello  | unappend() | text  world"},
        {";slogin;Arden\nmore;elogin;", "login(Arden\nmore)"},
        {";tnosuch;", ""},
        {";sevent;vypong;eevent;;sdirs;on AB;edirs;", "event(vypong) | dirs(on AB)"},
    };
    // Tries every offset from 0 to the full length, so the cut falls before, inside and after each
    // marker, name and argument in turn.
    for (const auto &c : cases) {
        for (size_t split = 0; split <= c.bytes.size(); split++)
            ASSERT_EQ(run(c.bytes, split), c.calls) << c.bytes << " split at " << split;
    }
}

// Two receivers on one name run in the order they were added. dispatch reports true for a
// registered name and false for an unknown or null one, and knows matches whole names only.
TEST(TagRouter, SeveralReceiversRunInOrderAndUnknownNamesReportFalse) {
    tag_router r;
    std::string order;
    r.add("dirs", [&](const char *, int) { order += "map "; });
    r.add("dirs", [&](const char *, int) { order += "buttons"; });
    EXPECT_TRUE(r.dispatch("dirs", nullptr, 0));
    EXPECT_EQ(order, "map buttons");
    EXPECT_FALSE(r.dispatch("b3", "x", 1)); // no hint buttons registered
    EXPECT_FALSE(r.dispatch(nullptr, "x", 1));
    EXPECT_TRUE(r.knows("dirs"));
    EXPECT_FALSE(r.knows("dir"));
}

// The first word sets power: 1 for "on", 0 for "OFF", -1 otherwise. The mask needs exactly two
// letters after that word, each counted from A, with the first times 32: "JF" gives 9 * 32 + 5 =
// 293, and anything else gives -1.
TEST(TagRouter, DirsEventAndLoginPayloads) {
    const struct {
        const char *args;
        int power, mask;
    } dirs[] = {
        {"on AB", 1, 1},        {"OFF", 0, -1}, {"on BA", 1, 32}, {"on JF", 1, 9 * 32 + 5},
        {"sideways AB", -1, 1}, {"", -1, -1},   {"on A", 1, -1},  {"on A B", 1, -1},
    };
    for (const auto &d : dirs) {
        dirs_args got = parse_dirs(d.args);
        EXPECT_EQ(got.power, d.power) << d.args;
        EXPECT_EQ(got.mask, d.mask) << d.args;
    }
    // colorflash matches in any case and sets rest to the words after it. logoff matches only in
    // lower case, and vypong only with nothing after it; a miss gives none.
    const char *rest = nullptr;
    EXPECT_EQ(parse_event("colorflash 3 red", &rest), server_event::colorflash);
    EXPECT_STREQ(rest, "3 red");
    EXPECT_EQ(parse_event("ColorFlash", &rest), server_event::colorflash);
    EXPECT_EQ(parse_event("vypong", &rest), server_event::vypong);
    EXPECT_EQ(parse_event("vypong extra", &rest), server_event::none);
    EXPECT_EQ(parse_event("newcreate", &rest), server_event::newcreate);
    EXPECT_EQ(parse_event("logoff", &rest), server_event::logoff);
    EXPECT_EQ(parse_event("Logoff", &rest), server_event::none);
    // The player name is the text before the first newline, or all of it when there is no newline.
    EXPECT_EQ(login_player_name("Arden\nmore text"), "Arden");
    EXPECT_EQ(login_player_name("Arden"), "Arden");
    EXPECT_EQ(login_player_name(""), "");
}
