// The look subsystem on a real main window: themes follow the settings, the
// background picture grows with the window, and a click on the logo opens
// the web site (xdotool).
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "config/vyconfig.h"
#include "gfx/images.h"
#include "gfx/orvo_theme.h"
#include "gfx/theme_subsystem.h"
#include "host/client_host.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"

namespace {

// Puts a real 700 x 500 frame on the X display, with a theme subsystem, a recording host, and a
// browser callback that records each URL and returns browser_works as its success value.
class theme_x_test : public ::testing::Test {
  protected:
    // Themes and images must exist, and the config must be reset to defaults with layout 0, before
    // the subsystem is built.
    void SetUp() override {
        initialize_themes();
        construct_all_images();
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        VyConfig::SetLayout(0);
        frame = new wxFrame(nullptr, wxID_ANY, "theme test", wxPoint(0, 0), wxSize(700, 500));
        sub = std::make_unique<theme_subsystem>(frame, host, "example.org:8080",
                                                [this](const char *url) {
                                                    opened.push_back(url);
                                                    return browser_works;
                                                });
        frame->Show();
        // The subsystem is placed only after the frame is shown. Setup then waits until the logo
        // area has a width, so each test starts with it laid out.
        x_wait::until([this] { return frame->IsShownOnScreen(); });
        sub->place(pane_rect{});
        frame->Refresh();
        x_wait::until([this] { return sub->logo_area().area_w > 0; });
    }
    void TearDown() override {
        // The subsystem, which was built with the frame, is released before the frame is
        // destroyed.
        sub.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    // Converts client coordinates to screen ones (client origin plus the frame's screen position),
    // clicks there with xdotool, and waits for the events to settle.
    void click_at(int x, int y) {
        const wxPoint at = frame->GetClientAreaOrigin() + frame->GetScreenPosition();
        const std::string cmd = "xdotool mousemove " + std::to_string(at.x + x) + " " +
                                std::to_string(at.y + y) + " click 1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_TRUE(x_wait::settled());
    }

    recording_client_host host;
    std::unique_ptr<theme_subsystem> sub;
    wxFrame *frame = nullptr;
    std::vector<std::string> opened;
    // The browser callback returns this value. A test sets it to 0 to stand for a browser that
    // failed to start.
    int browser_works = 1;
};

TEST_F(theme_x_test, settings_switch_the_themes_and_the_picture) {
    const wxSize client = frame->GetClientSize();
    // The picture is at least as wide as the client area and grows in steps of 256.
    EXPECT_GE(sub->background().width(), client.GetWidth());
    EXPECT_EQ(sub->background().width() % 256, 0);
    VyConfig::SetButtonTheme(60);
    // Changing the config alone is not enough; the subsystem is told of each change.
    sub->on_setting_changed(vyconfig_option::current_theme, 60);
    EXPECT_EQ(current_button_theme, &button_theme_green);
    VyConfig::SetButtonTheme(-5);
    sub->on_setting_changed(vyconfig_option::current_theme, -5);
    EXPECT_EQ(current_button_theme, &button_theme_blue);

    VyConfig::SetBackgroundStyle(background_solid);
    VyConfig::SetBackgroundColor(90);
    sub->on_setting_changed(vyconfig_option::theme_bg_setting, background_solid);
    // The solid style paints the theme's darkest colour, 16,16,16 for grey, and the change asks
    // the host for a layout.
    EXPECT_EQ(current_background_theme, &background_theme_grey);
    EXPECT_EQ(sub->background().picture()->get_color(3, 3), orvo_color(16, 16, 16));
    EXPECT_GT(host.layouts, 0);
}

TEST_F(theme_x_test, a_click_inside_the_logo_opens_the_web_site) {
    const logo_placement a = sub->logo_area();
    ASSERT_EQ(a.area_w, 192);
    // Clicks the middle of the logo area, then waits until the callback has recorded the URL.
    click_at(a.area_x + a.area_w / 2, a.area_y + a.area_h / 2);
    EXPECT_TRUE(x_wait::until([this] { return opened.size() == 1; }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://example.org:8080/?vy");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "\n\nOpening the main Varnholm web page in your browser...\n");

    click_at(a.area_x, a.area_y + a.area_h / 2); // the very edge does not count
    click_at(a.area_x - 20, a.area_y + a.area_h / 2);
    EXPECT_EQ(opened.size(), 1u);

    // A double-click is one page, not two.
    const wxPoint at = frame->GetClientAreaOrigin() + frame->GetScreenPosition();
    const std::string twice = "xdotool mousemove " + std::to_string(at.x + a.area_x + 9) + " " +
                              std::to_string(at.y + a.area_y + 9) +
                              " click --repeat 2 --delay 40 1";
    ASSERT_EQ(std::system(twice.c_str()), 0);
    x_wait::handled();
    // The double-click adds one page and one message. The list is then trimmed so the next count
    // starts from one again.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(host.messages.size(), 2u);
    opened.resize(1);

    browser_works = 0; // a browser that fails to start: nothing is printed
    click_at(a.area_x + 5, a.area_y + 5);
    // The URL still reaches the callback; only the message depends on whether the browser started.
    EXPECT_TRUE(x_wait::until([this] { return opened.size() == 2; }));
    EXPECT_EQ(host.messages.size(), 2u);
}

} // namespace
