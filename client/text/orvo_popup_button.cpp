/*
 * Ties a toggle-mode button to one popup window and passes its presses to the popup manager, which
 * opens or closes that window. Each method does nothing once the window link has been cleared,
 * whether by unlink_window or by the window's destruction.
 */
#include "text/orvo_popup_button.h"

#include "text/orvo_popup_manager.h"
#include "text/orvo_popup_window.h"

orvo_popup_button::orvo_popup_button(wxWindow *parent, orvo_popup_window *window,
                                     orvo_popup_manager *manager)
    : orvo_button(parent, wxID_ANY), window(window), manager(manager) {
    set_toggle_mode(1);
    Bind(wxEVT_BUTTON, &orvo_popup_button::clicked_handler, this);
}

// Clears the window's back pointer, so the window's destructor does not call unlink_window on this
// destroyed button.
orvo_popup_button::~orvo_popup_button() {
    if (window)
        window->button = nullptr;
}

void orvo_popup_button::clicked_handler(wxCommandEvent &) {
    toggle_state();
}

void orvo_popup_button::toggle_state() {
    if (window)
        manager->toggle(*this);
}

void orvo_popup_button::close_window() {
    if (window)
        manager->close(*this);
}

void orvo_popup_button::unlink_window(orvo_popup_window *w) {
    if (window == w)
        window = nullptr;
}

void orvo_popup_button::change_window_font(orvo_font *f) {
    if (window)
        window->change_font(f);
}
