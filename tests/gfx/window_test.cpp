// The custom-drawn window base, its animation list and flashing, and the
// progress bar, on real toolkit windows (needs the X server).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "gfx/generic_progress_bar.h"
#include "gfx/orvo_embedded_window.h"
#include "support/x_wait.h"

namespace {

struct probe_window : orvo_embedded_window {
    explicit probe_window(wxWindow *parent, wxSize size = wxSize(30, 20))
        : orvo_embedded_window(parent, wxID_ANY, "probe", wxDefaultPosition, size, 0) {}

    void resize(int bitmap_changed) override { resizes.push_back(bitmap_changed); }
    void repaint_dc(orvo_bitmap &bmp) override {
        bmp.Clear(orvo_BLUE);
        if (painter)
            painter(bmp);
        painted_counts.push_back(flash_count);
        for_paint_event.push_back(painting_for_paint_event());
    }
    int animation_callback(int ms) override {
        ticks++;
        return on_tick ? on_tick(ms) : 0;
    }

    int flash_step(int ms) { return flash_animation_step(ms); }
    int state() const { return flash_state; }
    void paint_only_while_painting() { keep_bitmap_only_while_painting(); }
    bool holds_bitmap() const { return bitmap != nullptr; }

    std::vector<int> resizes;
    std::vector<int> painted_counts;
    std::vector<bool> for_paint_event;
    int ticks = 0;
    std::function<int(int)> on_tick;
    std::function<void(orvo_bitmap &)> painter;
};

class window_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "gfx test", wxDefaultPosition, wxSize(300, 200));
        frame->Show();
        wxTheApp->Yield();
    }
    void TearDown() override {
        frame->Destroy();
        wxTheApp->Yield();
        EXPECT_EQ(orvo_embedded_window::animation_list_length(), 0);
    }
    wxFrame *frame = nullptr;
};

TEST_F(window_fixture, bitmap_is_at_least_one_pixel) {
    auto *w = new probe_window(frame, wxSize(0, -5));
    EXPECT_EQ(w->get_bitmap()->GetWidth(), 1);
    EXPECT_EQ(w->get_bitmap()->GetHeight(), 1);
    w->SetSize(0, 0);
    EXPECT_EQ(w->get_bitmap()->GetWidth(), 1);
    EXPECT_EQ(w->get_bitmap()->GetHeight(), 1);
    EXPECT_EQ(w->resizes, std::vector<int>{0});
}

TEST_F(window_fixture, bitmap_is_replaced_only_on_a_size_change) {
    auto *w = new probe_window(frame);
    const orvo_bitmap *first = w->get_bitmap();
    w->SetSize(30, 20);
    EXPECT_EQ(w->get_bitmap(), first);
    w->SetSize(40, 25);
    EXPECT_EQ(w->get_bitmap()->GetWidth(), 40);
    EXPECT_EQ(w->get_bitmap()->GetHeight(), 25);
    EXPECT_EQ(w->GetSize(), wxSize(40, 25));
    w->SetSize(5, 6, 40, 25);
    EXPECT_EQ(w->GetPosition(), wxPoint(5, 6));
    w->SetSize(-1, -1, 41, 25);
    EXPECT_EQ(w->GetPosition(), wxPoint(-1, -1));
    w->ResetSize();
    EXPECT_EQ(w->resizes, (std::vector<int>{0, 1, 0, 1, 1}));
}

TEST_F(window_fixture, repaint_renders_only_shown_windows) {
    auto *w = new probe_window(frame);
    w->repaint();
    EXPECT_EQ(w->painted_counts.size(), 1u);
    w->Hide();
    w->repaint();
    EXPECT_EQ(w->painted_counts.size(), 1u);
    w->Show();
    w->Refresh();
    // A toolkit paint request re-renders the window fully.
    x_wait::until([&] { return w->painted_counts.size() >= 2; });
    EXPECT_GE(w->painted_counts.size(), 2u);
}

// A window whose painting refreshes its children does so only outside the
// toolkit's paint pass; inside it the children are drawn anyway, and a refresh
// would ask for the pass again and again while nothing changes.
TEST_F(window_fixture, paint_events_are_told_apart_from_repaints) {
    auto *w = new probe_window(frame);
    x_wait::handled();
    w->for_paint_event.clear();
    w->repaint();
    ASSERT_EQ(w->for_paint_event.size(), 1u);
    EXPECT_FALSE(w->for_paint_event.back());
    w->Refresh();
    ASSERT_TRUE(x_wait::until([&] { return w->for_paint_event.size() >= 2; }));
    EXPECT_TRUE(w->for_paint_event.back());
    w->repaint();
    EXPECT_FALSE(w->for_paint_event.back());
}

// Reads one screen pixel through ImageMagick's "import" as "r,g,b".
std::string screen_pixel(wxPoint p) {
    const std::string command = "import -window root -crop 1x1+" + std::to_string(p.x) + "+" +
                                std::to_string(p.y) + " -depth 8 txt:- 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
    pclose(pipe);
    // The pixel line looks like "0,0: (255,0,0)  #FF0000  red".
    const size_t open = out.find(": (");
    const size_t close = out.find(')', open);
    if (open == std::string::npos || close == std::string::npos)
        return out;
    return out.substr(open + 3, close - open - 3);
}

// The window on the screen: red at (5, 10), the blue background at (30, 10).
// The frame reaches the screen when the toolkit has mapped and drawn it.
void expect_red_left_blue_right(wxWindow *w) {
    x_wait::until([&] {
        const wxPoint origin = w->GetScreenPosition();
        return screen_pixel(origin + wxPoint(5, 10)) == "255,0,0" &&
               screen_pixel(origin + wxPoint(30, 10)) == "0,0,255";
    });
    const wxPoint origin = w->GetScreenPosition();
    EXPECT_EQ(screen_pixel(origin + wxPoint(5, 10)), "255,0,0");
    EXPECT_EQ(screen_pixel(origin + wxPoint(30, 10)), "0,0,255");
}

TEST_F(window_fixture, screen_shows_the_bitmap_opaque) {
    if (system("command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick import is not installed";
    auto *w = new probe_window(frame);
    w->SetSize(10, 10, 40, 20);
    w->painter = [](orvo_bitmap &bmp) {
        bmp.DrawFilledRectangle(0, 0, 19, 19, orvo_RED);
        for (int y = 0; y < bmp.GetHeight(); y++)
            for (int x = 0; x < bmp.GetWidth(); x++) // alpha plays no part on screen
                bmp.set_pixel(x, y, bmp.get_pixel(x, y) & orvo_pixel::rgb_mask);
    };
    w->repaint();
    expect_red_left_blue_right(w);
}

// A window that keeps no bitmap between paints still shows its picture,
// counts size changes as before, and paints one when it is asked for.
TEST_F(window_fixture, window_without_a_kept_bitmap_paints_and_lets_it_go) {
    auto *w = new probe_window(frame);
    w->paint_only_while_painting();
    w->SetSize(10, 10, 40, 20);
    w->painter = [](orvo_bitmap &bmp) { bmp.DrawFilledRectangle(0, 0, 19, 19, orvo_RED); };
    EXPECT_FALSE(w->holds_bitmap());
    w->repaint();
    EXPECT_EQ(w->painted_counts.size(), 1u);
    EXPECT_FALSE(w->holds_bitmap());

    w->Refresh(); // a toolkit paint event, too, paints and lets go
    ASSERT_TRUE(x_wait::until([&] { return w->painted_counts.size() >= 2; }));
    EXPECT_FALSE(w->holds_bitmap());
    if (system("command -v import >/dev/null 2>&1") == 0) {
        expect_red_left_blue_right(w);
    }

    w->SetSize(10, 10, 40, 20);
    w->SetSize(10, 10, 50, 30);
    EXPECT_EQ(w->resizes, (std::vector<int>{1, 0, 1})); // 30x20 -> 40x20, same, 50x30
    EXPECT_FALSE(w->holds_bitmap());
    const orvo_bitmap *asked = w->get_bitmap();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->GetWidth(), 50);
    EXPECT_EQ(asked->GetHeight(), 30);
    EXPECT_EQ(asked->get_color(5, 10), orvo_RED);
    EXPECT_EQ(asked->get_color(30, 10), orvo_BLUE);
    w->repaint();
    EXPECT_FALSE(w->holds_bitmap());
}

TEST_F(window_fixture, repaint_before_the_frame_is_on_screen_is_harmless) {
    auto *hidden_frame = new wxFrame(nullptr, wxID_ANY, "not shown");
    auto *w = new probe_window(hidden_frame);
    w->repaint(); // rendered, but there is nowhere to copy it to yet
    EXPECT_EQ(w->painted_counts.size(), 1u);
    hidden_frame->Destroy();
    wxTheApp->Yield();
}

// A window inside a hidden one (the sky inside the status bar before login)
// is rendered but not copied to the screen; once shown, its paint event puts
// all of it there.
TEST_F(window_fixture, window_inside_a_hidden_one_shows_once_it_is_shown) {
    if (system("command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick import is not installed";
    // Like the main window: made whole before it is shown, and painting
    // nothing of its own.
    auto *top = new wxFrame(nullptr, wxID_ANY, "made first", wxPoint(200, 150), wxSize(300, 200));
    top->SetBackgroundStyle(wxBG_STYLE_PAINT);
    top->Bind(wxEVT_PAINT, [top](wxPaintEvent &) { wxPaintDC dc(top); });
    auto *hidden = new probe_window(top, wxSize(60, 60));
    auto *w = new probe_window(hidden, wxSize(40, 40));
    w->SetSize(100, 1, 40, 40);
    w->painter = [](orvo_bitmap &bmp) { bmp.DrawFilledRectangle(0, 0, 19, 19, orvo_RED); };
    top->Show();
    x_wait::until([top] { return top->IsShownOnScreen(); });
    x_wait::handled();
    hidden->Hide();
    x_wait::handled();
    // Painted anew while its parent is hidden.
    w->painter = [](orvo_bitmap &bmp) { bmp.DrawFilledRectangle(0, 0, 19, 19, orvo_GREEN); };
    w->painted_counts.clear();
    w->repaint();
    EXPECT_EQ(w->painted_counts.size(), 1u); // rendered all the same
    x_wait::handled();
    const wxPoint origin = top->GetScreenPosition() + top->GetClientAreaOrigin();
    for (const wxPoint at : {wxPoint(10, 10), wxPoint(110, 11)})
        EXPECT_NE(screen_pixel(origin + at), "0,255,0") << at.x << "," << at.y;
    w->painter = [](orvo_bitmap &bmp) { bmp.DrawFilledRectangle(0, 0, 19, 19, orvo_RED); };
    // Shown, it is on the screen where it stands.
    hidden->SetSize(150, 100, 200, 60);
    hidden->Show();
    expect_red_left_blue_right(w);
    x_wait::destroy(top);
}

TEST_F(window_fixture, start_animation_twice_joins_once) {
    auto *w = new probe_window(frame);
    w->start_animation();
    w->start_animation();
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 1);
    w->stop_animation();
    w->stop_animation();
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 0);
}

TEST_F(window_fixture, animation_walk_survives_removals) {
    auto *a = new probe_window(frame), *b = new probe_window(frame), *c = new probe_window(frame);
    a->on_tick = c->on_tick = [](int) { return 1; };
    for (auto *w : {a, b, c})
        w->start_animation(); // the list is now c, b, a
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(a->ticks + b->ticks + c->ticks, 3);
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 2); // b asked to leave

    // b stops c, which the walk was about to visit next; then c deletes b.
    b->start_animation(); // b, c, a
    b->on_tick = [&](int) {
        c->stop_animation();
        return 1;
    };
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(a->ticks, 2);

    c->start_animation(); // c, b, a
    c->on_tick = [&](int) {
        delete b;
        return 1;
    };
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(a->ticks, 3);
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 2);

    // A window may delete itself from its own callback.
    c->on_tick = [](int) { return 1; };
    a->on_tick = [&](int) {
        delete a;
        return 0;
    };
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 1);
    delete c;
}

TEST_F(window_fixture, window_started_during_the_walk_waits_for_the_next_tick) {
    auto *a = new probe_window(frame), *late = new probe_window(frame);
    a->on_tick = [&](int) {
        late->start_animation();
        return 0;
    };
    late->on_tick = [](int) { return 0; };
    a->start_animation();
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(late->ticks, 0);
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(late->ticks, 1);
}

TEST_F(window_fixture, destroyed_window_leaves_the_list) {
    auto *w = new probe_window(frame);
    w->start_animation();
    delete w;
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 0);
    orvo_embedded_window::animation_update(20);
}

TEST_F(window_fixture, highlight_flash_counts_down_sixteen_steps) {
    auto *w = new probe_window(frame);
    w->on_tick = [w](int ms) { return w->flash_step(ms); };
    w->start_newbie_demo_mode_flashing();
    EXPECT_EQ(w->state(), 16);
    int ticks = 0;
    while (w->is_animating() && ticks < 1000) {
        orvo_embedded_window::animation_update(20);
        ticks++;
    }
    EXPECT_EQ(ticks, 160); // 3.2 seconds of 20 ms ticks
    std::vector<int> expected;
    for (int count = 16; count >= 0; count--)
        expected.push_back(count);
    EXPECT_EQ(w->painted_counts, expected);
    // Long ticks count one step each and drop the remainder.
    w->painted_counts.clear();
    w->start_newbie_demo_mode_flashing();
    orvo_embedded_window::animation_update(450);
    EXPECT_EQ(w->painted_counts, (std::vector<int>{16, 15}));
    w->stop_animation();
}

struct counting_bar : generic_progress_bar {
    explicit counting_bar(wxWindow *parent) : generic_progress_bar(parent, wxID_ANY, "bar") {}
    void repaint_dc(orvo_bitmap &bmp) override {
        paints++;
        generic_progress_bar::repaint_dc(bmp);
    }
    int paints = 0;
};

TEST_F(window_fixture, progress_bar_repaints_once_per_tick) {
    auto *bar = new counting_bar(frame);
    EXPECT_EQ(bar->get_bitmap()->GetWidth(), 20);
    bar->SetSize(100, 10);
    const int before = bar->paints;
    bar->set_progress_percent(10.0);
    bar->set_progress_percent(37.9);
    EXPECT_EQ(bar->paints, before);
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(bar->paints, before + 1);
    EXPECT_DOUBLE_EQ(bar->get_drawn_percent(), 37.9);
    const orvo_bitmap &bmp = *bar->get_bitmap();
    EXPECT_EQ(bmp.get_color(36, 5), orvo_color(0, 204, 0));
    EXPECT_EQ(bmp.get_color(37, 5), orvo_BLACK);
    EXPECT_EQ(orvo_embedded_window::animation_list_length(), 0);
    orvo_embedded_window::animation_update(20); // nothing changed: no repaint
    EXPECT_EQ(bar->paints, before + 1);
}

} // namespace
