// The status bar and the group display in a real window: the padlock that
// follows the hold of the main text and releases it on a click (xdotool),
// the ping's answer, the sky's tooltip, and the group display's rows,
// heights and tooltips.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "config/vyconfig.h"
#include "gfx/images.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/tag_router.h"
#include "status/group_subsystem.h"
#include "status/orvo_group_display.h"
#include "status/orvo_sky_bar.h"
#include "status/orvo_status_bar.h"
#include "status/status_bar_subsystem.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"

namespace {

// Runs xdotool through the shell and fails on a nonzero exit status, printing the arguments.
// Because this is an ASSERT inside a void helper, a failure returns from the helper only, and the
// calling test carries on.
void xdo(const std::string &args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

// Each test gets a fresh 640 x 400 frame at the screen origin. It holds a status bar subsystem and
// a group subsystem that share one recording host and one tag router, so a payload sent through
// tag() reaches both.
class status_bar_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The PNG handler and the images are set up once per process. Themes, fonts and the
        // configuration are set again before every test.
        static bool images = false;
        if (!images) {
            wxImage::AddHandler(new wxPNGHandler);
            construct_all_images();
            images = true;
        }
        initialize_themes();
        current_button_theme = &button_theme_blue;
        create_global_fonts(10);
        // The configuration is cleared back to defaults, and the status bar, sky bar, group status
        // and layout options are set before either subsystem is created.
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        VyConfig::SetStatusBar(1);
        VyConfig::SetSkyBar(1);
        VyConfig::SetGroupStatus(1);
        VyConfig::SetLayout(1);
        frame = new wxFrame(nullptr, wxID_ANY, "status bar test", wxPoint(0, 0), wxSize(640, 400));
        bar_sub = std::make_unique<status_bar_subsystem>(frame, host);
        group_sub = std::make_unique<group_subsystem>(frame, host);
        bar_sub->register_tags(tags);
        group_sub->register_tags(tags);
        frame->Show();
        // Later checks read painted pixels and move the real pointer, so the frame must be mapped
        // first; a timeout fails the setup.
        ASSERT_TRUE(x_wait::until([this] { return frame->IsShownOnScreen(); }));
        bar = bar_sub->bar();
        group = group_sub->display();
    }
    void TearDown() override {
        // The subsystems are released before the frame they were built on is destroyed.
        bar_sub.reset();
        group_sub.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    void tag(const char *name, const std::string &args) {
        // The router gets the payload together with its length as an int.
        tags.dispatch(name, args.c_str(), int(args.size()));
    }
    void log_in() {
        // The host reports the playing state before on_login runs. The pane then goes to y = 379,
        // so a 21-pixel bar, the height the first test expects, ends at 400, the frame's height.
        host.state = conn_playing;
        bar_sub->on_login();
        bar_sub->place_pane(pane_id::status_bar, pane_rect{0, 379, 640, status_bar_height});
    }
    // What the bar last painted at the padlock's place.
    orvo_color at_lock() const {
        // Samples ten pixels right of the padlock's x and ten down. The padlock test moves the
        // real pointer to this same point.
        return bar->get_bitmap()->get_color(bar->layout().lock_x + 10, 10);
    }

    recording_client_host host;
    tag_router tags;
    std::unique_ptr<status_bar_subsystem> bar_sub;
    std::unique_ptr<group_subsystem> group_sub;
    wxFrame *frame = nullptr;
    orvo_status_bar *bar = nullptr;
    orvo_group_display *group = nullptr;
};

TEST_F(status_bar_x_test, shown_at_login_hidden_and_cleared_at_disconnect) {
    // Before login the bar is hidden, yet layout_panes already asks for a 21-pixel status bar
    // pane.
    EXPECT_FALSE(bar->IsShown());
    std::vector<pane_wish> wishes;
    bar_sub->layout_panes(wishes);
    ASSERT_EQ(wishes.size(), 1u);
    EXPECT_EQ(wishes[0].id, pane_id::status_bar);
    EXPECT_EQ(wishes[0].height, 21);
    log_in();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetSize(), wxSize(640, 21));
    EXPECT_TRUE(bar->sky()->IsShown());
    EXPECT_EQ(bar->sky()->GetPosition(), wxPoint(100, 1));

    // Two pong events, the second with extra text, give a count of 1 and an average equal to the
    // host's 120 ms.
    host.ping_ms = 120;
    tag("event", "vypong");
    tag("event", "vypong extra");
    EXPECT_EQ(bar->state().ping.count, 1);
    EXPECT_EQ(bar->state().ping.average, 120);
    // The time text is what follows the third field. A later skystate with only three fields keeps
    // the earlier time text.
    tag("skystate", "011 5 720 12:00 pm");
    EXPECT_EQ(bar->sky()->GetToolTipText(), "You can see the overcast sky from here.");
    EXPECT_EQ(bar->state().time_text, "12:00 pm");
    tag("skystate", "111 5 noon");
    EXPECT_EQ(bar->state().time_text, "12:00 pm");
    // The fifth character of the payload, a 1, is read into icons[4].
    tag("icons", "10001");
    EXPECT_EQ(bar->state().icons[4], 1);

    // Disconnecting hides the bar and clears the ping count and the icons. With the sky bar option
    // off, the next login leaves the sky hidden.
    bar_sub->on_disconnect();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(bar->state().ping.count, 0);
    EXPECT_EQ(bar->state().icons[4], 0);
    VyConfig::SetSkyBar(0);
    log_in();
    EXPECT_FALSE(bar->sky()->IsShown());
}

TEST_F(status_bar_x_test, padlock_follows_the_hold_and_a_click_only_releases_it) {
    log_in();
    ASSERT_TRUE(x_wait::until([this] { return bar->IsShownOnScreen(); }));
    // While the host follows, the padlock's place is painted black.
    EXPECT_EQ(at_lock(), orvo_BLACK);
    // The view held elsewhere (a key, the scroll bar): the padlock shows.
    host.following = 0;
    bar_sub->on_scrolling_changed();
    EXPECT_NE(at_lock(), orvo_BLACK);
    EXPECT_EQ(bar->GetToolTipText(), "");

    // This is the screen point ten pixels into the padlock, the same point at_lock() samples.
    const wxPoint p = bar->GetScreenPosition();
    const std::string on_lock =
        std::to_string(p.x + bar->layout().lock_x + 10) + " " + std::to_string(p.y + 10);
    // The pointer is over the padlock once the bar explains it there.
    const char *locked_tip = "Scrolling is locked (click to unlock).";
    // Each try moves the pointer away and back so a fresh motion reaches the bar. It repeats until
    // the tooltip for the held state appears, and only then is the click sent.
    ASSERT_TRUE(x_wait::until([&] {
        xdo("mousemove 5 5 mousemove " + on_lock);
        x_wait::handled();
        return bar->GetToolTipText() == locked_tip;
    }));
    // One click releases the hold: the host follows again and the padlock is painted over in
    // black.
    xdo("click 1");
    ASSERT_TRUE(x_wait::until([this] { return host.following == 1; }));
    EXPECT_EQ(at_lock(), orvo_BLACK);
    // While the text follows, the place only explains nothing: a click there
    // does not hold the text.
    xdo("click 1");
    x_wait::handled();
    EXPECT_EQ(host.following, 1);
    EXPECT_EQ(at_lock(), orvo_BLACK);

    // A double-click on the padlock ends with the text following, however
    // the toolkit reports its second click.
    host.following = 0;
    bar_sub->on_scrolling_changed();
    // Two clicks 40 ms apart. However the toolkit reports the second one, the end state must be
    // following.
    xdo("click --repeat 2 --delay 40 1");
    x_wait::handled();
    EXPECT_EQ(host.following, 1);
    EXPECT_EQ(at_lock(), orvo_BLACK);
    // The pointer leaves the bar so it does not rest over the windows of the next test.
    xdo("mousemove 5 5");
}

TEST_F(status_bar_x_test, group_rows_heights_and_tooltips) {
    // Two lines of six numbers and a name make two members. The third line, five numbers and no
    // name, adds none.
    tag("group", "30 40 10 20 50 60 Lead\n5 10 0 0 8 10 -Pet-\n1 2 3 4 5");
    EXPECT_TRUE(group->IsShown());
    ASSERT_EQ(group->get_members().size(), 2u);
    const group_rows &r = group->get_rows();
    // The height is the plain and small row heights plus 9 pixels.
    EXPECT_EQ(group->GetSize().GetHeight(), r.plain + 1 + r.small + 1 + 1 + 6);
    std::vector<pane_wish> wishes;
    group_sub->layout_panes(wishes);
    ASSERT_EQ(wishes.size(), 1u);
    EXPECT_EQ(wishes[0].id, pane_id::group_display);
    EXPECT_EQ(wishes[0].height, group->get_ysize());
    // Placing the pane moves and sizes the display exactly as given. Under layout 1 the bars fill
    // in direction 1.
    group_sub->place_pane(pane_id::group_display, pane_rect{2, 2, 160, group->get_ysize()});
    EXPECT_EQ(group->GetPosition(), wxPoint(2, 2));
    EXPECT_EQ(group->GetSize().GetWidth(), 160);
    EXPECT_EQ(group->fill_direction, 1);

    ASSERT_TRUE(x_wait::until([this] { return group->IsShownOnScreen(); }));
    const wxPoint p = group->GetScreenPosition();
    // Half way across and five pixels down lies on the first member's row, Lead.
    xdo("mousemove " + std::to_string(p.x + 80) + " " + std::to_string(p.y + 5));
    EXPECT_TRUE(x_wait::until(
        [this] { return group->GetToolTipText() == "Status for group member 'Lead'"; }));
    xdo("mousemove 5 5");

    // In the left bottom layout the panel stands on its bottom edge.
    VyConfig::SetLayout(2);
    const int h = group->get_ysize();
    group_sub->place_pane(pane_id::group_display, pane_rect{2, 377 - h, 160, h});
    const int bottom = group->GetPosition().y + group->GetSize().GetHeight();
    EXPECT_EQ(bottom, 377);
    tag("group", "1 2 3 4 5 6 Alone");
    EXPECT_EQ(group->GetPosition().y + group->GetSize().GetHeight(), bottom);
    EXPECT_LT(group->GetSize().GetHeight(), h);
    // Floating in the main text (the embedded layout) the bars fill from
    // the right.
    VyConfig::SetLayout(0);
    group_sub->place_pane(pane_id::group_display, pane_rect{300, 20, 120, group->get_ysize()});
    EXPECT_EQ(group->fill_direction, 2);

    // Off: a valid message replaces the list but the display stays hidden.
    VyConfig::SetGroupStatus(0);
    group_sub->on_setting_changed(vyconfig_option::group_status_display, 0);
    tag("group", "1 2 3 4 5 6 A\n1 2 3 4 5 6 B");
    EXPECT_FALSE(group->IsShown());
    EXPECT_EQ(group->get_members().size(), 2u);
    VyConfig::SetGroupStatus(2);
    tag("group", "");
    EXPECT_FALSE(group->IsShown());
    EXPECT_TRUE(group->get_members().empty());

    // The 1200 lines are cut to max_group_members. The display is repainted with the full list
    // before disconnect hides it and empties the list.
    std::string crowd;
    for (int i = 0; i < 1200; i++)
        crowd += "1 2 3 4 5 6 member" + std::to_string(i) + "\n";
    tag("group", crowd);
    EXPECT_EQ(group->get_members().size(), size_t(max_group_members));
    group->repaint();
    group_sub->on_disconnect();
    EXPECT_FALSE(group->IsShown());
    EXPECT_TRUE(group->get_members().empty());
}

} // namespace
