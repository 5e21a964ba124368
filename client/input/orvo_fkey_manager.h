// The row of eight function-key buttons below the main text.
#pragma once

#include "gfx/orvo_transparent_window.h"
#include "input/button_bars.h"

class client_host;
class orvo_fkey_button;

class orvo_fkey_manager : public orvo_transparent_window {
  public:
    orvo_fkey_manager(wxWindow *parent, client_host *host);

    // A "bf<n>" tag; numbers out of 1..8 are ignored.
    void setup_button(const char *tag_name, const char *args);
    void clear_buttons();
    void enable_buttons(bool on);
    int calc_min_xsize(int h) const { return fkey_bar_min_xsize(h); }

    void show_handler(int shown) override;
    void resize() override;
    void change_theme() override;

    orvo_fkey_button *button(int number) const { return buttons[number - 1]; }

  private:
    orvo_fkey_button *buttons[fkey_button_count];
};
