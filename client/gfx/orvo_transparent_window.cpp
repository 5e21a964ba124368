/*
 * Stores the new rectangle or flag before calling the derived handler, so the handler reads the
 * new values.
 */
#include "gfx/orvo_transparent_window.h"

void orvo_transparent_window::SetSize(int new_x, int new_y, int new_width, int new_height) {
    x = new_x;
    y = new_y;
    width = new_width;
    height = new_height;
    resize();
}

void orvo_transparent_window::Show(int new_shown) {
    shown = new_shown;
    show_handler(new_shown);
}
