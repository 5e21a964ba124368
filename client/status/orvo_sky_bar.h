// The picture of the sky inside the status bar: sun, moon and stars at the
// game's time of day, dimmed when overcast or indoors.
#pragma once

#include "gfx/orvo_embedded_window.h"
#include "status/sky_paint.h"

class orvo_sky_bar : public orvo_embedded_window {
  public:
    // The stars come from the shared random generator, once.
    orvo_sky_bar(wxWindow *parent, int id, const wxString &name);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void update_time(int outdoors, int sky_visible, int overcast, int first_number,
                     int minute_of_day);
    void resize(int) override { repaint(); }
    void repaint_dc(orvo_bitmap &bmp) override;

    const sky_state &state() const { return sky; }

  private:
    sky_state sky;
    sky_stars stars;
};
