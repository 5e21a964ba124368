// Where server text goes as append, divert and channel diversion come and go.
#include "host/text_router.h"
#include <cstring>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Logs every call into one shared string as "name:what ", so the order of writes across the main
// display and the popups is checked in a single comparison.
struct recorder : text_target {
    std::string name;
    std::string *log;
    recorder(std::string n, std::string *l) : name(std::move(n)), log(l) {}
    void note(const std::string &what) { *log += name + ":" + what + " "; }
    void display_socket_data(const char *run, int len) override {
        note(std::string(run, static_cast<size_t>(len)));
    }
    void write(const char *text) override { note("write[" + std::string(text) + "]"); }
    void reset_colors() override {}
    void refresh_text() override {}
    void clear_for_diversion() override { note("cleared"); }
    void end_diversion() override { note("end_diversion"); }
    void end_append() override { note("end_append"); }
    void start_colorflash(const char *) override {}
};

// Finds popups by exact name. An unknown name gives null, which the router answers with a message
// on the main display.
struct popups : popup_directory {
    std::map<std::string, recorder *> windows;
    text_target *find_popup(const char *name) override {
        auto it = windows.find(name);
        return it == windows.end() ? nullptr : it->second;
    }
};

// Logs channel calls to the same string. dupe is what duplicate_to_main answers, so a test can
// turn duplication on between two lines of text.
struct channels : channel_sink {
    std::string *log;
    bool dupe = false;
    explicit channels(std::string *l) : log(l) {}
    void set_divert_channel(const char *name) override {
        *log += std::string("chan=") + name + " ";
    }
    void clear_divert_channel() override { *log += "chan-off "; }
    void channel_display_socket_data(const char *run, int len) override {
        *log += "chan:" + std::string(run, static_cast<size_t>(len)) + " ";
    }
    bool duplicate_to_main() override { return dupe; }
};

struct text_router_test : ::testing::Test {
    std::string log;
    recorder main{"main", &log}, who{"who", &log}, sheet{"sheet", &log};
    popups dir;
    channels chans{&log};
    text_router router{main};

    // Only who and sheet are popups. Channel diversion goes to a channel window only after
    // set_channels, as the bare router below shows.
    text_router_test() {
        dir.windows["who"] = &who;
        dir.windows["sheet"] = &sheet;
        router.set_popups(&dir);
        router.set_channels(&chans);
    }
    void text(const char *t) { router.display_socket_data(t, static_cast<int>(std::strlen(t))); }
};

} // namespace

// Append writes into the popup as it stands, while divert clears it first. Ending either one calls
// the popup's matching end method and sends text back to main.
TEST_F(text_router_test, AppendAndDivertRouteToThePopupUntilEnded) {
    text("a");
    router.vy_append("who");
    text("b");
    router.vy_unappend();
    text("c");
    router.vy_divert("sheet");
    text("d");
    router.vy_undivert();
    text("e");
    EXPECT_EQ(log, "main:a who:b who:end_append main:c sheet:cleared sheet:d "
                   "sheet:end_diversion main:e ");
}

// A divert to an unknown name writes the sorry message between blank lines. It also drops the
// earlier append to who without calling who's end_append.
TEST_F(text_router_test, UnknownPopupReturnsToTheMainDisplayWithAMessage) {
    router.vy_append("who");
    router.vy_divert("nosuch");
    text("x");
    EXPECT_EQ(log, "main:write[\n] main:write[Sorry, no popup window by that name has been "
                   "defined.\n] main:write[\n] main:x ");
    EXPECT_FALSE(router.is_diverted());
}

// Undivert does not fall back to the append to who: y goes to main. A second undivert calls
// end_diversion on main itself.
TEST_F(text_router_test, NestedDiversionsEndAtTheLatest) {
    router.vy_append("who");
    router.vy_divert("sheet");
    text("x");
    router.vy_undivert();
    text("y");
    router.vy_undivert(); // nothing diverted: the main display just refreshes
    EXPECT_EQ(log, "sheet:cleared sheet:x sheet:end_diversion main:y main:end_diversion ");
}

// While a channel is set, text goes to it rather than to who, and also to main when dupe is true.
// channel_undivert sends text back to who, whose divert still stands.
TEST_F(text_router_test, ChannelDiversionWinsOverAPopupAndDuplicatesToMain) {
    router.vy_divert("who");
    router.channel_divert("chat");
    text("hi");
    chans.dupe = true;
    text("yo");
    router.channel_undivert();
    text("z");
    EXPECT_EQ(log, "who:cleared chan=chat chan:hi chan:yo main:yo chan-off who:z ");
}

TEST_F(text_router_test, WithoutAChannelWindowDivertedTextStaysVisible) {
    text_router bare{main};
    bare.channel_divert("chat");
    bare.display_socket_data("kept", 4);
    EXPECT_EQ(log, "main:kept ");
}

// Forgetting the current target sends later text to main. Forgetting another popup, or main
// itself, changes nothing.
TEST_F(text_router_test, AForgottenPopupIsNeverWrittenAgain) {
    router.vy_divert("who");
    router.forget(&sheet); // another window: no change
    EXPECT_TRUE(router.is_diverted());
    router.forget(&who);
    text("after");
    EXPECT_EQ(log, "who:cleared main:after ");
    router.forget(&main); // the main display is never forgotten
    text("still");
    EXPECT_EQ(log, "who:cleared main:after main:still ");
}
