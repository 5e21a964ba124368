// Where the main window opens: the size and position it had when the client
// last ended, fitted to the screens there are now (a screen may have gone,
// or become smaller, since). Display-free; the window geometry subsystem
// reads the screens and moves the window.
#pragma once

#include <vector>

struct window_rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// How much of a remembered window must lie on a screen for it to stay where
// it was: enough of its top edge to grab it by the title bar.
inline constexpr int kWindowGrabWidth = 64;
inline constexpr int kWindowGrabHeight = 24;
inline constexpr int kWindowMinWidth = 320;
inline constexpr int kWindowMinHeight = 240;

// False when nothing was remembered (no width or height): the window keeps
// its default size and the desktop places it. Otherwise `out` is the saved
// rectangle, no bigger than the screen it belongs to (the one it overlaps
// most, else the first), moved onto that screen unless its top edge can
// already be grabbed there.
bool place_saved_window(const window_rect &saved, const std::vector<window_rect> &screens,
                        window_rect &out);
