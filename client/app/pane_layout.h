// The arithmetic of the main window's panes: strips asked for by the
// subsystems along the sides, the command line along the bottom, the main
// display in what is left. Pure, so a table tests it.
#pragma once

#include "host/client_subsystem.h"

#include <vector>

struct pane_layout {
    pane_rect main_display;
    pane_rect input_window;
    std::vector<pane_rect> panes; // one per wish, in the same order
};

// Strips are taken from the remaining area in order; a strip that does not
// fit is cut to what is left (never negative). The command line keeps its
// height at the very bottom first.
pane_layout compute_pane_layout(int width, int height, int input_height,
                                const std::vector<pane_wish> &wishes);
