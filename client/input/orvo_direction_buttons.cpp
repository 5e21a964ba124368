/*
 * Owns direction_button_count command buttons, each configured from its entry in
 * direction_buttons_spec. enable() and disable() change every button's enabled state at once.
 * enable(mask) only changes the highlight of buttons that have an exit bit. resize places the
 * buttons with layout_direction_buttons, starting from this window's x and y.
 */
#include "input/orvo_direction_buttons.h"

#include "input/orvo_command_button.h"

orvo_direction_buttons::orvo_direction_buttons(wxWindow *parent, client_host *host)
    : orvo_transparent_window(parent) {
    // The buttons are children of parent, not of this window, so they are shown and sized one by
    // one below.
    for (orvo_command_button *&b : buttons)
        b = new orvo_command_button(parent, host);
}

void orvo_direction_buttons::initial_setup() {
    for (int i = 0; i < direction_button_count; i++)
        buttons[i]->setup(direction_buttons_spec[i].label, direction_buttons_spec[i].command, 0);
    buttons[direction_out_index]->highlight(1);
    disable();
}

void orvo_direction_buttons::set_all_enabled(int on) {
    for (orvo_command_button *b : buttons)
        b->set_enabled(on);
}

void orvo_direction_buttons::enable() {
    set_all_enabled(1);
}

void orvo_direction_buttons::disable() {
    set_all_enabled(0);
}

void orvo_direction_buttons::enable(int mask) {
    for (int i = 0; i < direction_button_count; i++) {
        const int bit = direction_buttons_spec[i].exit_bit;
        // A zero exit_bit marks a button with no exit, such as "Out", whose highlight stays. A
        // mask of 5 (N 1 plus E 4) lights North and East and unlights the rest.
        if (bit != 0)
            buttons[i]->highlight((mask & bit) != 0);
    }
}

void orvo_direction_buttons::resize() {
    button_rect r[direction_button_count];
    layout_direction_buttons(x, y, r);
    for (int i = 0; i < direction_button_count; i++)
        buttons[i]->SetSize(r[i].x, r[i].y, r[i].w, r[i].h);
}

void orvo_direction_buttons::show_handler(int on) {
    // Positions are recomputed only when showing, before the buttons appear.
    if (on == 1)
        resize();
    for (orvo_command_button *b : buttons)
        b->Show(on != 0);
}

void orvo_direction_buttons::change_theme() {
    for (orvo_command_button *b : buttons)
        b->redraw_bitmaps();
}
