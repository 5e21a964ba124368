// The small tool frame "Varnholm Map" that holds the map display while it
// floats. Closing it turns the map off the way the menu does; the frame is
// hidden, never destroyed, while the program runs.
#pragma once

#include <functional>

#include "gfx/orvo_frame.h"

class orvo_automap_frame : public orvo_frame {
  public:
    orvo_automap_frame(wxWindow *parent, int id, const wxString &title);

    // What closing does (normally: the map setting off). Without one the
    // frame only hides.
    std::function<void()> on_close;

    void close_handler(wxCloseEvent &event);

  private:
    wxDECLARE_EVENT_TABLE();
};
