// The whole main window with every pane on, logged in to the demo world,
// at two window sizes: no pane overlaps another, neither in the rectangles
// the windows have nor on the screen. Each custom-drawn pane must show on
// the screen exactly the pixels it painted into its own bitmap, so a pane
// drawn over another (or a pane not where it says it is) is seen in the
// screenshot. The vital bars stand on the command line, the channel window
// takes its share above them, the group display keeps its place whatever
// the map does, and the window has its look before the login. Needs the X
// server.
#include <gtest/gtest.h>

#include "app/main_layout.h"
#include "automap/orvo_automap_display.h"
#include "gfx/orvo_theme.h"
#include "text/channel_subsystem.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_channel_window.h"
#include "text/orvo_main_window.h"
#include "text/orvo_textctrl.h"
#include "whole_client.h"

#include <algorithm>
#include <cstdint>
#include <cxxabi.h>
#include <sstream>
#include <typeinfo>

namespace {

using namespace whole_client;

orvo_mw *mw = nullptr;

std::string class_of(wxWindow *w) {
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(*w).name();
    std::free(name);
    return out;
}

std::string describe(const placed &p) {
    std::ostringstream s;
    s << class_of(p.window) << " '" << p.window->GetName() << "' at " << p.screen.x << ","
      << p.screen.y << " " << p.screen.width << "x" << p.screen.height;
    return s.str();
}

// The shown children of a window.
std::vector<placed> children_of(wxWindow *parent) {
    std::vector<placed> out;
    for (wxWindow *child : parent->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            out.push_back({child, child->GetScreenRect()});
    return out;
}

// In the embedded layout the group display is laid over the main text (a
// child of the main window placed in its text area); the docked map is a
// child of the text area itself.
bool laid_over_text(wxWindow *w) {
    return VyConfig::GetLayout() == layout_embedded && w->GetParent() == mw &&
           class_of(w) == "orvo_group_display";
}

// What the toolkit lets a window show: its rectangle cut by every window
// it lies in.
wxRect visible_part(wxWindow *w, const wxRect &client) {
    wxRect r = w->GetScreenRect().Intersect(client);
    for (wxWindow *p = w->GetParent(); p && p != static_cast<wxWindow *>(mw); p = p->GetParent())
        r = r.Intersect(p->GetScreenRect());
    return r;
}

bool inside_main_display(wxWindow *w) {
    for (; w; w = w->GetParent())
        if (w == static_cast<wxWindow *>(&shell_probe::main_display(*mw)))
            return true;
    return false;
}

// Custom-drawn windows whose pixels on the screen differ from their own
// bitmap, and where; empty when the screen shows what every one painted.
std::vector<std::string> screen_differs(const std::vector<placed> &all, const wxRect &client) {
    const screen_grab shot = grab(client);
    std::vector<std::string> wrong;
    for (const placed &p : all) {
        auto *drawn_by_us = dynamic_cast<orvo_embedded_window *>(p.window);
        if (!drawn_by_us || !drawn_by_us->get_bitmap())
            continue;
        const orvo_bitmap &bmp = *drawn_by_us->get_bitmap();
        const wxRect visible = visible_part(p.window, client);
        // Its own children cover it, and the map and group display cover
        // the main text they are laid over.
        std::vector<placed> covering = children_of(p.window);
        if (inside_main_display(p.window))
            for (const placed &over : all)
                if (laid_over_text(over.window))
                    covering.push_back(over);
        auto covered = [&](int x, int y) {
            return std::any_of(covering.begin(), covering.end(),
                               [&](const placed &c) { return c.screen.Contains(x, y); });
        };
        int differing = 0, first_x = 0, first_y = 0;
        for (int y = visible.y; y < visible.y + visible.height; y++)
            for (int x = visible.x; x < visible.x + visible.width; x++) {
                const int bx = x - p.screen.x, by = y - p.screen.y;
                if (bx >= bmp.GetWidth() || by >= bmp.GetHeight() || covered(x, y))
                    continue;
                if ((bmp.get_pixel(bx, by) & orvo_pixel::rgb_mask) != shot.at(x, y) &&
                    differing++ == 0) {
                    first_x = x;
                    first_y = y;
                }
            }
        if (differing)
            wrong.push_back(describe(p) + ": " + std::to_string(differing) +
                            " pixels differ, the first at " + std::to_string(first_x) + "," +
                            std::to_string(first_y));
    }
    return wrong;
}

// Siblings at every level keep apart: the panes and buttons of the main
// window, and the windows inside each pane (the map and group display
// embedded in the text, the text and its scroll bar).
void check_siblings_apart(wxWindow *parent, const wxRect &client) {
    const std::vector<placed> shown = children_of(parent);
    for (size_t i = 0; i < shown.size(); i++) {
        // The panes of the main window lie inside it; inside a pane, what
        // the pane cuts off is not seen.
        if (parent == static_cast<wxWindow *>(mw)) {
            EXPECT_TRUE(client.Contains(shown[i].screen)) << describe(shown[i]);
        }
        for (size_t j = i + 1; j < shown.size(); j++) {
            const placed &a = shown[i], &b = shown[j];
            if (laid_over_text(a.window) || laid_over_text(b.window)) {
                const placed &over = laid_over_text(a.window) ? a : b;
                const placed &other = laid_over_text(a.window) ? b : a;
                if (other.window == static_cast<wxWindow *>(&shell_probe::main_display(*mw))) {
                    EXPECT_TRUE(
                        shell_probe::main_display(*mw).text_window->GetScreenRect().Contains(
                            over.screen))
                        << describe(over) << " is not inside the main text";
                    continue;
                }
            }
            EXPECT_FALSE(visible_part(a.window, client).Intersects(visible_part(b.window, client)))
                << describe(a) << " overlaps " << describe(b);
        }
        check_siblings_apart(shown[i].window, client);
    }
}

// Every kind of pane switched on is on the screen.
const char *const kPanes[] = {
    "orvo_main_window",   "orvo_input_window", "orvo_status_display",
    "orvo_status_bar",    "orvo_sky_bar",      "orvo_command_button" /* hints, directions */,
    "orvo_fkey_button",   "orvo_popup_button", "orvo_automap_display",
    "orvo_group_display",
};

// every_pane: each kind of pane switched on must be seen (a small window
// has no room for the group display below the map).
void check_panes_apart(int width, int height, bool every_pane = true) {
    ASSERT_TRUE(set_client_size(*mw, width, height));
    const wxRect client(mw->ClientToScreen(wxPoint(0, 0)), wxSize(width, height));
    // The toolkit places the windows inside the panes a little later than
    // the panes themselves: wait until the screen shows every window where
    // it says it is.
    std::vector<placed> all;
    std::vector<std::string> wrong;
    until([&] {
        drawn();
        all.clear();
        shown_windows(mw, all);
        wrong = screen_differs(all, client);
        return wrong.empty();
    });
    for (const std::string &w : wrong)
        ADD_FAILURE() << w << " (" << width << "x" << height << ")";
    for (const char *pane : kPanes)
        EXPECT_TRUE(!every_pane ||
                    std::any_of(all.begin(), all.end(),
                                [&](const placed &p) { return class_of(p.window) == pane; }))
            << pane << " is not shown";
    // The main text and the channel window.
    EXPECT_GE(std::count_if(all.begin(), all.end(),
                            [](const placed &p) {
                                return dynamic_cast<orvo_ansi_display *>(p.window) != nullptr;
                            }),
              2);
    check_siblings_apart(mw, client);
}

// The first shown window of a class below the main window.
wxWindow *shown_pane(const char *name) {
    std::vector<placed> all;
    shown_windows(mw, all);
    for (const placed &p : all)
        if (class_of(p.window) == name)
            return p.window;
    return nullptr;
}

// A window's rectangle in the main window's client area.
wxRect in_client(wxWindow *w) {
    const wxRect s = w->GetScreenRect();
    return wxRect(mw->ScreenToClient(s.GetPosition()), s.GetSize());
}

// The vital bars' bottom edge is the command line's top edge, and the
// channel window has its percent of the height above the vital bars.
void check_vital_bars_and_channels() {
    wxWindow *bars = shown_pane("orvo_status_display");
    wxWindow *input = shown_pane("orvo_input_window");
    // The channel window draws its tabs and texts as the main window's
    // children; its rectangle is its own.
    const orvo_channel_window *channels = channel_window_for_scrolling();
    ASSERT_TRUE(bars && input && channels && channels->shown);
    const wxRect b = in_client(bars), i = in_client(input);
    const wxRect c(channels->x, channels->y, channels->width, channels->height);
    EXPECT_EQ(b.GetBottom() + 1, i.GetTop());
    EXPECT_EQ(b.GetLeft(), i.GetLeft());
    EXPECT_EQ(b.GetWidth(), i.GetWidth());
    EXPECT_EQ(c.GetTop(), 0);
    EXPECT_EQ(c.GetHeight(), VyConfig::GetChannelHeight() * b.GetTop() / 100);
}

// Where the layout puts the group display with the map docked, floating or
// off: below the docked map, else in the map's place.
wxRect expected_group(orvo_automap_display &map, int group_h, bool map_docked_and_on) {
    const int mw_ = map.get_x_size(), mh = map.get_y_size();
    const wxSize client = mw->GetClientSize();
    switch (VyConfig::GetLayout()) {
    case layout_left_top:
        return map_docked_and_on ? wxRect(2, mh + 12, mw_, group_h) : wxRect(2, 2, 160, group_h);
    case layout_left_bottom:
        return map_docked_and_on ? wxRect(2, client.GetHeight() - mh - 12 - group_h, mw_, group_h)
                                 : wxRect(2, client.GetHeight() - 48 - group_h, 160, group_h);
    default: {
        const wxRect text = in_client(shell_probe::main_display(*mw).text_window);
        const int m = 2 * map.get_renderer()->model().cell_size();
        return wxRect(text.x + text.width - mw_ - m, text.y + m + (map_docked_and_on ? mh + 10 : 0),
                      mw_, group_h);
    }
    }
}

void check_group_place_as_the_map_moves() {
    auto *map = dynamic_cast<orvo_automap_display *>(shown_pane("orvo_automap_display"));
    wxWindow *group = shown_pane("orvo_group_display");
    ASSERT_TRUE(map && group);
    const int group_h = group->GetSize().GetHeight();
    const struct {
        int docked, on;
        const char *name;
    } states[] = {{0, 1, "floating"}, {1, 0, "off"}, {0, 0, "floating and off"}, {1, 1, "docked"}};
    for (const auto &s : states) {
        VyConfig::SetAutomapDocked(s.docked);
        VyConfig::SetAutomapEnable(s.on);
        const wxRect want = expected_group(*map, group_h, s.docked && s.on);
        EXPECT_TRUE(until([&] { return group->GetRect() == want; }, 5000))
            << s.name << ": the group display at " << group->GetRect().x << ","
            << group->GetRect().y << " " << group->GetRect().width << " wide, not at " << want.x
            << "," << want.y << " " << want.width << " wide";
    }
}

// Made as small as it goes, the window stops at its minimum (or at the
// menu bar's width), where every pane is still inside it and apart from the
// others.
void check_panes_apart_at_the_minimum() {
    mw->SetClientSize(1, 1);
    wxSize least;
    ASSERT_TRUE(until(
        [&] {
            least = mw->GetMinClientSize();
            const wxSize now = mw->GetClientSize();
            // The menu bar may keep the window wider.
            return least.GetWidth() > 1 && now.GetWidth() >= least.GetWidth() &&
                   now.GetHeight() == least.GetHeight() && shell_probe::laid_out(*mw) == now;
        },
        5000))
        << "the window is " << mw->GetClientSize().GetWidth() << "x"
        << mw->GetClientSize().GetHeight() << ", its minimum " << least.GetWidth() << "x"
        << least.GetHeight() << ", laid out for " << shell_probe::laid_out(*mw).GetWidth() << "x"
        << shell_probe::laid_out(*mw).GetHeight();
    check_panes_apart(mw->GetClientSize().GetWidth(), least.GetHeight(), false);
}

class WholeWindow : public ::testing::TestWithParam<int> {};

TEST_P(WholeWindow, NoPaneOverlapsAnotherAtTwoSizes) {
    every_pane_on(GetParam());
    join_group(*mw);
    check_panes_apart(1200, 900);
    check_vital_bars_and_channels();
    check_group_place_as_the_map_moves();
    check_panes_apart(700, 520);
    check_vital_bars_and_channels();
    check_panes_apart_at_the_minimum();
    check_vital_bars_and_channels();
}

// The embedded map is a child of the text area: a text shorter than the map
// cuts it instead of hiding it.
TEST(EmbeddedMap, ShownCutByASmallText) {
    every_pane_on(layout_embedded);
    join_group(*mw);
    // The channel window and the command line take most of the height.
    const int channels = VyConfig::GetChannelHeight(), input = VyConfig::GetInputHeight();
    VyConfig::SetChannelHeight(80);
    VyConfig::SetInputHeight(300);
    mw->request_layout();
    check_panes_apart(1000, 800, false);
    wxWindow *map = shown_pane("orvo_automap_display");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetParent(),
              static_cast<wxWindow *>(shell_probe::main_display(*mw).text_window));
    EXPECT_GT(map->GetScreenRect().GetBottom(),
              shell_probe::main_display(*mw).text_window->GetScreenRect().GetBottom());
    VyConfig::SetChannelHeight(channels);
    VyConfig::SetInputHeight(input);
    mw->request_layout();
}

// Toggling a pane lays the window out again, which brings the main text
// back to the newest line; switching the main scroll bar moves the map and
// group display with the text's new width.
TEST(EmbeddedMap, LayoutFollowsTheTextAndReleasesAHeldView) {
    every_pane_on(layout_embedded);
    join_group(*mw);
    ASSERT_TRUE(set_client_size(*mw, 1000, 800));
    shell_probe::main_display(*mw).disable_scrolling();
    ASSERT_EQ(shell_probe::main_display(*mw).following, 0);
    VyConfig::SetAutomapEnable(0); // followed at the next tick
    EXPECT_TRUE(until([] { return shell_probe::main_display(*mw).following == 1; }, 5000));
    VyConfig::SetAutomapEnable(1);
    orvo_automap_display *map = nullptr;
    ASSERT_TRUE(until(
        [&] {
            map = dynamic_cast<orvo_automap_display *>(shown_pane("orvo_automap_display"));
            return map != nullptr;
        },
        5000));
    const int m = 2 * map->get_renderer()->model().cell_size();
    wxWindow *text = shell_probe::main_display(*mw).text_window;
    auto map_x = [&] { return map->GetScreenPosition().x - text->GetScreenPosition().x; };
    for (int bar : {0, 1}) {
        VyConfig::SetMwScrollbar(bar);
        const int want = text->GetSize().GetWidth() - map->get_x_size() - m;
        EXPECT_TRUE(until([&] { return map_x() == want; }, 5000))
            << "scroll bar " << bar << ": the map at " << map_x() << " in the text, not " << want;
    }
}

// Before the login the space around the panes already shows the window's
// look: here the two-line frame at the left edge, beside the empty left
// column. Found while the client connects; reported by the test.
std::string look_before_login;

void check_look_before_login(orvo_mw &window) {
    VyConfig::SetLayout(layout_left_top);
    VyConfig::SetGroupStatus(1);
    const wxSize c = window.GetClientSize();
    const wxPoint at = window.ClientToScreen(wxPoint(0, c.GetHeight() / 2));
    auto rgb = [](const orvo_color &o) {
        return std::uint32_t(o.red) << 16 | std::uint32_t(o.green) << 8 | std::uint32_t(o.blue);
    };
    const std::uint32_t outer = rgb((*current_button_theme)[0]);
    const std::uint32_t inner = rgb((*current_button_theme)[3]);
    screen_grab g;
    const bool framed = until(
        [&] {
            drawn();
            g = grab(wxRect(at, wxSize(2, 1)));
            return g.pixels.size() == 2 && g.pixels[0] == outer && g.pixels[1] == inner;
        },
        5000);
    if (!framed) {
        std::ostringstream s;
        s << std::hex << "the left edge shows " << (g.pixels.empty() ? 0 : g.pixels[0]) << " "
          << (g.pixels.size() < 2 ? 0 : g.pixels[1]) << ", not the frame " << outer << " " << inner;
        look_before_login = s.str();
    }
}

TEST(WindowLook, DrawnBeforeTheLogin) {
    EXPECT_EQ(look_before_login, "");
}

std::string layout_name(const ::testing::TestParamInfo<int> &info) {
    const char *const names[] = {"Embedded", "LeftTop", "LeftBottom"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Layouts, WholeWindow,
                         ::testing::Values(layout_embedded, layout_left_top, layout_left_bottom),
                         layout_name);

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    session client(argc, argv, DEMO_SERVER, wxSize(984, 728), check_look_before_login);
    mw = client.mw;
    return mw ? RUN_ALL_TESTS() : 1;
}
