/*
 * Owns the eight function-key buttons and passes server tags, enabling, showing, layout and theme
 * changes on to each of them. The buttons are created on the parent window, not inside this
 * transparent one. setup_button parses one tag and then either sets or clears a single button.
 * resize places all eight from this window's position and height.
 */
#include "input/orvo_fkey_manager.h"

#include "input/orvo_fkey_button.h"

orvo_fkey_manager::orvo_fkey_manager(wxWindow *parent, client_host *host)
    : orvo_transparent_window(parent) {
    for (int i = 0; i < fkey_button_count; i++)
        buttons[i] = new orvo_fkey_button(parent, i + 1, host);
}

void orvo_fkey_manager::setup_button(const char *tag_name, const char *args) {
    fkey_button_setup s;
    if (!parse_fkey_tag(tag_name, args, s))
        return;
    orvo_fkey_button *b = buttons[s.number - 1];
    // A set tag enables the button with its caption; any other tag resets the button to its empty,
    // dim state.
    if (s.set)
        b->setup(s.caption.c_str(), 1, 1);
    else
        b->clear();
}

void orvo_fkey_manager::clear_buttons() {
    for (orvo_fkey_button *b : buttons)
        b->clear();
}

void orvo_fkey_manager::enable_buttons(bool on) {
    for (orvo_fkey_button *b : buttons)
        b->set_enable(on ? 1 : 0);
}

void orvo_fkey_manager::resize() {
    button_rect r[fkey_button_count];
    // One rectangle per button, computed from the bar's origin and height.
    layout_fkey_buttons(x, y, height, r);
    for (int i = 0; i < fkey_button_count; i++)
        buttons[i]->SetSize(r[i].x, r[i].y, r[i].w, r[i].h);
}

void orvo_fkey_manager::show_handler(int on) {
    for (orvo_fkey_button *b : buttons)
        b->Show(on != 0);
}

void orvo_fkey_manager::change_theme() {
    // The caption is broken again too: the button font may have changed.
    for (orvo_fkey_button *b : buttons)
        b->resize(0);
}
