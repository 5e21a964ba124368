// The map's windows on a real X server: the framed display with its title
// strip and flashing border, the floating frame that closes into the "map
// off" setting and docks again, the tags and actions of the subsystem, and
// a real click on the map that sends a walking command.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "automap/automap_subsystem.h"
#include "automap/orvo_automap_display.h"
#include "automap/orvo_automap_frame.h"
#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/ui_sounds.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "map_text.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"

namespace {

class automap_window : public ::testing::Test {
  protected:
    void SetUp() override {
        create_global_fonts(10);
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(600, 400));
        main->Show();
        x_wait::handled();
    }
    void TearDown() override {
        sub.reset();
        x_wait::destroy(main);
        VyConfig::clear_all();
    }
    void start() {
        host.state = conn_playing;
        sub = std::make_unique<automap_subsystem>(main, host);
        sub->register_tags(router);
        sub->register_actions(actions);
    }
    automap_model &model() { return sub->display()->get_renderer()->model(); }

    wxFrame *main = nullptr;
    recording_client_host host;
    tag_router router;
    action_table actions;
    std::unique_ptr<automap_subsystem> sub;
};

TEST_F(automap_window, floating_frame_closes_into_the_setting_and_docks_again) {
    VyConfig::SetAutomapDocked(0);
    VyConfig::SetAutomapEnable(1);
    start();
    orvo_automap_display *d = sub->display();
    orvo_automap_frame *f = sub->frame();
    EXPECT_EQ(f->GetTitle(), "Varnholm Map");
    EXPECT_TRUE(f->IsShown());
    EXPECT_EQ(d->GetParent(), f);
    EXPECT_EQ(f->GetClientSize(), wxSize(203, 224)); // cell size 11: 201 + 2, 201 + 23
    EXPECT_FALSE(sub->layout_wish().docked);

    f->Close(); // the close box
    EXPECT_EQ(VyConfig::GetAutomapEnable(), 0);
    EXPECT_FALSE(f->IsShown());
    EXPECT_FALSE(d->IsShown());
    EXPECT_FALSE(f->IsBeingDeleted());
    EXPECT_EQ(actions.checked(action_id::toggle_automap), 0);

    ASSERT_TRUE(actions.run(action_id::toggle_automap)); // the menu turns it on again
    EXPECT_EQ(VyConfig::GetAutomapEnable(), 1);
    EXPECT_TRUE(f->IsShown());
    EXPECT_TRUE(d->IsShown());

    ASSERT_TRUE(actions.run(action_id::toggle_automap_docked));
    EXPECT_EQ(VyConfig::GetAutomapDocked(), 1);
    EXPECT_EQ(actions.checked(action_id::toggle_automap_docked), 1);
    EXPECT_EQ(d->GetParent(), main);
    EXPECT_FALSE(f->IsShown());
    EXPECT_TRUE(d->IsShown());
    const pane_wish w = sub->layout_wish();
    EXPECT_EQ(w.id, pane_id::automap);
    EXPECT_EQ(w.width, 203);
    EXPECT_EQ(w.height, 224);
    sub->place({397, 0, 203, 400});
    EXPECT_EQ(d->GetPosition(), wxPoint(397, 0));
    EXPECT_EQ(d->GetSize(), wxSize(203, 224));

    // A change of the setting by any other way is followed at the next tick.
    VyConfig::SetAutomapEnable(0);
    sub->on_tick(20);
    EXPECT_FALSE(d->IsShown());
    VyConfig::SetAutomapEnable(1);
    VyConfig::SetAutomapDocked(0);
    sub->on_tick(20);
    EXPECT_EQ(d->GetParent(), f);
    EXPECT_TRUE(f->IsShown());
    VyConfig::SetAutomapDocked(1);
    sub->on_tick(20);
    EXPECT_FALSE(f->IsShown());
    const int layouts = host.layouts;
    sub->on_tick(20);
    EXPECT_EQ(host.layouts, layouts); // nothing changed, nothing to do

    // Docking while off turns the map on, floating again.
    sub->set_automap_display_enable(0);
    EXPECT_FALSE(sub->layout_wish().shown);
    sub->toggle_automap_docked();
    EXPECT_EQ(VyConfig::GetAutomapEnable(), 1);
    EXPECT_EQ(d->GetParent(), f);
    EXPECT_TRUE(f->IsShown());
}

TEST_F(automap_window, sizes_follow_the_menu_and_the_profile) {
    start();
    orvo_automap_display *d = sub->display();
    struct {
        action_id id;
        int size;
    } menu_sizes[] = {{action_id::automap_size_big, 15},
                      {action_id::automap_size_medium, 11},
                      {action_id::automap_size_small, 7}};
    for (const auto &m : menu_sizes) {
        ASSERT_TRUE(actions.run(m.id));
        EXPECT_EQ(model().cell_size(), m.size);
    }
    EXPECT_EQ(d->GetSize(), wxSize(131, 152));
    EXPECT_EQ(d->get_renderer()->GetSize(), wxSize(129, 129));
    EXPECT_EQ(d->get_renderer()->GetPosition(), wxPoint(1, 22));
    EXPECT_EQ(VyConfig::GetAutomapSize(), 7);
    actions.run(action_id::incr_automap_size);
    EXPECT_EQ(VyConfig::GetAutomapSize(), 9);
    EXPECT_EQ(d->GetSize(), wxSize(18 * 9 + 5, 18 * 9 + 26));
    // A profile with a huge size is capped where it is applied.
    VyConfig::SetAutomapSize(400);
    sub->on_prefs_refreshed();
    EXPECT_EQ(model().cell_size(), automap_model::max_cell_size);
    EXPECT_EQ(VyConfig::GetAutomapSize(), automap_model::max_cell_size);
    actions.run(action_id::incr_automap_size);
    EXPECT_EQ(model().cell_size(), automap_model::max_cell_size);
    VyConfig::SetAutomapSize(8); // any other change is followed at the next tick, made odd
    sub->on_tick(20);
    EXPECT_EQ(model().cell_size(), 9);
    EXPECT_EQ(VyConfig::GetAutomapSize(), 9);
}

TEST_F(automap_window, tags_reach_the_map_and_the_title) {
    start();
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    const std::string text = map_payload('A', g);
    router.dispatch("map", text.c_str(), int(text.size()));
    EXPECT_TRUE(model().grid().has_room(11, 11));
    EXPECT_EQ(model().slide_y, 22);
    router.dispatch("dirs", "on IC", 5);
    EXPECT_EQ(model().exits(), 258u);
    router.dispatch("dirs", "on !!", 5); // below 'A': no exits, never a huge mask
    EXPECT_EQ(model().exits(), 0u);
    router.dispatch("walkfail", "2", 1); // mid-slide: nothing
    EXPECT_EQ(model().slide_y, 22);

    const automap_title &t = sub->display()->get_title();
    router.dispatch("combat", "", 0);
    router.dispatch("areaname", "Town Square", 11);
    EXPECT_EQ(t.combat_mode, 1);
    EXPECT_STREQ(t.area_name.text, "Town Square");
    router.dispatch("ncombat", "", 0);
    EXPECT_EQ(t.combat_mode, 0);
    const std::string long_name(9000, 'x');
    router.dispatch("areaname", long_name.c_str(), int(long_name.size()));
    EXPECT_EQ(t.area_name.length, 7999);

    sub->on_disconnect();
    EXPECT_FALSE(model().grid().has_room(11, 11));
    EXPECT_EQ(t.area_name.length, 0);
}

// The map asks for one bump per bump, through the windows' sound hook.
int bumps_heard = 0;
void count_bumps(ui_sound sound) {
    if (sound == ui_sound::bump)
        ++bumps_heard;
}

TEST_F(automap_window, a_bump_sounds_once_per_bump) {
    start();
    set_ui_sound_player(&count_bumps);
    bumps_heard = 0;
    router.dispatch("walkfail", "1", 1);
    EXPECT_EQ(bumps_heard, 1);
    EXPECT_EQ(model().slide_x, 7);       // (-2 * -11) / 3
    router.dispatch("walkfail", "1", 1); // still springing back: no second bump
    router.dispatch("walkfail", "9", 1);
    EXPECT_EQ(bumps_heard, 1);
    set_ui_sound_player(nullptr);
}

TEST_F(automap_window, strip_text_and_flashing_border) {
    start();
    orvo_automap_display *d = sub->display();
    // Ink of white text: grey levels (the font is smoothed), never tinted.
    auto white_in_strip = [d](int x0, int x1) {
        d->repaint_dc(*d->get_bitmap());
        int n = 0;
        for (int y = 2; y < 20; y++)
            for (int x = x0; x < x1; x++) {
                const orvo_color c = d->get_bitmap()->get_color(x, y);
                n += c.red > 64 && c.red == c.green && c.green == c.blue;
            }
        return n;
    };
    d->set_area_name("Town Square");
    EXPECT_GT(white_in_strip(4, 20), 0); // left-aligned name while playing
    auto pink_in_strip = [d] {
        d->repaint_dc(*d->get_bitmap());
        int n = 0;
        for (int y = 2; y < 20; y++)
            for (int x = 1; x < d->get_x_size() - 1; x++) {
                const orvo_color c = d->get_bitmap()->get_color(x, y);
                n += c.red > 64 && c.green < c.red && c.green == c.blue;
            }
        return n;
    };
    EXPECT_EQ(pink_in_strip(), 0);
    d->set_combat_mode("");
    d->set_area_name("Market Row"); // the warning stays until "ncombat"
    EXPECT_GT(pink_in_strip(), 0);
    EXPECT_EQ(white_in_strip(4, 20), 0);
    d->clear_combat_mode("");
    EXPECT_EQ(pink_in_strip(), 0);
    host.state = conn_not_logged_in;
    EXPECT_EQ(white_in_strip(4, 20), 0); // "  Map  " is centred
    EXPECT_GT(white_in_strip(20, 200), 0);

    // The frame keeps no picture between paints: each look is asked for anew.
    auto border_at = [d](int x) {
        d->repaint_dc(*d->get_bitmap());
        return d->get_bitmap()->get_color(x, 0);
    };
    EXPECT_EQ(border_at(5), automap_theme_color());
    EXPECT_EQ(border_at(0), orvo_BLACK);
    sub->set_automap_display_enable(0);
    ASSERT_TRUE(actions.run(action_id::flash_automap)); // turns the map on first
    EXPECT_EQ(VyConfig::GetAutomapEnable(), 1);
    std::vector<orvo_color> seen;
    for (int i = 0; i < 17; i++) {
        seen.push_back(border_at(5));
        // Ticked while the frame flashes; a map standing still then leaves
        // the animation list, so that the main tick can rest.
        EXPECT_EQ(d->animation_callback(200), i < 15 ? 1 : 0) << i;
    }
    EXPECT_EQ(seen[0], orvo_BLACK);  // count 16
    EXPECT_EQ(seen[1], orvo_WHITE);  // 15
    EXPECT_EQ(seen[15], orvo_WHITE); // 1
    EXPECT_EQ(seen[16], automap_theme_color());
    // A new map moves it again.
    d->stop_animation();
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    const std::string map = map_payload('A', g);
    router.dispatch("map", map.c_str(), int(map.size()));
    EXPECT_TRUE(d->is_animating());
    int ticks = 0;
    while (d->animation_callback(20) && ticks < 1000)
        ticks++;
    EXPECT_LT(ticks, 1000) << "the map never came to rest";
}

// A map that is off is never painted, yet the map that came meanwhile is on
// the screen as soon as it is turned on.
TEST_F(automap_window, a_map_that_came_while_off_shows_when_turned_on) {
    VyConfig::SetAutomapDocked(1);
    VyConfig::SetAutomapEnable(0);
    start();
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    const std::string map = map_payload('Q', g);
    router.dispatch("map", map.c_str(), int(map.size()));
    orvo_automap_renderer *r = sub->display()->get_renderer();
    EXPECT_FALSE(sub->display()->IsShown());
    while (sub->display()->animation_callback(20))
        ;
    ASSERT_TRUE(actions.run(action_id::toggle_automap));
    sub->place({10, 10, 203, 300});
    const int v = model().view_size();
    orvo_bitmap want(v, v);
    model().paint(want, global_font);
    ASSERT_NE(want.get_color(v / 2 - 3, v / 2), orvo_BLACK); // the room, beside the marker
    // The toolkit's paint draws the renderer's picture.
    EXPECT_TRUE(x_wait::until([&] {
        const orvo_bitmap *b = r->get_bitmap();
        for (int y = 0; y < v; y++)
            for (int x = 0; x < v; x++)
                if (b->get_pixel(x, y) != want.get_pixel(x, y))
                    return false;
        return true;
    }));
}

TEST_F(automap_window, a_click_on_the_map_walks) {
    VyConfig::SetAutomapDocked(1);
    VyConfig::SetAutomapEnable(1);
    start();
    sub->set_automap_size(7);
    sub->place({10, 10, 131, 300});
    orvo_automap_renderer *r = sub->display()->get_renderer();
    ASSERT_TRUE(x_wait::until([r] { return r->IsShownOnScreen(); }));
    wxTheApp->Yield();
    wxUIActionSimulator sim;
    // Lower right corner area: "down"; then the middle of the right edge.
    sim.MouseMove(r->ClientToScreen(wxPoint(120, 120)));
    ASSERT_TRUE(x_wait::until([this] { return model().mouse_inside == 1; }));
    sim.MouseClick();
    ASSERT_TRUE(x_wait::until([this] { return !host.commands.empty(); }));
    sim.MouseMove(r->ClientToScreen(wxPoint(125, 64)));
    ASSERT_TRUE(x_wait::until([this] { return model().hover_sector == 1; }));
    sim.MouseClick();
    ASSERT_TRUE(x_wait::until([this] { return host.commands.size() == 2; }));
    EXPECT_EQ(host.commands, (std::vector<std::string>{"down", "east"}));
    EXPECT_EQ(host.command_echoes, (std::vector<int>{1, 1})); // shown as typed
}

} // namespace
