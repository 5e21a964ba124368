// A popup window: a floating frame of the main window holding one ANSI
// display, made by the server's "window_create" and filled through the
// divert and append tags. Closing it hides it; only the popup manager
// destroys it (at disconnect and exit).
#pragma once

#include <string>

#include "gfx/orvo_frame.h"

class orvo_ansi_display;
class orvo_font;
class orvo_popup_button;

class orvo_popup_window : public orvo_frame {
  public:
    orvo_popup_window(wxWindow *parent, int id, const wxString &title);
    ~orvo_popup_window() override;

    // The client size for columns x rows characters of the display's font
    // (each held to 1..500, the window to twice the screen).
    void set_text_size(int columns, int rows);
    void resize();
    bool Show(bool show = true) override;
    // At most 400 characters are kept.
    void set_refresh_command(const char *command);
    const std::string &get_refresh_command() const { return refresh_command; }
    void change_font(orvo_font *f);
    // The close box: the button closes the window (telling the server), or
    // the window only hides.
    void close_handler();

    orvo_ansi_display *display;
    orvo_popup_button *button = nullptr; // not owned

  private:
    void OnResize(wxSizeEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnIconize(wxIconizeEvent &event) { event.Skip(); }
    void repaint_handler(wxPaintEvent &event);
    void discard_erase_event_handler(wxEraseEvent &) {}

    std::string refresh_command;

    wxDECLARE_EVENT_TABLE();
};
