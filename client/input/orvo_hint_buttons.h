// A column of up to twelve buttons whose captions and commands the server
// sets ("b1".."b12", "bclear"); "Connect" and "Quit" while disconnected.
#pragma once

#include "gfx/orvo_transparent_window.h"
#include "input/button_bars.h"

class client_host;
class orvo_command_button;

class orvo_hint_buttons : public orvo_transparent_window {
  public:
    orvo_hint_buttons(wxWindow *parent, client_host *host);

    // A "b<n>" tag; numbers out of 1..12 and "b<n>t" are ignored.
    void setup_button(const char *tag_name, const char *args);
    void clear();
    void disable_cmd_buttons() { clear(); }
    void enable_disconnected_buttons();
    // Shows the enabled buttons one under the other (nothing while hidden).
    void resize_lower();
    void start_newbie_demo_mode_flashing();

    int get_min_xsize() const { return hint_bar_min_xsize; }
    // From the column's top to the bottom of its last enabled button.
    int content_height() const;

    void show_handler(int shown) override;
    void resize() override { resize_lower(); }
    void change_theme() override;

    orvo_command_button *button(int number) const { return buttons[number - 1]; }

  private:
    orvo_command_button *buttons[hint_button_count];
};
