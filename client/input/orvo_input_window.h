// The framed window at the bottom of the main window that holds the command
// line. It draws the frame (which flashes to point a new player at it) and
// passes the keyboard focus on to the editor inside.
#pragma once

#include "gfx/orvo_embedded_window.h"

class input_host;
class orvo_line_edit;

class orvo_input_window : public orvo_embedded_window {
  public:
    orvo_input_window(wxWindow *parent, int id, const wxString &name);

    // The main window; it may be set after construction.
    void set_host(input_host *host);
    orvo_line_edit *get_line_edit() { return line_edit; }

    void resize(int bitmap_changed) override;
    int animation_callback(int ms) override;
    void repaint_dc(orvo_bitmap &bmp) override;
    void SetFocus() override;

  private:
    void focus_handler(wxFocusEvent &event);

    orvo_line_edit *line_edit;

    wxDECLARE_EVENT_TABLE();
};
