// The map window itself: an embedded window that owns the display-free
// automap_model and hands it ticks, mouse events and paints.
#pragma once

#include <functional>

#include "automap/automap_model.h"
#include "gfx/orvo_embedded_window.h"

class client_host;

class orvo_automap_renderer : public orvo_embedded_window {
  public:
    // host answers the connection state and takes the walking commands of
    // clicks; it may be null (a map that only draws).
    orvo_automap_renderer(wxWindow *parent, int id, const wxString &name, client_host *host);

    automap_model &model() { return map; }
    const automap_model &model() const { return map; }

    void resize(int) override {}
    void repaint_dc(orvo_bitmap &bmp) override;
    // Clicks do not take the keyboard from the command line.
    bool AcceptsFocus() const override { return false; }

    // One animation step; repaints when the picture moved.
    void periodic_update();

    void mouse_event_handler(wxMouseEvent &event);
    void focus_handler(wxFocusEvent &event);
    // Gives the keyboard focus back to the command line; returns 0 when it
    // could not (the focus then stays here).
    std::function<int(wxWindow *)> focus_home;

  private:
    client_host *host;
    automap_model map;

    wxDECLARE_EVENT_TABLE();
};
