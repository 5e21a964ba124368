// The vital statistics display in a real window: its tags through the tag
// router, the switches through the action table, showing and hiding at
// login and disconnect, tooltips under the pointer (xdotool) and flashing.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "status/orvo_status_display.h"
#include "status/status_subsystem.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"

namespace {

class status_wx_test : public ::testing::Test {
  protected:
    // Config is cleared and defaulted before the subsystem is built, with the hit point bar and
    // experience on and the enemy bar off, so every test starts from the same switches.
    void SetUp() override {
        create_global_fonts(10);
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        VyConfig::SetHpbarEnable(1);
        VyConfig::SetExpDisplay(1);
        VyConfig::SetEnemyHpbarEnable(0);
        frame = new wxFrame(nullptr, wxID_ANY, "status test", wxPoint(0, 0), wxSize(820, 200));
        frame->Show();
        sub = std::make_unique<status_subsystem>(frame, host);
        sub->register_tags(tags);
        sub->register_actions(actions);
        display = sub->display();
        // Tests read sizes and screen positions, which mean nothing until the frame is mapped.
        x_wait::until([this] { return frame->IsShownOnScreen(); });
    }
    void TearDown() override {
        // The subsystem goes first, while the frame it was built with still exists.
        sub.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    void tag(const char *name, const std::string &args) {
        // An empty args string passes length 0, as the "ncombat" tag does.
        tags.dispatch(name, args.c_str(), int(args.size()));
    }
    // The state is set before on_login, and the pane is then placed at the height the subsystem
    // asks for, the way the main window's layout would place it.
    void log_in() {
        host.state = conn_playing;
        sub->on_login();
        const pane_wish wish = sub->layout_wish();
        sub->place(pane_rect{0, 0, 800, wish.height});
    }

    recording_client_host host;
    tag_router tags;
    action_table actions;
    std::unique_ptr<status_subsystem> sub;
    wxFrame *frame = nullptr;
    orvo_status_display *display = nullptr;
};

TEST_F(status_wx_test, tags_fill_the_display_and_login_shows_it) {
    EXPECT_FALSE(display->IsShown());
    // Values land in stats() even while the display is hidden.
    tag("hp", "100 200 50 60 300 400");
    tag("xpp", "250 999 1000");
    EXPECT_FALSE(display->IsShown()); // values wait until the display is shown
    EXPECT_EQ(display->stats().hp_max, 200);
    EXPECT_EQ(display->stats().xp[0], 1000);
    EXPECT_EQ(sub->layout_wish().id, pane_id::status_display);

    log_in();
    EXPECT_TRUE(display->IsShown());
    EXPECT_TRUE(sub->layout_wish().shown);
    // 21 is a single row; with the enemy bar also on, the next test sees 42.
    EXPECT_EQ(sub->layout_wish().height, 21);
    EXPECT_EQ(display->GetSize(), wxSize(800, 21));

    tag("enemyhp", "50 a big rat");
    EXPECT_EQ(display->stats().enemy_name, "a big rat");
    tag("ncombat", "");
    EXPECT_EQ(display->stats().enemy_name, "(no enemy)");
    EXPECT_EQ(display->stats().enemy_percent, -1);

    // Disconnect resets the stats: hp to -1, xp to 0.
    sub->on_disconnect();
    EXPECT_FALSE(display->IsShown());
    EXPECT_EQ(display->stats().hp, -1);
    EXPECT_EQ(display->stats().xp[0], 0);
}

TEST_F(status_wx_test, switches_flip_the_settings_and_the_strip_follows) {
    log_in();
    EXPECT_EQ(actions.checked(action_id::toggle_enemy_hp_bar), 0);
    // Running the action only changes the config; the subsystem learns of it from the
    // on_setting_changed call made by the test.
    actions.run(action_id::toggle_enemy_hp_bar);
    EXPECT_EQ(VyConfig::GetEnemyHpbarEnable(), 1);
    sub->on_setting_changed(vyconfig_option::enemy_hpbar_enable, 1);
    EXPECT_EQ(display->stats().enemy_bar_enabled, 1);
    EXPECT_EQ(sub->layout_wish().height, 42); // enemy and hit points: two rows

    // All three were on, so each run turns one off and leaves it unchecked.
    for (action_id a : {action_id::toggle_hp_bar, action_id::toggle_exp_display,
                        action_id::toggle_enemy_hp_bar}) {
        actions.run(a);
        EXPECT_EQ(actions.checked(a), 0) << action_name(a);
    }
    sub->on_setting_changed(vyconfig_option::hpbar_enable, 0);
    EXPECT_FALSE(display->IsShown()); // all three off while playing: hidden
    EXPECT_FALSE(sub->layout_wish().shown);

    // A named enemy shows the display exactly when an option is on.
    tag("enemyhp", "10 a rat");
    EXPECT_FALSE(display->IsShown());
    // Set without a notification; the next enemy tag alone makes the display show.
    VyConfig::SetExpDisplay(1);
    tag("enemyhp", "10 another rat");
    EXPECT_TRUE(display->IsShown());
    // Showing the display asks the host for a new layout, which host.layouts counts.
    EXPECT_GT(host.layouts, 0);
}

TEST_F(status_wx_test, tooltips_follow_the_pointer) {
    log_in();
    const status_layout &l = display->layout();
    const wxPoint at = display->GetScreenPosition();
    // Moves the real pointer with xdotool, relative to the display's position on screen.
    const auto point = [&](int x, int y) {
        const std::string cmd =
            "xdotool mousemove " + std::to_string(at.x + x) + " " + std::to_string(at.y + y);
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    };
    // The layout gives the field's left edge and row; +5, +2 puts the pointer inside that field.
    point(l.mana_x + 5, l.bars_y + 2);
    EXPECT_TRUE(x_wait::until([&] { return display->GetToolTipText() == "Your current mana."; }));
    point(l.exp_x + 5, l.second_row_y + 2);
    EXPECT_TRUE(x_wait::until([&] {
        return display->GetToolTipText() == "Your accumulated experience towards your next level.";
    }));
    point(2, 1);
    EXPECT_TRUE(x_wait::until([&] { return display->GetToolTipText().empty(); }));
}

TEST_F(status_wx_test, flashing_runs_its_course_and_leaves_the_animation_list) {
    log_in();
    actions.run(action_id::flash_status_display); // "config status_bar flash"
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 1);
    EXPECT_EQ(display->get_flash_count(), 16);
    int ticks = 0;
    // Each update advances 20 ms; the 1000-tick cap ends a flash that never finishes.
    while (orvo_embedded_window::animation_list_length() > 0 && ticks < 1000) {
        orvo_embedded_window::animation_update(20);
        ticks++;
        if (display->get_flash_count() == 15) {
            EXPECT_EQ(display->get_bitmap()->get_color(400, 0), orvo_WHITE); // odd: white top
        }
    }
    // 160 ticks × 20 ms = 3200 ms, which is 16 steps of 200 ms.
    EXPECT_EQ(ticks, 160); // 16 steps of 200 ms
    EXPECT_EQ(display->get_flash_count(), 0);
}

} // namespace
