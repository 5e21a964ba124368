// The find bar on a real X server when the text the player looks at is a
// popup window's: a click into the popup and Control-F pressed there search
// its text, and the search goes back to the main display when the popup is
// destroyed at disconnect.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "app/tag_router.h"
#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "input/action_table.h"
#include "text/find_subsystem.h"
#include "text/orvo_popup_manager.h"
#include "text/orvo_popup_window.h"
#include "text/orvo_text_hooks.h"
#include "text/popup_subsystem.h"
#include "tests/gfx/x_wait.h"
#include "text_window_x_support.h"

namespace {

class find_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        initialize_themes();
        create_global_fonts(10);
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        frame = new wxFrame(nullptr, wxID_ANY, "find test main", wxPoint(0, 0), wxSize(600, 300));
        frame->Show();
        popups = std::make_unique<popup_subsystem>(frame, host);
        popups->register_tags(tags);
        popups->register_actions(actions);
        find = make_find_subsystem(frame, host);
        find->register_actions(actions);
        ASSERT_TRUE(x_wait::until([this] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override {
        find.reset();
        popups.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    bool bar_open() { return find->layout_wish().extent > 0; }

    routing_host host;
    tag_router tags;
    action_table actions;
    std::unique_ptr<popup_subsystem> popups;
    std::unique_ptr<client_subsystem> find;
    wxFrame *frame = nullptr;
};

TEST_F(find_x_test, control_f_in_a_popup_searches_its_text_until_it_goes) {
    const std::string create = "who\nWho is here\n40 12\n\n";
    tags.dispatch("window_create", create.c_str(), int(create.size()));
    orvo_popup_window *w = popups->manager().find_window("who");
    ASSERT_NE(w, nullptr);
    host.router.vy_divert("who");
    const std::string text = "Alice\nBob the Builder\nCarol\n";
    host.router.display_socket_data(text.data(), int(text.size()));
    host.router.vy_undivert();
    w->Show();
    ASSERT_TRUE(x_wait::until([w] { return w->IsShownOnScreen(); }));
    orvo_textctrl *t = w->display->text_window;

    ASSERT_TRUE(click_until(t, [t] { return last_clicked_text_window() == t; }, false));
    // The pointer stays over the popup: the key goes there.
    xdo("key ctrl+f");
    ASSERT_TRUE(x_wait::until([this] { return bar_open(); }));
    auto *query = dynamic_cast<wxTextCtrl *>(wxWindow::FindWindowByName("find text", frame));
    ASSERT_NE(query, nullptr);
    query->SetValue("builder");
    std::string selected;
    ASSERT_TRUE(t->store.selection_text(selected));
    EXPECT_EQ(selected, "Builder");
    // The whole matched line is marked.
    std::string line;
    t->store.copy_text(t->found_line().begin, t->found_line().end, line);
    EXPECT_EQ(line, "Bob the Builder");

    // The popup goes at disconnect while the bar is open: the next tick
    // searches the main display (here a recorder without a store).
    popups->on_disconnect();
    x_wait::handled();
    EXPECT_EQ(last_clicked_text_window(), nullptr);
    find->on_tick(20);
    EXPECT_TRUE(bar_open());
    // Control-F closes the bar again.
    actions.run(action_id::find);
    EXPECT_FALSE(bar_open());
}

} // namespace
