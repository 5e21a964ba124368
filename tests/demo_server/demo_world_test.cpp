// The demo world answers what the client's own menus and dialogs send.
#include "demo_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One session in its own world. The constructor types the name and one more line, the same two
// lines the Control-1 test sends by hand before it looks at the windows made.
struct player {
    demo_world world;
    demo_session session{world};

    explicit player(const char *name) {
        type(name);
        type("anything");
    }
    // What the server sends back for one typed line.
    std::string type(const std::string &line) {
        // The output is cleared first, so the returned text holds only the reply to this line. The
        // newline is added because each line is sent as the client sends it, ending in "\n".
        session.out.clear();
        std::string bytes = line + "\n";
        session.receive(bytes.data(), bytes.size());
        return session.out;
    }
    // Members are destroyed in reverse order, so world.leave runs while both the world and the
    // session still exist.
    ~player() { world.leave(&session); }
};

// The titles of the popup windows made, in the order made.
std::vector<std::string> window_titles(const std::string &out) {
    // Each title is the line after the first newline that follows a ";swindow_create;" marker.
    // Example: "...;swindow_create;\nCharacter Sheet\n" gives "Character Sheet". The search
    // resumes at at + 1 so every marker is found.
    std::vector<std::string> titles;
    const std::string open = ";swindow_create;";
    for (size_t at = out.find(open); at != std::string::npos; at = out.find(open, at + 1)) {
        size_t name_end = out.find('\n', at);
        titles.push_back(out.substr(name_end + 1, out.find('\n', name_end + 1) - name_end - 1));
    }
    return titles;
}

} // namespace

// Each line gets a fresh player. A reply without "Huh?" and a session not set to close count as
// the line being known.
TEST(DemoWorld, KnowsEveryLineTheClientsMenusAndDialogsSend) {
    // About, Help / Basic and More Commands, closing the window, Save and Quit.
    for (const char *line : {"version", "help", "help me", "quit -check", "recall"}) {
        player p("Arden");
        std::string answer = p.type(line);
        EXPECT_EQ(answer.find("Huh?"), std::string::npos) << line;
        EXPECT_FALSE(p.session.closing) << line;
    }
    player p("Arden");
    EXPECT_NE(p.type("version").find("Varnholm demo server"), std::string::npos);
    EXPECT_NE(p.type("quit -check").find("You may leave safely"), std::string::npos);
}

TEST(DemoWorld, MoreCommandsIsAnotherPageThanBasicCommands) {
    player p("Arden");
    std::string basic = p.type("help");
    std::string more = p.type("help me");
    EXPECT_NE(basic, more);
    EXPECT_NE(basic.find("help me"), std::string::npos) << "the basic page points at the other";
    EXPECT_NE(more.find("quit -check"), std::string::npos);
}

// After moving north the player is away from kRecallRoom. recall brings them back with the room
// text and a ";smap;" block; a second recall says "already"; "quit -f" sends the logoff event and
// marks the session as closing.
TEST(DemoWorld, SaveAndQuitRecallsThenLogsOff) {
    player p("Arden");
    p.type("north");
    ASSERT_NE(p.session.room, kRecallRoom);
    std::string recalled = p.type("recall");
    EXPECT_EQ(p.session.room, kRecallRoom);
    EXPECT_NE(recalled.find("Town Square"), std::string::npos);
    EXPECT_NE(recalled.find(";smap;"), std::string::npos) << "the map follows";
    EXPECT_NE(p.type("recall").find("already"), std::string::npos);
    EXPECT_NE(p.type("quit -f").find(";sevent;logoff;eevent;"), std::string::npos);
    EXPECT_TRUE(p.session.closing);
}

// Uses a raw session instead of player so the windows made during the opening two lines can be
// read. Exactly three are made, the last being the Character Sheet. The 8 passed with "help me\n"
// is its byte count.
TEST(DemoWorld, ControlOneOpensTheCharacterSheetTheHelpNames) {
    demo_world world;
    demo_session s(world);
    for (const char *line : {"Arden\n", "anything\n"})
        s.receive(line, std::string(line).size());
    // The client's first popup (Control-1) is the newest window made.
    std::vector<std::string> titles = window_titles(s.out);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles.back(), "Character Sheet");
    s.out.clear();
    s.receive("help me\n", 8);
    EXPECT_NE(s.out.find("Control-1 opens the Character Sheet"), std::string::npos);
    world.leave(&s);
}

// The offer names both update_what and update_path, showing the path with a leading "/", and
// carries the path in an ";sautoupdate;" block.
TEST(DemoWorld, AnUpdateOfferSaysWhatItOffers) {
    player p("Arden");
    p.world.update_path = "client/varnholm";
    p.world.update_what = "the client built from this checkout";
    std::string offer = p.type("update");
    EXPECT_NE(offer.find("A newer client is on its way. The web site offers the client built "
                         "from this checkout (/client/varnholm)."),
              std::string::npos)
        << offer;
    EXPECT_NE(offer.find(";sautoupdate;client/varnholm;eautoupdate;"), std::string::npos);
}
