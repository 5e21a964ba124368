// A plain green-on-black progress bar (the update dialog's download).
#pragma once

#include "gfx/orvo_embedded_window.h"

class generic_progress_bar : public orvo_embedded_window {
  public:
    generic_progress_bar(wxWindow *parent, int id, const wxString &name);

    // Takes effect on the next animation tick, so a burst of updates within
    // one tick costs one repaint.
    void set_progress_percent(double percent);
    double get_drawn_percent() const { return drawn_percent; }

    int animation_callback(int ms) override;
    void resize(int bitmap_changed) override;
    void repaint_dc(orvo_bitmap &bmp) override;

  private:
    double drawn_percent = -1.0;
    double target_percent = 0.0;
};
