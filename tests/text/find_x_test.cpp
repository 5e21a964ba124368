// The find bar on a real X server when the text the player looks at is a
// popup window's: a click into the popup and Control-F pressed there search
// its text, and the search goes back to the main display when the popup is
// destroyed at disconnect; its labels are readable over the main window's
// dark background in every theme.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "gfx/orvo_theme_select.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "support/x_wait.h"
#include "text/channel_subsystem.h"
#include "text/find_subsystem.h"
#include "text/orvo_channel_window.h"
#include "text/orvo_popup_manager.h"
#include "text/orvo_popup_window.h"
#include "text/orvo_text_hooks.h"
#include "text/popup_subsystem.h"
#include "text_window_x_support.h"

namespace {

class find_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = open_main_stand_in("find test main");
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
    // Types the query into the bar (as one change) and returns what the
    // display t then has selected, "" for nothing.
    std::string search_for(const char *text, orvo_textctrl *t) {
        auto *query = dynamic_cast<wxTextCtrl *>(wxWindow::FindWindowByName("find text", frame));
        if (!query)
            return "<no find bar>";
        query->SetValue(text);
        std::string selected;
        if (!t->store.has_mouse_selection() || !t->store.selection_text(selected))
            return "";
        return selected;
    }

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

    ASSERT_TRUE(click_until(
        t, [t] { return last_clicked_text_window() == t; }, false));
    // The pointer stays over the popup: the key goes there.
    xdo("key ctrl+f");
    ASSERT_TRUE(x_wait::until([this] { return bar_open(); }));
    EXPECT_EQ(search_for("builder", t), "Builder");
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

// A channel tab lies in the main window: the click hands the keyboard to
// the command line, whose Control-F runs the same action, and the search
// goes to the tab clicked last while it is the tab shown.
TEST_F(find_x_test, control_f_after_a_click_in_a_channel_tab_searches_that_tab) {
    VyConfig::SetChannelWindow(1);
    VyConfig::SetChannelDupe(0);
    channel_subsystem channels(frame, host);
    channels.register_actions(actions);
    channels.place(pane_rect{0, 0, 600, 70});
    auto say = [&](const char *channel, const std::string &text) {
        host.router.channel_divert(channel);
        host.router.display_socket_data(text.data(), int(text.size()));
        host.router.channel_undivert();
        channels.on_tick(20);
    };
    say("gossip", "Ann: the dragon sleeps\n");
    say("trade", "Bo: selling a dragon scale\n");
    orvo_channel_window &win = channels.window();
    orvo_channel_display *gossip = win.display_of(win.tabs.find("gossip"));
    ASSERT_TRUE(click_until(
        win.button_of(win.tabs.find("gossip")), [gossip] { return gossip->IsShownOnScreen(); },
        false));
    orvo_textctrl *t = gossip->text_window;
    ASSERT_TRUE(click_until(
        t, [t] { return last_clicked_text_window() == t; }, false));

    actions.run(action_id::find);
    ASSERT_TRUE(bar_open());
    EXPECT_EQ(search_for("dragon", t), "dragon");
    actions.run(action_id::find); // closed: the mark and the selection go
    EXPECT_EQ(t->found_line().begin, t->found_line().end);
    EXPECT_FALSE(t->store.has_mouse_selection());

    // Another tab shown: the clicked one is off screen, so the main display
    // is searched (here a recorder without a store), and the tab is left alone.
    ASSERT_TRUE(click_until(
        win.button_of(win.tabs.find("trade")), [gossip] { return !gossip->IsShownOnScreen(); },
        false));
    actions.run(action_id::find);
    EXPECT_EQ(search_for("dragon", t), "");
    actions.run(action_id::find);
}

// What the X server shows in a rectangle of the screen, as RGB triples.
std::vector<orvo_color> screen_pixels(const wxRect &r) {
    const std::string cmd = "import -silent -window root -crop " + std::to_string(r.width) + "x" +
                            std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                            std::to_string(r.y) + " -depth 8 rgb:-";
    std::vector<orvo_color> out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        unsigned char rgb[3];
        while (std::fread(rgb, 1, 3, p) == 3)
            out.emplace_back(rgb[0], rgb[1], rgb[2]);
        pclose(p);
    }
    return out;
}

// The contrast between the text of a label and the ground around it: the
// ratio of relative luminances (1 for none, 21 for black on white) of the
// commonest colour and the colour that stands out most from it.
double text_contrast(const std::vector<orvo_color> &pixels) {
    auto luminance = [](const orvo_color &c) {
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.red) + 0.7152 * lin(c.green) + 0.0722 * lin(c.blue);
    };
    std::map<std::tuple<int, int, int>, int> counts;
    for (const orvo_color &c : pixels)
        counts[{c.red, c.green, c.blue}]++;
    if (counts.empty())
        return 0;
    const auto ground = std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                            return a.second < b.second;
                        })->first;
    const double g =
        luminance(orvo_color(std::get<0>(ground), std::get<1>(ground), std::get<2>(ground)));
    double best = 1;
    for (const orvo_color &c : pixels) {
        const double l = luminance(c);
        best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
    }
    return best;
}

// The bar lies over the main window, whose own picture is dark: its labels
// must stand out in every button theme.
TEST_F(find_x_test, labels_are_readable_in_every_theme) {
    frame->SetBackgroundColour(*wxBLACK); // as the main window's
    frame->Refresh();
    actions.run(action_id::find);
    ASSERT_TRUE(bar_open());
    find->place(pane_rect{0, 240, 600, find->layout_wish().extent});
    wxWindow *bar = wxWindow::FindWindowByName("find bar", frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(x_wait::until([bar] { return bar->IsShownOnScreen(); }));
    wxStaticText *label = nullptr;
    wxCheckBox *match_case = nullptr;
    for (wxWindow *w : bar->GetChildren()) {
        if (auto *t = dynamic_cast<wxStaticText *>(w); t && t->GetLabel() == "Find:")
            label = t;
        if (auto *c = dynamic_cast<wxCheckBox *>(w))
            match_case = c;
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(match_case, nullptr);
    for (int theme : {0, 2, 40, 50, 60, 70, 1, 80, 90}) {
        VyConfig::SetButtonTheme(theme);
        switch_button_theme();
        find->on_tick(20);
        // The check box's label, without its box.
        wxRect text = match_case->GetScreenRect();
        text.x += 22;
        text.width -= 22;
        double find_label = 1, case_label = 1;
        // Until both labels are on the screen in the theme's ground.
        const orvo_color &g = (*current_button_theme)[9];
        const wxColour ground(g.red, g.green, g.blue);
        x_wait::until(
            [&] {
                find_label = text_contrast(screen_pixels(label->GetScreenRect()));
                case_label = text_contrast(screen_pixels(text));
                return find_label > 1 && case_label > 1 && bar->GetBackgroundColour() == ground;
            },
            5000);
        std::printf("theme %d: contrast %.1f and %.1f\n", theme, find_label, case_label);
        EXPECT_GE(find_label, 4.5) << "theme " << theme;
        EXPECT_GE(case_label, 4.5) << "theme " << theme;
    }
    actions.run(action_id::find);
}

} // namespace
