// Image buttons on a real X server, driven by the pointer through xdotool:
// the five pictures, clicks on the press, toggling, disabled buttons; and
// the built-in pictures decoded as at start-up.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "gfx/images.h"
#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_button.h"
#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "support/x_wait.h"

namespace {

void xdo(const std::string &args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

class button_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        initialize_themes();
        current_button_theme = &button_theme_blue;
        create_global_fonts(10);
        frame = new wxFrame(nullptr, wxID_ANY, "button x test", wxPoint(0, 0), wxSize(400, 200));
        push = new orvo_button(frame, wxID_ANY);
        push->SetSize(20, 20, 80, 24);
        push->set_name("push");
        toggle = new orvo_button(frame, wxID_ANY);
        toggle->set_toggle_mode(1);
        toggle->SetSize(200, 20, 80, 24);
        toggle->set_name("toggle");
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent &e) {
            if (e.GetEventObject() == push)
                push_clicks++;
            if (e.GetEventObject() == toggle)
                toggle_clicks++;
            EXPECT_EQ(e.GetId(), 0);
        });
        frame->Show();
        ASSERT_TRUE(x_wait::until([this] { return push->IsShownOnScreen(); }));
        away();
    }
    void TearDown() override {
        xdo("mouseup 1");
        x_wait::destroy(frame);
    }

    void away() { xdo("mousemove 390 190"); }
    void over(wxWindow *w) {
        const wxPoint p = w->GetScreenPosition();
        xdo("mousemove " + std::to_string(p.x + 40) + " " + std::to_string(p.y + 12));
    }
    // The button's picture as last painted: the top edge and the inside.
    static orvo_color top(orvo_button *b) { return b->get_bitmap()->get_color(40, 0); }
    static orvo_color inside(orvo_button *b) { return b->get_bitmap()->get_color(4, 12); }
    bool shows(orvo_button *b, int bg_slot, int top_slot) {
        const orvo_button_theme &t = *current_button_theme;
        return x_wait::until([&] { return inside(b) == t[bg_slot] && top(b) == t[top_slot]; });
    }
    bool shows_plain(orvo_button *b, int bg_slot) {
        const orvo_button_theme &t = *current_button_theme;
        return x_wait::until([&] {
            return inside(b) == t[bg_slot] && top(b) != t[5] && top(b) != t[14] && top(b) != t[20];
        });
    }

    wxFrame *frame = nullptr;
    orvo_button *push = nullptr;
    orvo_button *toggle = nullptr;
    int push_clicks = 0;
    int toggle_clicks = 0;
};

TEST_F(button_x_test, push_button_pictures_and_click_on_the_press) {
    EXPECT_TRUE(shows_plain(push, 3)); // highlighted, normal
    over(push);
    EXPECT_TRUE(shows(push, 6, 5)); // hover: its own background and border
    EXPECT_EQ(push->get_hover(), 1);
    xdo("mousedown 1");
    EXPECT_TRUE(shows(push, 15, 14)); // pressed with the pointer over it
    EXPECT_TRUE(x_wait::until([this] { return push_clicks == 1; }));
    xdo("mouseup 1");
    EXPECT_TRUE(shows(push, 6, 5));

    // Pressed again at once (the toolkit sees a double-click), then the
    // pointer leaves before the release: back to normal, and the release
    // outside is no further click.
    xdo("mousedown 1");
    EXPECT_TRUE(x_wait::until([this] { return push_clicks == 2; }));
    away();
    xdo("mouseup 1");
    EXPECT_TRUE(shows_plain(push, 3));
    EXPECT_EQ(push->get_button_state(), 0);
    ASSERT_TRUE(x_wait::settled());
    EXPECT_EQ(push_clicks, 2);

    push->highlight(0);
    EXPECT_TRUE(shows_plain(push, 9)); // not highlighted
    push->set_enabled(0);
    EXPECT_TRUE(shows_plain(push, 24));
    over(push);
    xdo("click 1");
    ASSERT_TRUE(x_wait::settled());
    EXPECT_TRUE(shows_plain(push, 24));
    EXPECT_EQ(push->get_hover(), 0);
    EXPECT_EQ(push_clicks, 2);
}

TEST_F(button_x_test, toggle_button_flips_on_every_press_of_any_button) {
    over(toggle);
    xdo("click 1");
    EXPECT_TRUE(shows(toggle, 21, 20)); // toggled on, pointer over it
    EXPECT_TRUE(x_wait::until([this] { return toggle_clicks == 1; }));
    away();
    EXPECT_TRUE(shows_plain(toggle, 18)); // toggled on stays after leaving
    over(toggle);
    xdo("click 3");
    EXPECT_TRUE(x_wait::until([this] { return toggle_clicks == 2; }));
    EXPECT_TRUE(shows(toggle, 6, 5));
    EXPECT_EQ(toggle->get_button_state(), 0);
    EXPECT_EQ(push_clicks, 0);
}

TEST_F(button_x_test, caption_and_theme_change_redraw_the_pictures) {
    push->set_name(std::string(500, 'w').c_str());
    EXPECT_EQ(std::string(push->get_name()).size(), 400u);
    push->set_name(nullptr);
    EXPECT_STREQ(push->get_name(), "");
    current_button_theme = &button_theme_green;
    push->change_theme();
    EXPECT_TRUE(shows_plain(push, 3));
    EXPECT_EQ(inside(push), button_theme_green[3]);
}

// A button that keeps no pictures paints, in every state, exactly the
// picture it was set up with: caption, toggle mode, highlight and theme as
// they were at the last redraw, whatever changed since.
TEST_F(button_x_test, every_state_paints_the_picture_it_was_set_up_with) {
    struct open_button : orvo_button {
        using orvo_button::mouse;
        using orvo_button::orvo_button;
    };
    auto *b = new open_button(frame, wxID_ANY);
    b->SetSize(20, 60, 70, 22);
    b->set_toggle_mode(1);
    b->highlight(0);
    b->set_name("Wg|yardstick");
    const button_pictures want = render_button_pictures(
        70, 22, "Wg|yardstick", true, false, button_theme_blue, global_button_large_font);
    current_button_theme = &button_theme_green; // not redrawn: the old pictures stay
    b->set_toggle_mode(0);
    b->set_toggle_mode(1);
    struct {
        int state, hover;
        const orvo_bitmap &picture;
    } cases[] = {{0, 0, want.normal},        {0, 1, want.normal_hover}, {1, 0, want.clicked},
                 {1, 1, want.clicked_hover}, {2, 0, want.disabled},     {2, 1, want.disabled}};
    for (const auto &c : cases) {
        b->mouse.button_state = c.state;
        b->mouse.hover = c.hover;
        orvo_bitmap got(70, 22);
        b->repaint_dc(got);
        int differing = 0;
        for (int y = 0; y < 22; y++)
            for (int x = 0; x < 70; x++)
                differing += got.get_color(x, y) != c.picture.get_color(x, y);
        EXPECT_EQ(differing, 0) << "state " << c.state << " hover " << c.hover;
    }
}

TEST(builtin_images, decoded_at_start_up_with_their_sizes) {
    construct_all_images();
    ASSERT_NE(varnholm_logo_bitmap, nullptr);
    ASSERT_NE(lock_bitmap, nullptr);
    EXPECT_EQ(varnholm_logo_bitmap->GetWidth(), 192);
    EXPECT_EQ(varnholm_logo_bitmap->GetHeight(), 43);
    EXPECT_EQ(lock_bitmap->GetWidth(), 21);
    EXPECT_EQ(lock_bitmap->GetHeight(), 21);
    for (int i = 0; i < icon_bitmap_count; i++) {
        ASSERT_NE(icon_bitmaps[i], nullptr) << i;
        EXPECT_EQ(icon_bitmaps[i]->GetWidth(), 17) << i;
        EXPECT_EQ(icon_bitmaps[i]->GetHeight(), 17) << i;
    }
    // Transparent round the drawing, with opaque ink inside: white script
    // for the logo, a red hand, a green hand.
    const auto count = [](const orvo_bitmap &b, auto pred) {
        int n = 0;
        for (int y = 0; y < b.GetHeight(); y++)
            for (int x = 0; x < b.GetWidth(); x++)
                n += pred(b.get_pixel(x, y));
        return n;
    };
    using namespace orvo_pixel;
    for (const orvo_bitmap *b :
         {varnholm_logo_bitmap, lock_bitmap, icon_bitmaps[0], icon_bitmaps[1], icon_bitmaps[2],
          icon_bitmaps[3], icon_bitmaps[4]}) {
        EXPECT_EQ(alpha(b->get_pixel(0, 0)), 0);
        EXPECT_GT(count(*b, [](std::uint32_t p) { return alpha(p) >= 128; }), 10);
    }
    EXPECT_GT(count(*varnholm_logo_bitmap,
                    [](std::uint32_t p) {
                        return alpha(p) == 255 && red(p) == 255 && green(p) == 255 &&
                               blue(p) == 255;
                    }),
              200);
    EXPECT_GT(
        count(*icon_bitmaps[icon_burn],
              [](std::uint32_t p) { return alpha(p) == 255 && red(p) > 200 && green(p) < 80; }),
        50);
    EXPECT_GT(
        count(*icon_bitmaps[icon_sicken],
              [](std::uint32_t p) { return alpha(p) == 255 && green(p) > 150 && red(p) < 80; }),
        50);

    const unsigned char junk[] = "\x89PNG but not really";
    EXPECT_FALSE(decode_png_bitmap(junk, sizeof junk).IsOk());
    EXPECT_FALSE(decode_png_bitmap(nullptr, 0).IsOk());
}

} // namespace
