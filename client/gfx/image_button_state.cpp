/*
 * Turns one mouse event into a new pressed or toggled state and hover flag, then reports whether
 * to click and redraw; picture() maps the resulting state and hover onto one of five pictures.
 */
#include "gfx/image_button_state.h"

image_button_state::outcome image_button_state::on_mouse(button_mouse event) {
    outcome out;
    // A disabled button ignores every event and keeps its hover as it was, so it never clicks or
    // redraws.
    if (button_state == state_disabled)
        return out;
    const int old_state = button_state;
    const int old_hover = hover;
    if (event == button_mouse::leave)
        hover = 0;
    else if (event == button_mouse::enter)
        hover = 1;

    // In toggle mode a press of any mouse button flips the state; otherwise only the left button
    // presses, and other presses leave the state alone.
    const bool press = event == button_mouse::left_down || event == button_mouse::other_down;
    if (toggle_mode) {
        if (press) {
            button_state = button_state == state_clicked ? state_normal : state_clicked;
            out.click = true;
        }
    } else if (event == button_mouse::leave) {
        // Leaving with the button held gives up the press without a click.
        button_state = state_normal;
    } else if (event == button_mouse::left_down) {
        button_state = state_clicked;
        out.click = true;
    } else if (event == button_mouse::left_up) {
        button_state = state_normal;
    }
    out.redraw = button_state != old_state || hover != old_hover;
    return out;
}

button_picture image_button_state::picture(bool has_normal_hover, bool has_clicked_hover) const {
    switch (button_state) {
    case state_normal:
        return hover && has_normal_hover ? button_picture::normal_hover : button_picture::normal;
    case state_clicked:
        return hover && has_clicked_hover ? button_picture::clicked_hover : button_picture::clicked;
    default:
        return button_picture::disabled;
    }
}
