/*
 * Runs place_saved_window over a table of saved rectangles and the screens present now, each case
 * naming the rectangle it must come out as, or null when nothing should be placed.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives "x,y WxH", so {100, 50, 984, 728} reads "100,50 984x728", the form of the table's expected
// strings.
std::string text(const window_rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

} // namespace

TEST(WindowPlacement, SavedGeometryFittedToTheScreensThereAreNow) {
    // left covers x 0..1919. In the title-bar cases, x 1856 keeps 64 pixels on it and stays; 1857
    // keeps 63 and moves to 936 = 1920 - 984. The vanished-screen case moves 2000 to 1020 = 1920 -
    // 900.
    const window_rect left{0, 0, 1920, 1080}, right{1920, 0, 1280, 1024};
    struct {
        const char *what;
        window_rect saved;
        std::vector<window_rect> screens;
        const char *placed; // null: nothing remembered, the desktop places it
    } cases[] = {
        {"never saved", {0, 0, 0, 0}, {left}, nullptr},
        {"no height", {10, 10, 800, 0}, {left}, nullptr},
        {"as it was", {100, 50, 984, 728}, {left}, "100,50 984x728"},
        {"on the second screen", {2000, 100, 900, 700}, {left, right}, "2000,100 900x700"},
        {"that screen is gone", {2000, 100, 900, 700}, {left}, "1020,100 900x700"},
        {"above the screen's top", {100, -300, 984, 728}, {left}, "100,0 984x728"},
        {"title bar just reachable", {1920 - 64, 10, 984, 728}, {left}, "1856,10 984x728"},
        {"title bar out of reach", {1920 - 63, 10, 984, 728}, {left}, "936,10 984x728"},
        {"bigger than the screen now", {0, 0, 2500, 1400}, {left}, "0,0 1920x1080"},
        {"too small to use", {10, 10, 50, 40}, {left}, "10,10 320x240"},
        {"left of the first screen",
         {-1200, 40, 1024, 700},
         {{-1280, 0, 1280, 1024}, left},
         "-1200,40 1024x700"},
        {"no screen reported", {5, 6, 700, 500}, {}, "5,6 700x500"},
    };
    for (const auto &c : cases) {
        window_rect out;
        bool placed = place_saved_window(c.saved, c.screens, out);
        EXPECT_EQ(placed, c.placed != nullptr) << c.what;
        // A mismatch in placed has already failed above; comparing with a null expected string
        // would crash.
        if (placed && c.placed) {
            EXPECT_EQ(text(out), c.placed) << c.what;
        }
    }
}
