// Popup windows on a real X server: made by "window_create" as their own
// top-level windows, filled by diverted text, opened and closed by the
// Control-digits, their buttons (clicked with xdotool), the menu and the
// close box, remembered in the profile, and destroyed at disconnect while
// the text routing still points into one of them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <string>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "support/x_wait.h"
#include "text/orvo_popup_button.h"
#include "text/orvo_popup_manager.h"
#include "text/orvo_popup_window.h"
#include "text/popup_subsystem.h"
#include "text_window_x_support.h"

namespace {

class popup_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = open_main_stand_in("popup test main");
        sub = std::make_unique<popup_subsystem>(frame, host);
        sub->register_tags(tags);
        sub->register_actions(actions);
        sub->place(pane_rect{0, 300 - 46, 600, 46});
        ASSERT_TRUE(x_wait::until([this] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        sub.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    void create(const std::string &text) {
        tags.dispatch("window_create", text.c_str(), int(text.size()));
    }
    orvo_popup_manager &popups() { return sub->manager(); }
    void divert(const char *name, const std::string &text) {
        host.router.vy_divert(name);
        host.router.display_socket_data(text.data(), int(text.size()));
        host.router.vy_undivert();
    }

    routing_host host;
    tag_router tags;
    action_table actions;
    std::unique_ptr<popup_subsystem> sub;
    wxFrame *frame = nullptr;
};

TEST_F(popup_x_test, a_server_window_opens_with_its_title_and_fills_with_diverted_text) {
    create("score\nYour Score\n40 12\nscore\nnowrap");
    create("score\nAgain\n1 1\nx\n"); // the same name again does nothing
    ASSERT_EQ(popups().window_count(), 1u);
    orvo_popup_window *w = popups().find_window("score");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsTopLevel());
    EXPECT_FALSE(w->IsShown()); // hidden until opened
    EXPECT_EQ(w->GetTitle(), "Your Score");
    EXPECT_EQ(popups().button_of("score")->get_name(), std::string("score"));
    EXPECT_EQ(popups().menu()->FindItem(12437)->GetItemLabelText(), "score");
    EXPECT_EQ(VyConfig::GetPopupData("score").columns, 40);

    actions.run(popup_toggle_action(1));
    EXPECT_FALSE(x_wait::window_on_screen("Your Score").empty());
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(host.commands, std::vector<std::string>{"vylwindow open score"});
    // The refresh command is the server's text: straight to the server.
    EXPECT_EQ(host.raw_sends, std::vector<std::string>{"score"});
    EXPECT_TRUE(popups().menu()->FindItem(12437)->IsChecked());
    EXPECT_EQ(popups().button_of("score")->get_button_state(), 1);

    divert("score", "Strength 18\nWisdom 12\n");
    EXPECT_EQ(display_text(w->display), "Strength 18\nWisdom 12\n\n");
    divert("score", "Strength 19\n"); // a diversion replaces the content
    EXPECT_EQ(display_text(w->display), "Strength 19\n\n");
    host.router.vy_append("score");
    host.router.display_socket_data("Luck 3\n", 7);
    host.router.vy_unappend();
    EXPECT_EQ(display_text(w->display), "Strength 19\nLuck 3\n\n");
    EXPECT_EQ(host.main.text, "");

    // Control-1 again closes it and tells the server.
    actions.run(popup_toggle_action(1));
    EXPECT_TRUE(x_wait::until([w] { return !w->IsShown(); }));
    EXPECT_EQ(host.commands.back(), "vylwindow close score");
    EXPECT_FALSE(popups().menu()->FindItem(12437)->IsChecked());
}

TEST_F(popup_x_test, the_button_click_and_the_close_box_open_and_hide_never_destroy) {
    create("who\nWho is on\n30 8\nwho\n");
    orvo_popup_window *w = popups().find_window("who");
    orvo_popup_button *b = popups().button_of("who");
    ASSERT_TRUE(x_wait::until([b] { return b->IsShownOnScreen(); }));
    // Under a bare X server a frame shown from inside a click is mapped
    // late; the window's own state is what the press changed.
    ASSERT_TRUE(click_until(b, [w] { return w->IsShown(); }));
    EXPECT_EQ(host.commands, std::vector<std::string>{"vylwindow open who"});
    x_wait::handled();

    // The close box: the window hides, tells the server, and stays.
    w->Close();
    EXPECT_TRUE(x_wait::until([w] { return !w->IsShown(); }));
    EXPECT_EQ(host.commands.back(), "vylwindow close who");
    EXPECT_EQ(popups().find_window("who"), w);
    EXPECT_EQ(b->get_button_state(), 0);

    EXPECT_TRUE(click_until(b, [w] { return w->IsShown(); }));
    x_wait::handled();
    EXPECT_TRUE(click_until(b, [w] { return !w->IsShown(); }));
    EXPECT_EQ(host.commands.size(), 4u); // open, close, open, close
    EXPECT_EQ(host.raw_sends, (std::vector<std::string>{"who", "who"}));
}

TEST_F(popup_x_test, control_digits_count_the_row_then_the_menu_only_windows) {
    host.state = conn_not_logged_in;
    create("A\nA\n10 2\n\n");
    create("M\nM\n10 2\n\nmenuonly");
    create("B\nB\n10 2\n\n");
    actions.run(popup_toggle_action(1));
    EXPECT_TRUE(host.commands.empty()); // only while playing
    host.state = conn_playing;
    EXPECT_FALSE(popups().button_of("M")->IsShown());
    actions.run(popup_toggle_action(3));
    actions.run(popup_toggle_action(1));
    actions.run(popup_toggle_action(4)); // nothing there
    ASSERT_EQ(host.commands.size(), 2u);
    EXPECT_EQ(host.commands[0], "vylwindow open M");
    EXPECT_EQ(host.commands[1], "vylwindow open B");
    // Empty refresh commands: an empty line each, the server's own text.
    EXPECT_EQ(host.raw_sends, (std::vector<std::string>{"", ""}));
    // The menu lists B, M, A from the top; each item toggles its own window.
    wxMenu *m = popups().menu();
    EXPECT_EQ(m->FindItemByPosition(0)->GetItemLabelText(), "B");
    EXPECT_EQ(m->FindItemByPosition(1)->GetItemLabelText(), "M");
    EXPECT_EQ(m->FindItemByPosition(2)->GetItemLabelText(), "A");
    EXPECT_EQ(m->GetMenuItemCount(), 3u + 2u); // a separator, then the reset item
    popups().menu_select(m->FindItemByPosition(2)->GetId());
    EXPECT_EQ(host.commands.back(), "vylwindow open A");
}

TEST_F(popup_x_test, disconnect_while_diverted_destroys_the_windows_and_text_goes_to_main) {
    create("score\nScore\n20 5\nscore\n");
    orvo_popup_window *w = popups().find_window("score");
    wxWeakRef<orvo_popup_window> alive(w);
    host.router.vy_divert("score");
    EXPECT_EQ(&host.router.output(), static_cast<text_target *>(w->display));
    sub->on_disconnect();
    EXPECT_EQ(popups().window_count(), 0u);
    EXPECT_EQ(popups().menu()->GetMenuItemCount(), 1u);
    EXPECT_EQ(popups().menu()->FindItemByPosition(0)->GetItemLabelText(), "Not Connected");
    EXPECT_FALSE(popups().menu()->IsEnabled(orvo_popup_manager::menu_not_connected_id));
    EXPECT_TRUE(x_wait::until([&] { return !alive; }));
    // The diversion points at the main display, not at the freed one.
    EXPECT_FALSE(host.router.is_diverted());
    host.router.display_socket_data("after\n", 6);
    host.router.vy_undivert();
    EXPECT_EQ(host.main.text, "after\n");
    // A popup name that no longer exists is reported in the main display.
    host.router.vy_append("score");
    EXPECT_NE(host.main.text.find("Sorry, no popup window"), std::string::npos);
}

TEST_F(popup_x_test, positions_are_remembered_and_windows_off_screen_come_back) {
    create("score\nScore\n20 5\nscore\n");
    orvo_popup_window *w = popups().find_window("score");
    actions.run(popup_toggle_action(1));
    ASSERT_FALSE(x_wait::window_on_screen("Score").empty());
    w->SetSize(200, 150, 333, 222);
    EXPECT_TRUE(x_wait::until([w] { return w->GetPosition() == wxPoint(200, 150); }));
    sub->on_disconnect(); // a restart starts from the saved profile
    popup_data d = VyConfig::GetPopupData("score");
    EXPECT_EQ(d.x, 200);
    EXPECT_EQ(d.y, 150);
    EXPECT_EQ(d.width, 333);
    EXPECT_EQ(d.height, 222);

    create("score\nScore\n20 5\nscore\n");
    w = popups().find_window("score");
    EXPECT_EQ(w->GetPosition(), wxPoint(200, 150));
    EXPECT_EQ(w->GetSize(), wxSize(333, 222));

    // Remembered far off the screen, with a size beyond twice the screen.
    sub->on_disconnect();
    d.x = -50000;
    d.y = 90000;
    d.width = 1000000000;
    d.height = 1000000000;
    VyConfig::SavePopupData(d);
    create("score\nScore\n20 5\nscore\n");
    w = popups().find_window("score");
    const wxSize screen = wxGetDisplaySize();
    EXPECT_LE(w->GetSize().GetWidth(), 2 * screen.GetWidth());
    actions.run(popup_toggle_action(1));
    EXPECT_TRUE(x_wait::until([w] { return w->GetPosition() == wxPoint(48, 48); }));
}

TEST_F(popup_x_test, hostile_window_create_payloads) {
    create("only a name");
    create("a\nb\n1 1\nrefresh"); // the options line never began
    EXPECT_EQ(popups().window_count(), 0u);
    // The refresh command is the server's text: "//quit" is never run.
    create("Salt & Pepper\nS&P\n0 1000000000\n//quit\n");
    create("a/../../b\nslash\n999999999999 0\nlook\n");
    create(std::string(999, 'n') + "\nlong\n40 12\nlook\n");
    ASSERT_EQ(popups().window_count(), 3u);
    EXPECT_EQ(popups().menu()->FindItem(12437)->GetItemLabelText(), "Salt & Pepper");
    actions.run(popup_toggle_action(3));
    // "//quit" goes to the server as text; the client's own commands never
    // see it.
    EXPECT_EQ(host.commands, std::vector<std::string>{"vylwindow open Salt & Pepper"});
    EXPECT_EQ(host.raw_sends, std::vector<std::string>{"//quit"});
    popups().menu_select(12437);
    EXPECT_EQ(host.commands.back(), "vylwindow close Salt & Pepper");
    // Diverted by the full 999-character name: the first 99 find it.
    EXPECT_NE(popups().find_window(std::string(999, 'n').c_str()), nullptr);
    // A tab would give the menu item an accelerator that takes the
    // player's Control-Q; bytes beyond 7 bits would empty the title.
    create("x\tCtrl+Q\n\xff\xfeTitle\n10 2\n\n");
    wxMenuItem *item = popups().menu()->FindItem(12440);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), "x Ctrl+Q");
    EXPECT_EQ(std::unique_ptr<wxAcceleratorEntry>(item->GetAccel()), nullptr);
    EXPECT_EQ(popups().find_window("x\tCtrl+Q")->GetTitle(), "..Title");
    // Its refresh command is empty: an empty line, still the server's text.
    actions.run(popup_toggle_action(1));
    EXPECT_EQ(host.raw_sends, (std::vector<std::string>{"//quit", ""}));
    EXPECT_EQ(host.commands.back(), "vylwindow open x\tCtrl+Q");
}

// A server that keeps making windows: the newest always appears, in the
// place of the oldest one that is not open, and the player is told once
// per connection.
TEST_F(popup_x_test, at_the_bound_the_newest_replaces_the_oldest_closed_window) {
    const std::string bound = "more popup windows than the client keeps";
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 130; i++) {
            create("w" + std::to_string(i) + "\nw\n10 10\n\n");
            if (i == 1)
                actions.run(popup_toggle_action(2)); // w0 open: it stays
        }
        EXPECT_EQ(popups().window_count(), popup_registry<popup_slot>::max_windows);
        EXPECT_NE(popups().find_window("w0"), nullptr);
        EXPECT_TRUE(popups().find_window("w0")->IsShown());
        EXPECT_EQ(popups().find_window("w30"), nullptr);
        EXPECT_NE(popups().find_window("w31"), nullptr);
        EXPECT_NE(popups().find_window("w129"), nullptr);
        // Control-1 still reaches the newest; the menu keeps 16 items (a
        // separator and the reset item below them).
        EXPECT_EQ(popups().menu()->GetMenuItemCount(), 16u + 2u) << round;
        int items = 0;
        for (int id = 12437; id <= 12452; id++)
            items += popups().menu()->FindItem(id) != nullptr;
        EXPECT_EQ(items, 16);
        size_t told = 0;
        for (size_t at = host.shown.find(bound); at != std::string::npos;
             at = host.shown.find(bound, at + 1))
            told++;
        EXPECT_EQ(told, size_t(round + 1));
        sub->on_disconnect();
        EXPECT_EQ(popups().window_count(), 0u);
    }
}

TEST_F(popup_x_test, a_menu_bar_that_comes_later_gets_the_items) {
    create("A\nA\n10 2\n\n");
    create("B\nB\n10 2\n\n");
    // The main window's "&Popups" menu, made after the popup manager.
    auto *bar = new wxMenuBar;
    auto *popups_menu = new wxMenu;
    popups_menu->Append(orvo_popup_manager::menu_not_connected_id, "Not Connected");
    bar->Append(new wxMenu, "&File");
    bar->Append(popups_menu, "&Popups");
    frame->SetMenuBar(bar);
    // The menu bar's own handler takes every id of the menus and keeps
    // pointers to its items ("Not Connected" among them).
    wxMenuItem *kept = popups_menu->FindItem(orvo_popup_manager::menu_not_connected_id);
    int bar_handled = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent &) { bar_handled++; }, 12345, 12454);
    ASSERT_EQ(popups().menu(), popups_menu);
    EXPECT_EQ(popups_menu->FindItemByPosition(0)->GetItemLabelText(), "B");
    EXPECT_EQ(popups_menu->FindItemByPosition(1)->GetItemLabelText(), "A");
    EXPECT_EQ(popups_menu->FindItem(orvo_popup_manager::menu_not_connected_id), nullptr);
    // A menu choice reaches the window through the main window's events.
    wxCommandEvent choice(wxEVT_MENU, popups_menu->FindItemByPosition(1)->GetId());
    frame->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(host.commands.back(), "vylwindow open A");
    EXPECT_TRUE(popups_menu->FindItemByPosition(1)->IsChecked());
    EXPECT_EQ(bar_handled, 0);
    wxCommandEvent other(wxEVT_MENU, 12350);
    frame->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(bar_handled, 1);
    sub->on_disconnect();
    EXPECT_EQ(popups_menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(popups_menu->FindItem(orvo_popup_manager::menu_not_connected_id), kept);
    kept->Enable(false); // still alive for whoever kept it
}

} // namespace
