// The Help menu's "Check for Updates" in the whole client, logged in to the
// demo world and after leaving it: the question goes to the server whatever
// the build, and the client's own answer is written as the other help texts
// are, framed by bold yellow rules, and seen even when the player held the
// view. Needs the X server.
#include <gtest/gtest.h>

#include "app/help_texts.h"
#include "gfx/orvo_theme.h"
#include "gfx/orvo_theme_select.h"
#include "host/player_action.h"
#include "rendered_text.h"
#include "text/orvo_main_window.h"
#include "whole_client.h"

#include <string>

namespace {

using namespace whole_client;

orvo_mw *mw = nullptr;

// What the main display holds, as the log writers see it.
std::string main_text(bool html) {
    return rendered([html](FILE *f) {
        html ? shell_probe::main_display(*mw).render_html_to_file(f)
             : shell_probe::main_display(*mw).render_text_to_file(f);
    });
}

size_t count(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// Counts the theme steps the main window gives it.
class theme_recorder : public client_subsystem {
  public:
    explicit theme_recorder(int &steps) : steps(steps) {}
    void on_theme_changed() override { steps++; }

  private:
    int &steps;
};

TEST(check_for_updates, asks_the_server_and_frames_its_own_answers) {
    static char name[] = "app_menus_x_test";
    char *argv[] = {name, nullptr};
    session client(1, argv, DEMO_SERVER, wxSize(984, 728));
    mw = client.mw;
    ASSERT_TRUE(mw) << "the client did not come up and log in";

    // A theme choice from the menus reaches every subsystem once, after the
    // themes switched; other settings do not.
    int theme_steps = 0;
    shell_probe::add_subsystem(*mw, std::make_unique<theme_recorder>(theme_steps));
    shell_probe::run(*mw, action_id::set_button_theme, "2");
    EXPECT_EQ(theme_steps, 1);
    EXPECT_EQ(current_button_theme, &button_theme_for_setting(2));
    shell_probe::run(*mw, action_id::set_background_style, "4");
    shell_probe::run(*mw, action_id::set_layout, "1");
    EXPECT_EQ(theme_steps, 2);

    // Logged in, with or without an update key: "update" goes out and the
    // game's answer (the demo world has nothing newer) is what the player
    // reads.
    mw->run_action(action_id::check_for_updates);
    EXPECT_TRUE(until(
        [] { return main_text(false).find("Your client is up to date.") != std::string::npos; }));
    EXPECT_EQ(main_text(false).find("turned off"), std::string::npos);

    mw->handle_async_control_command("//disconnect", 0);
    ASSERT_TRUE(until([] { return !mw->connected(); }));
    const std::string sep = menu_separator_text();
    const size_t rules_before =
        count(main_text(true), "<span class=\"byellow\">" + sep + "</span>");
    mw->display_write("marker");
    mw->disable_scrolling();
    mw->run_action(action_id::check_for_updates);
    EXPECT_EQ(mw->scrolling_enabled(), 1) << "the answer is seen even with the view held";
    const std::string text = main_text(false);
    const std::string want = "marker\n\n" + sep +
                             "\n\nSorry, you must be logged in to check for "
                             "updates.\n" +
                             sep + "\n";
    ASSERT_GE(text.size(), want.size());
    EXPECT_EQ(text.substr(text.size() - want.size()), want);
    EXPECT_EQ(count(main_text(true), "<span class=\"byellow\">" + sep + "</span>"),
              rules_before + 2);
}

} // namespace
