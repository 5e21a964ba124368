// The square button of one popup window in the popup button row (or never
// shown, for a "menuonly" window): a press opens or closes the window.
#pragma once

#include "gfx/orvo_button.h"

class orvo_font;
class orvo_popup_window;
class orvo_popup_manager;

class orvo_popup_button : public orvo_button {
  public:
    orvo_popup_button(wxWindow *parent, orvo_popup_window *window, orvo_popup_manager *manager);
    ~orvo_popup_button() override;

    // Opens a closed window, closes an open one.
    void toggle_state();
    // Tells the server, unchecks the menu item and hides the window.
    void close_window();
    // The window is going away without the button.
    void unlink_window(orvo_popup_window *w);
    void change_window_font(orvo_font *f);

    orvo_popup_window *window; // destroyed with the button by the manager

  private:
    void clicked_handler(wxCommandEvent &event);

    orvo_popup_manager *manager; // not owned
};
