// The tabbed channel window on a real X server: diverted text through the
// text routing, unread marks that appear and clear, clicks on tabs, on a
// tab's square and on the page switch (xdotool), duplicates to the main
// display as the settings say, "//cclear", and the diversion ended at
// disconnect.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/action_table.h"
#include "text/channel_subsystem.h"
#include "text/orvo_channel_window.h"
#include "text_window_x_support.h"

namespace {

class channel_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        initialize_themes();
        create_global_fonts(10);
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        VyConfig::SetChannelWindow(1);
        VyConfig::SetChannelDupe(0);
        frame =
            new wxFrame(nullptr, wxID_ANY, "channel test main", wxPoint(0, 0), wxSize(700, 300));
        frame->Show();
        sub = std::make_unique<channel_subsystem>(frame, host);
        sub->register_actions(actions);
        lay_out();
        ASSERT_TRUE(x_wait::until([this] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        sub.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    void lay_out() {
        EXPECT_EQ(sub->layout_wish().id, pane_id::channel_window);
        sub->place(pane_rect{0, 0, 700, 70});
    }
    void say(const char *channel, const std::string &text) {
        host.router.channel_divert(channel);
        host.router.display_socket_data(text.data(), int(text.size()));
        host.router.channel_undivert();
        sub->on_tick(20);
    }
    orvo_channel_window &win() { return sub->window(); }
    channel_tab *tab(const char *name) { return win().tabs.find(name); }
    orvo_channel_button *button(const char *name) { return win().button_of(tab(name)); }
    orvo_channel_display *display(const char *name) { return win().display_of(tab(name)); }

    routing_host host;
    action_table actions;
    std::unique_ptr<channel_subsystem> sub;
    wxFrame *frame = nullptr;
};

TEST_F(channel_x_test, the_layout_shows_and_hides_the_window) {
    EXPECT_TRUE(win().shown);
    EXPECT_TRUE(win().blank_display->IsShown());
    EXPECT_EQ(win().blank_display->GetPosition().y,
              win().placeholder_button->GetSize().GetHeight() + 1);
    sub->place(pane_rect{0, 0, 0, 0, false}); // logged out, or the setting off
    EXPECT_FALSE(win().shown);
    EXPECT_FALSE(win().blank_display->IsShown());
    EXPECT_FALSE(win().placeholder_button->IsShown());
    EXPECT_FALSE(win().paging_button->IsShown());
}

TEST_F(channel_x_test, unread_marks_appear_and_a_click_on_the_tab_clears_them) {
    EXPECT_TRUE(win().placeholder_button->IsShown());
    EXPECT_TRUE(win().blank_display->IsShown());
    say("gossip", "Ann: hello\n");
    EXPECT_EQ(host.main.text, ""); // channel window on, duplicates off
    ASSERT_NE(tab("(all)"), nullptr);
    EXPECT_EQ(win().tabs.current, tab("(all)"));
    EXPECT_FALSE(win().placeholder_button->IsShown());
    EXPECT_NE(display_text(display("gossip")).find("Ann: hello"), std::string::npos);
    EXPECT_NE(display_text(display("(all)")).find("Ann: hello"), std::string::npos);
    EXPECT_EQ(button("gossip")->get_button_state(), 1); // red: new text
    EXPECT_EQ(button("(all)")->get_button_state(), 0);  // shown
    EXPECT_TRUE(display("(all)")->IsShown());

    ASSERT_TRUE(x_wait::until([this] { return button("gossip")->IsShownOnScreen(); }));
    ASSERT_TRUE(click_until(
        button("gossip"), [this] { return win().tabs.current == tab("gossip"); }, false));
    EXPECT_EQ(button("gossip")->get_button_state(), 0);
    EXPECT_EQ(button("(all)")->get_button_state(), 2); // grey
    EXPECT_TRUE(display("gossip")->IsShown());
    EXPECT_FALSE(display("(all)")->IsShown());

    say("trade", "Bob: selling\n");
    EXPECT_EQ(button("trade")->get_button_state(), 1);
    EXPECT_EQ(button("(all)")->get_button_state(), 1);
    EXPECT_EQ(button("gossip")->get_button_state(), 0);
    // Tabs in byte order after "(all)".
    EXPECT_LT(button("gossip")->GetPosition().x, button("trade")->GetPosition().x);
    EXPECT_LT(button("(all)")->GetPosition().x, button("gossip")->GetPosition().x);
}

TEST_F(channel_x_test, the_square_moves_a_tab_and_the_page_switch_shows_it) {
    say("chat", "x\n");
    say("newbie", "y\n");
    orvo_channel_button *newbie = button("newbie");
    ASSERT_TRUE(x_wait::until([newbie] { return newbie->square->IsShownOnScreen(); }));
    ASSERT_TRUE(click_until(
        newbie->square, [this] { return tab("newbie")->page == 1; }, false));
    EXPECT_FALSE(newbie->IsShown());

    ASSERT_TRUE(click_until(
        win().paging_button, [this] { return win().tabs.page == 1; }, false));
    EXPECT_EQ(win().tabs.current, tab("newbie"));
    EXPECT_TRUE(newbie->IsShown());
    EXPECT_TRUE(display("newbie")->IsShown());
    EXPECT_FALSE(button("chat")->IsShown());
    EXPECT_EQ(win().paging_button->get_button_state(), 1);

    // The only tab of page 1 goes back: the placeholder shows.
    x_wait::until([newbie] { return newbie->square->IsShownOnScreen(); });
    ASSERT_TRUE(click_until(
        newbie->square, [this] { return tab("newbie")->page == 0; }, false));
    EXPECT_TRUE(win().placeholder_button->IsShown());
    EXPECT_TRUE(win().blank_display->IsShown());
}

TEST_F(channel_x_test, duplicates_follow_the_settings) {
    VyConfig::SetChannelDupe(1);
    say("chat", "one\n");
    EXPECT_EQ(host.main.text, "one\n");
    VyConfig::SetChannelDupe(0);
    say("chat", "two\n");
    EXPECT_EQ(host.main.text, "one\n");
    VyConfig::SetChannelWindow(0); // without the window, the main display shows it
    say("chat", "three\n");
    EXPECT_EQ(host.main.text, "one\nthree\n");
}

TEST_F(channel_x_test, cclear_and_disconnect_end_the_diversion) {
    host.router.channel_divert("chat");
    actions.run(action_id::clear_channel);
    EXPECT_TRUE(win().tabs.tabs().empty());
    EXPECT_EQ(host.main.refreshes, 1);
    EXPECT_TRUE(win().placeholder_button->IsShown());
    // Text diverted after the clear waits for the next "chdiv".
    host.router.display_socket_data("lost\n", 5);
    EXPECT_TRUE(win().tabs.tabs().empty());

    host.router.channel_divert("chat");
    EXPECT_TRUE(host.router.channel_diverted());
    sub->on_disconnect(); // the login prompt must not go to a hidden tab
    EXPECT_FALSE(host.router.channel_diverted());
    host.router.display_socket_data("Name: ", 6);
    EXPECT_EQ(host.main.text, "Name: ");
    EXPECT_EQ(display_text(display("chat")).find("Name:"), std::string::npos);
    EXPECT_EQ(tab("chat")->page, 0); // the tabs themselves stay
}

// Escape and Control-Q reach the current tab only through the actions the
// subsystem registers: the state is read through the table, running the
// action lets the held tab follow again, and the other drops its selection.
TEST_F(channel_x_test, escape_reaches_the_current_tab_through_its_actions) {
    say("chat", "Ann: hello\n");
    EXPECT_EQ(actions.checked(action_id::follow_channel), 1);
    win().set_current_channel_scrolling(0);
    EXPECT_EQ(actions.checked(action_id::follow_channel), 0);
    EXPECT_TRUE(actions.run(action_id::follow_channel));
    EXPECT_EQ(win().current_channel_scrolling_enabled(), 1);
    EXPECT_EQ(actions.checked(action_id::follow_channel), 1);
    orvo_text_store &store = win().current_display()->text_window->store;
    store.selection_active = 1;
    EXPECT_TRUE(actions.run(action_id::clear_channel_selection));
    EXPECT_EQ(store.has_mouse_selection(), 0);
}

// The lines of a display after its header, each piece with its colour:
// "[rrggbb]text".
std::vector<std::string> colored_lines_after_header(orvo_ansi_display *d) {
    d->flush_pending();
    const orvo_text_store &s = d->text_window->store;
    std::vector<std::string> out;
    bool past_header = false;
    for (int i = 0; s.line_exists(i); i++) {
        if (!past_header) {
            past_header = s.line_text(i).find("Tabbed display for") != std::string::npos;
            continue;
        }
        // Pieces of one colour side by side are one: where a piece ends
        // depends on how the text was cut on the way, not on what it is.
        std::string line;
        bool first = true;
        text_rgb last = 0;
        s.for_each_chunk(i, [&](const char *p, int n, text_rgb rgb) {
            if (first || rgb != last) {
                char tag[16];
                std::snprintf(tag, sizeof tag, "[%06x]", unsigned(rgb));
                line += tag;
            }
            first = false;
            last = rgb;
            line.append(p, size_t(n));
        });
        out.push_back(line);
    }
    return out;
}

// A tab that is not shown takes its text in when it is shown, exactly as
// the shown tab took the same runs: escapes cut between runs, colours that
// carry over from one run to the next, the order of several channels in
// "(all)". A clear drops what was waiting.
TEST_F(channel_x_test, text_for_a_hidden_tab_appears_complete_when_the_tab_is_shown) {
    const std::vector<std::string> runs = {"\x1b[1;31mAnn: red ", "still red\x1b[0m plain\n\x1b[3",
                                           "2mgreen\nmore gre", "en\x1b[0m\n"};
    for (const std::string &r : runs)
        say("gossip", r); // "(all)" is shown: it takes the runs at once
    orvo_channel_display *gossip = display("gossip");
    ASSERT_TRUE(display("(all)")->IsShown());
    EXPECT_TRUE(gossip->deferred());
    EXPECT_GT(gossip->pending_bytes(), 0u);
    EXPECT_EQ(button("gossip")->get_button_state(), 1); // the unread mark does not wait

    ASSERT_TRUE(x_wait::until([this] { return button("gossip")->IsShownOnScreen(); }));
    ASSERT_TRUE(click_until(
        button("gossip"), [this] { return win().tabs.current == tab("gossip"); }, false));
    EXPECT_EQ(gossip->pending_bytes(), 0u);
    const std::vector<std::string> shown = colored_lines_after_header(gossip);
    EXPECT_EQ(shown, colored_lines_after_header(display("(all)")));
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(gossip->text_window->store.line_text(2), "Ann: red still red plain");
    EXPECT_NE(shown[0].substr(0, 8), shown[0].substr(shown[0].rfind('['), 8)); // red, then plain
    EXPECT_NE(shown[1].substr(0, 8), shown[0].substr(0, 8));                   // green, not red

    // Now "(all)" is the hidden one: the runs of both channels and a line
    // the client writes itself keep their order.
    say("trade", "\x1b[34mBo: blue");
    say("trade", " still\x1b[0m\n");
    EXPECT_GT(display("(all)")->pending_bytes(), 0u);
    display("(all)")->write("(a line of the client's own)\n");
    say("gossip", "Cy: last\n");
    win().switch_tab("(all)");
    EXPECT_FALSE(display("(all)")->deferred());
    EXPECT_EQ(display("(all)")->pending_bytes(), 0u);
    const std::string all = display_text(display("(all)"));
    const size_t ann = all.find("Ann: red"), bo = all.find("Bo: blue still\n"),
                 own = all.find("(a line of the client's own)"), cy = all.find("Cy: last\n");
    EXPECT_TRUE(ann < bo && bo < own && own < cy && cy != std::string::npos) << all;

    // Pending text and a clear: nothing of it comes back with the channel.
    say("trade", "\x1b[31mold text\n");
    EXPECT_GT(display("trade")->pending_bytes(), 0u);
    actions.run(action_id::clear_channel);
    EXPECT_TRUE(win().tabs.tabs().empty());
    say("trade", "new text\n");
    win().switch_tab("trade");
    const std::vector<std::string> after = colored_lines_after_header(display("trade"));
    ASSERT_GE(after.size(), 1u);
    EXPECT_EQ(after[0].substr(8), "new text");
    EXPECT_EQ(display_text(display("(all)")).find("old text"), std::string::npos);
}

// A hidden tab holding megabytes keeps them in pages of several sizes;
// the runs are cut anywhere, escapes included, and the page edges fall
// where they fall. Shown, the tab must match "(all)" line for line.
TEST_F(channel_x_test, megabytes_held_by_a_hidden_tab_come_back_exactly) {
    say("gossip", "first\n");
    std::string stream;
    size_t last_line = 0; // "first" is line 0
    for (int i = 0; stream.size() < (size_t(7) << 19); i++, last_line++)
        stream += "\x1b[" + std::to_string(i % 2) + ";3" + std::to_string(i % 8) + "mline " +
                  std::to_string(i) + (i % 5 ? " \x1b[0m" : "") + " of the gossip\n";
    unsigned cut = 12345;
    for (size_t at = 0; at < stream.size();) {
        cut = cut * 1103515245u + 12345u;
        const size_t n = std::min<size_t>(1 + (cut >> 8) % 9000, stream.size() - at);
        say("gossip", stream.substr(at, n));
        at += n;
    }
    orvo_channel_display *gossip = display("gossip");
    ASSERT_TRUE(gossip->deferred());
    EXPECT_GT(gossip->pending_bytes(), uint64_t(3) << 20);
    win().switch_tab("gossip");
    EXPECT_EQ(gossip->pending_bytes(), 0u);
    const std::vector<std::string> shown = colored_lines_after_header(gossip);
    EXPECT_TRUE(shown == colored_lines_after_header(display("(all)")));
    ASSERT_GT(shown.size(), last_line);
    EXPECT_NE(shown[last_line].find("line " + std::to_string(last_line - 1) + " "),
              std::string::npos);
}

TEST_F(channel_x_test, a_flood_of_channels_and_names_of_every_length) {
    for (int i = 0; i < 10000; i++)
        host.router.channel_divert(("c" + std::to_string(i)).c_str());
    host.router.channel_divert(std::string(999, 'z').c_str());
    host.router.channel_divert("a&b/../c");
    host.router.channel_divert("");
    host.router.channel_divert(nullptr);
    host.router.display_socket_data("x\n", 2);
    host.router.channel_undivert();
    EXPECT_EQ(win().tabs.tabs().size(), channel_tabs::max_tabs);
    for (const auto &t : win().tabs.tabs()) {
        const wxSize s = win().button_of(t.get())->GetSize();
        EXPECT_GE(s.GetWidth(), 1);
        EXPECT_GE(s.GetHeight(), 1);
    }
    // A narrow window keeps every size at one pixel or more.
    sub->place(pane_rect{0, 0, 3, 2});
    EXPECT_GE(button("c1")->GetSize().GetWidth(), 1);
    EXPECT_GE(display("c1")->GetSize().GetHeight(), 1);
}

} // namespace
