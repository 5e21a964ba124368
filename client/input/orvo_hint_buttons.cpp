/*
 * Manages a column of command buttons that the server fills through "b<n>" tags, plus a Connect
 * and Quit pair while disconnected. Every change to which buttons are enabled ends in
 * resize_lower. It rebuilds the layout from the buttons' enabled flags and hides the rest. It does
 * nothing while the column is hidden, so showing the column again goes through resize, which
 * repeats that layout.
 */
#include "input/orvo_hint_buttons.h"

#include "input/orvo_command_button.h"

#include <algorithm>

orvo_hint_buttons::orvo_hint_buttons(wxWindow *parent, client_host *host)
    : orvo_transparent_window(parent) {
    for (orvo_command_button *&b : buttons) {
        // Each button lives on the parent window and stays hidden until a tag or the disconnected
        // pair enables it.
        b = new orvo_command_button(parent, host);
        b->Hide();
    }
}

void orvo_hint_buttons::setup_button(const char *tag_name, const char *args) {
    hint_button_setup s;
    if (!parse_hint_tag(tag_name, args, s))
        return;
    orvo_command_button *b = buttons[s.number - 1];
    if (s.enabled)
        b->setup(s.label.c_str(), s.command.c_str(), 1, true);
    else
        b->clear();
    // The highlight follows the tag's enabled flag, so a cleared button also loses its highlight.
    b->highlight(s.enabled ? 1 : 0);
    resize_lower();
}

void orvo_hint_buttons::clear() {
    for (orvo_command_button *b : buttons)
        b->clear();
    resize_lower();
}

void orvo_hint_buttons::enable_disconnected_buttons() {
    // Only the first and the last slot are set; the slots between keep whatever state they had.
    buttons[0]->setup("Connect", "connect", 1);
    buttons[0]->highlight(1);
    buttons[hint_button_count - 1]->setup("Quit", "quit", 1);
    buttons[hint_button_count - 1]->highlight(1);
    resize_lower();
}

int orvo_hint_buttons::content_height() const {
    bool enabled[hint_button_count];
    for (int i = 0; i < hint_button_count; i++)
        enabled[i] = buttons[i]->is_enabled();
    button_rect r[hint_button_count];
    // Laid out from origin 0,0, so the largest bottom edge is the height measured from the
    // column's top.
    layout_hint_buttons(0, 0, enabled, r);
    int bottom = 0;
    for (const button_rect &b : r)
        bottom = std::max(bottom, b.y + b.h);
    return bottom;
}

void orvo_hint_buttons::resize_lower() {
    if (!shown)
        return;
    bool enabled[hint_button_count];
    for (int i = 0; i < hint_button_count; i++)
        enabled[i] = buttons[i]->is_enabled();
    button_rect r[hint_button_count];
    layout_hint_buttons(x, y, enabled, r);
    for (int i = 0; i < hint_button_count; i++) {
        orvo_command_button *b = buttons[i];
        if (!enabled[i]) {
            b->Hide();
            continue;
        }
        b->SetSize(r[i].x, r[i].y, r[i].w, r[i].h);
        b->Show();
        b->Refresh(false);
    }
}

void orvo_hint_buttons::show_handler(int on) {
    // Only the value 1 shows the column; any other value hides every button.
    if (on == 1) {
        resize();
        return;
    }
    for (orvo_command_button *b : buttons)
        b->Hide();
}

void orvo_hint_buttons::start_newbie_demo_mode_flashing() {
    for (orvo_command_button *b : buttons)
        b->start_newbie_demo_mode_flashing();
}

void orvo_hint_buttons::change_theme() {
    for (orvo_command_button *b : buttons)
        b->redraw_bitmaps();
}
