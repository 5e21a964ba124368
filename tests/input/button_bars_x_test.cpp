// The button bars on a real X server, clicked through xdotool: direction
// and hint buttons send their commands as typed, disabled ones send
// nothing, the function keys send their word only while playing, and the
// disconnected column offers "Connect" and "Quit".
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "input/button_bars_subsystem.h"
#include "input/orvo_command_button.h"
#include "input/orvo_direction_buttons.h"
#include "input/orvo_fkey_button.h"
#include "input/orvo_fkey_manager.h"
#include "input/orvo_hint_buttons.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"

namespace {

void xdo(const std::string &args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

class button_bars_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        initialize_themes();
        current_button_theme = &button_theme_blue;
        create_global_fonts(10);
        VyConfig::clear_all();
        VyConfig::setup_default_config("");
        VyConfig::SetDirectionButton(1);
        VyConfig::SetHintButton(1);
        VyConfig::SetFkeyButton(1);
        frame = new wxFrame(nullptr, wxID_ANY, "button bars test", wxPoint(0, 0), wxSize(500, 600));
        column = std::make_unique<button_column_subsystem>(frame, host);
        keys = std::make_unique<fkey_bar_subsystem>(frame, host);
        column->register_tags(tags);
        column->register_actions(actions);
        keys->register_tags(tags);
        frame->Show();
        ASSERT_TRUE(x_wait::until([this] { return frame->IsShownOnScreen(); }));
        // Where the main layout puts them in a 501-pixel wide window.
        column->place_pane(pane_id::direction_buttons, pane_rect{402, 2, 97, 130});
        column->place_pane(pane_id::hint_buttons, pane_rect{402, 134, 97, 416});
        keys->place_pane(pane_id::fkey_buttons, pane_rect{0, 500, 358, fkey_bar_height});
        xdo("mousemove 5 5");
    }
    void TearDown() override {
        xdo("mouseup 1");
        column.reset();
        keys.reset();
        x_wait::destroy(frame);
        VyConfig::clear_all();
    }
    void tag(const char *name, const std::string &args) {
        tags.dispatch(name, args.c_str(), int(args.size()));
    }
    // Clicks the middle of b once the pointer is seen over it (a button
    // just shown or moved may not be in place on the X server yet); returns
    // once the toolkit has had the click. A disabled button shows no hover:
    // it is clicked where it was last seen.
    void click(orvo_image_button *b) {
        if (b->get_button_state() == image_button_state::state_disabled) {
            const wxPoint p = b->GetScreenPosition();
            xdo("mousemove " + std::to_string(p.x + 10) + " " + std::to_string(p.y + 10) +
                " click 1 mousemove 5 5");
            x_wait::handled();
            return;
        }
        ASSERT_TRUE(x_wait::until([b] {
            const wxPoint p = b->GetScreenPosition();
            const wxSize s = b->GetSize();
            xdo("mousemove 5 5 mousemove " + std::to_string(p.x + s.x / 2) + " " +
                std::to_string(p.y + s.y / 2));
            x_wait::handled();
            return b->get_hover() != 0;
        }));
        xdo("click 1 mousemove 5 5");
        x_wait::handled();
    }
    bool sent(const std::string &line, int echo) {
        return x_wait::until([&] {
            return !host.commands.empty() && host.commands.back() == line &&
                   host.command_echoes.back() == echo;
        });
    }

    recording_client_host host;
    tag_router tags;
    action_table actions;
    std::unique_ptr<button_column_subsystem> column;
    std::unique_ptr<fkey_bar_subsystem> keys;
    wxFrame *frame = nullptr;
};

TEST_F(button_bars_x_test, direction_buttons_walk_when_on_and_light_their_exits) {
    orvo_direction_buttons *d = column->directions();
    EXPECT_EQ(d->button(1)->GetPosition(), wxPoint(435, 35)); // N
    EXPECT_EQ(d->button(9)->GetSize(), wxSize(48, 31));       // Up
    tag("dirs", "on AF");                                     // exits 5: north and east
    EXPECT_TRUE(d->button(1)->is_highlighted());
    EXPECT_TRUE(d->button(5)->is_highlighted());
    EXPECT_FALSE(d->button(7)->is_highlighted()); // S
    EXPECT_TRUE(d->button(4)->is_highlighted());  // "Out" keeps its light
    click(d->button(1));
    EXPECT_TRUE(sent("north", 1));
    click(d->button(10));
    EXPECT_TRUE(sent("down", 1)); // an unlit exit still walks
    EXPECT_GE(host.scroll_resumes, 2);

    tag("dirs", "off");
    const size_t before = host.commands.size();
    click(d->button(1));
    tag("b1", "Look\nlook");
    click(column->hints()->button(1));
    EXPECT_TRUE(x_wait::until([this] { return !host.server_texts.empty(); }));
    EXPECT_EQ(host.commands.size(), before); // nothing from the disabled compass
}

TEST_F(button_bars_x_test, hint_buttons_from_tags_and_the_disconnected_pair) {
    orvo_hint_buttons *h = column->hints();
    tag("b3", "Score\n//quit");
    tag("b5", "Who\nwho");
    tag("b13", "Never\nnever");
    tag("b4t", "Never\nnever");
    const int top = 2 + 130 + 2;
    EXPECT_TRUE(h->button(3)->IsShown());
    EXPECT_EQ(h->button(3)->GetPosition(), wxPoint(402, top + 16));
    EXPECT_EQ(h->button(5)->GetPosition(), wxPoint(402, top + 16 + 33 + 16));
    EXPECT_FALSE(h->button(4)->IsShown());
    EXPECT_STREQ(h->button(3)->get_name(), "Score");
    // The server's command goes back to it as its text, echoed as typed:
    // never one of the client's own commands.
    const size_t commands = host.commands.size();
    click(h->button(3));
    EXPECT_TRUE(x_wait::until([this] { return !host.server_texts.empty(); }));
    EXPECT_EQ(host.server_texts, std::vector<std::string>{"//quit"});
    EXPECT_EQ(host.server_text_echoes, std::vector<int>{1});
    EXPECT_EQ(host.commands.size(), commands);

    tag("b3", "Score");
    EXPECT_FALSE(h->button(3)->IsShown());
    tag("bclear", "");
    EXPECT_FALSE(h->button(5)->IsShown());

    column->on_disconnect();
    EXPECT_STREQ(h->button(1)->get_name(), "Connect");
    EXPECT_STREQ(h->button(12)->get_name(), "Quit");
    EXPECT_EQ(h->button(12)->GetPosition(), wxPoint(402, top + 16 + 33 + 16));
    click(h->button(1));
    EXPECT_TRUE(sent("connect", 1));
    column->on_connect();
    EXPECT_FALSE(h->button(1)->IsShown());
    EXPECT_FALSE(h->button(12)->IsShown());

    // The server's flash lights every button in turn.
    EXPECT_TRUE(actions.run(action_id::flash_hint_buttons));
    EXPECT_TRUE(h->button(1)->is_animating());
}

TEST_F(button_bars_x_test, function_keys_send_their_word_while_playing) {
    orvo_fkey_manager *m = keys->manager();
    EXPECT_EQ(m->button(1)->GetPosition(), wxPoint(3, 503));
    EXPECT_EQ(m->button(8)->GetSize(), wxSize(41, 41));
    tag("bf2", "\n\nCast fireball");
    tag("bf9", "Never");
    EXPECT_EQ(m->button(2)->get_caption(), "Cast fireball");
    EXPECT_EQ(m->button(2)->get_command(), "f02");
    EXPECT_FALSE(m->button(2)->lines().line1.empty());

    click(m->button(2)); // not playing: only the focus and the view come back
    const int resumed = host.scroll_resumes;
    EXPECT_TRUE(host.commands.empty());
    EXPECT_GE(resumed, 1);

    host.state = conn_playing;
    keys->on_login();
    EXPECT_EQ(m->button(2)->get_enabled_look(), 1);
    click(m->button(2));
    EXPECT_TRUE(sent("f02", 0));
    click(m->button(7)); // a key without a macro sends its word all the same
    EXPECT_TRUE(sent("f07", 0));

    keys->on_disconnect();
    EXPECT_EQ(m->button(2)->get_enabled_look(), 0);
    tag("bf2", "");
    EXPECT_EQ(m->button(2)->get_caption(), "");
}

// Captions are broken to fit the 41-pixel square in the button font and
// drawn whole: no line runs past the button's border.
TEST_F(button_bars_x_test, function_key_captions_fit_their_buttons) {
    orvo_fkey_manager *m = keys->manager();
    host.state = conn_playing;
    keys->on_login();
    const struct {
        int number;
        const char *caption, *line1, *line2;
    } cases[] = {{3, "Look around", "Look", "around"}, {4, "Wake up", "Wake", "up"}};
    for (const auto &c : cases) {
        tag(("bf" + std::to_string(c.number)).c_str(), c.caption);
        orvo_fkey_button *b = m->button(c.number);
        ASSERT_EQ(b->GetSize(), wxSize(41, 41));
        EXPECT_EQ(b->lines().line1, c.line1);
        EXPECT_EQ(b->lines().line2, c.line2);
        // On a taller button of the same width the caption is drawn the
        // same way; below the square's inside it must leave nothing.
        b->SetSize(41, 80);
        ASSERT_TRUE(b->IsShown());
        b->repaint();
        const orvo_bitmap *tall = b->get_bitmap();
        ASSERT_EQ(tall->GetHeight(), 80);
        const orvo_color ground = tall->get_color(20, 60);
        int ink_below = 0;
        for (int y = 41 - 2; y < 78; y++)
            for (int x = 2; x < 39; x++)
                ink_below += tall->get_color(x, y) != ground;
        EXPECT_EQ(ink_below, 0) << c.caption;
        int ink_above = 0;
        for (int y = 2; y < 41 - 2; y++)
            for (int x = 2; x < 39; x++)
                ink_above += tall->get_color(x, y) != ground;
        EXPECT_GT(ink_above, 0) << c.caption;
        b->SetSize(41, 41);
    }
}

TEST_F(button_bars_x_test, panes_reported_and_hidden_by_the_layout) {
    std::vector<pane_wish> wishes;
    column->layout_panes(wishes);
    keys->layout_panes(wishes);
    ASSERT_EQ(wishes.size(), 3u);
    EXPECT_EQ(wishes[0].id, pane_id::direction_buttons);
    EXPECT_EQ(wishes[0].width, 97);
    EXPECT_EQ(wishes[0].height, 130);
    EXPECT_EQ(wishes[1].id, pane_id::hint_buttons);
    EXPECT_EQ(wishes[2].id, pane_id::fkey_buttons);
    EXPECT_EQ(wishes[2].width, 358);

    column->on_disconnect();
    EXPECT_TRUE(column->hints()->button(1)->IsShown());
    pane_rect hidden{0, 0, 0, 0, false};
    column->place_pane(pane_id::direction_buttons, hidden);
    EXPECT_FALSE(column->directions()->button(1)->IsShown());
    // With the compass off the hint buttons move up to the top.
    column->place_pane(pane_id::hint_buttons, pane_rect{402, 2, 97, 548});
    EXPECT_EQ(column->hints()->button(1)->GetPosition(), wxPoint(402, 2 + 16));
    column->place_pane(pane_id::hint_buttons, hidden);
    EXPECT_FALSE(column->hints()->button(1)->IsShown());
    keys->place_pane(pane_id::fkey_buttons, hidden);
    EXPECT_FALSE(keys->manager()->button(1)->IsShown());
}

} // namespace
