// The whole main window with every pane on, logged in to the demo world,
// at two window sizes: no pane overlaps another, neither in the rectangles
// the windows have nor on the screen. Each custom-drawn pane must show on
// the screen exactly the pixels it painted into its own bitmap, so a pane
// drawn over another (or a pane not where it says it is) is seen in the
// screenshot. Needs the X server.
#include <gtest/gtest.h>

#include "app/main_layout.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_main_window.h"
#include "whole_client.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdint>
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

// In the embedded layout the docked map and the group display are laid over
// the main text (children of the main window placed in its text area).
bool laid_over_text(wxWindow *w) {
    const std::string c = class_of(w);
    return VyConfig::GetLayout() == layout_embedded && w->GetParent() == mw &&
           (c == "orvo_automap_display" || c == "orvo_group_display");
}

bool inside_main_display(wxWindow *w) {
    for (; w; w = w->GetParent())
        if (w == static_cast<wxWindow *>(mw->main_display))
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
        const wxRect visible = p.screen.Intersect(client);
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
        EXPECT_TRUE(client.Contains(shown[i].screen)) << describe(shown[i]);
        for (size_t j = i + 1; j < shown.size(); j++) {
            const placed &a = shown[i], &b = shown[j];
            if (laid_over_text(a.window) || laid_over_text(b.window)) {
                const placed &over = laid_over_text(a.window) ? a : b;
                const placed &other = laid_over_text(a.window) ? b : a;
                if (other.window == static_cast<wxWindow *>(mw->main_display)) {
                    EXPECT_TRUE(mw->main_display->text_window->GetScreenRect().Contains(over.screen))
                        << describe(over) << " is not inside the main text";
                    continue;
                }
            }
            EXPECT_FALSE(a.screen.Intersects(b.screen))
                << describe(a) << " overlaps " << describe(b);
        }
        check_siblings_apart(shown[i].window, client);
    }
}

// Every kind of pane switched on is on the screen.
const char *const kPanes[] = {
    "orvo_main_window",    "orvo_input_window",
    "orvo_status_display", "orvo_status_bar",
    "orvo_sky_bar",        "orvo_command_button" /* hints, directions */,
    "orvo_fkey_button",    "orvo_popup_button",
    "orvo_automap_display", "orvo_group_display",
};

void check_panes_apart(int width, int height) {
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
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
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

class WholeWindow : public ::testing::TestWithParam<int> {};

TEST_P(WholeWindow, NoPaneOverlapsAnotherAtTwoSizes) {
    every_pane_on(GetParam());
    join_group(*mw);
    check_panes_apart(1200, 900);
    check_panes_apart(700, 520);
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
    session client(argc, argv, DEMO_SERVER, wxSize(984, 728));
    mw = client.mw;
    return mw ? RUN_ALL_TESTS() : 1;
}
