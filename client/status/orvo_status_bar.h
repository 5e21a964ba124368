// The strip at the bottom of the main window: state icons, the sky, the
// in-game time, the ping and a padlock while the main text is held.
#pragma once

#include "status/orvo_status_display.h"
#include "status/status_bar_paint.h"

class client_host;
class orvo_sky_bar;

class orvo_status_bar : public orvo_status_display_base {
  public:
    // host tells whether the main text is held and holds or releases it
    // (may be null: the text counts as following).
    orvo_status_bar(wxWindow *parent, int id, const wxString &name, client_host *host = nullptr);

    void resize(int bitmap_changed) override;
    void repaint_dc(orvo_bitmap &bmp) override;
    // Empty values, hidden; the sky shown as its setting says.
    virtual void reset();

    int record_ping_time(int ms);
    void update_icon_display(const char *payload);
    void update_sky_display(const char *payload);

    void mouse_event_handler(wxMouseEvent &event);

    orvo_sky_bar *sky() const { return sky_bar; }
    const status_bar_state &state() const { return values; }
    const status_bar_layout &layout() const { return places; }

  private:
    bool locked() const;

    status_bar_state values;
    status_bar_layout places;
    orvo_sky_bar *sky_bar;
    client_host *host;

    wxDECLARE_EVENT_TABLE();
};
