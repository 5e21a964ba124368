// The compass of eleven walking buttons beside the main text; the server
// switches them on and off and lights the directions that have exits.
#pragma once

#include "gfx/orvo_transparent_window.h"
#include "input/button_bars.h"

class client_host;
class orvo_command_button;

class orvo_direction_buttons : public orvo_transparent_window {
  public:
    // The buttons are children of parent (the main window).
    orvo_direction_buttons(wxWindow *parent, client_host *host);

    // Captions and walking commands, all disabled; "Out" highlighted.
    void initial_setup();
    void enable();
    void disable();
    // Lights the directions whose bit is set (N 1, NE 2, E 4, SE 8, S 16,
    // SW 32, W 64, NW 128, Up 256, Down 512); "Out" keeps its look.
    void enable(int mask);

    int get_min_xsize() const { return direction_bar_min_xsize; }
    int get_min_ysize() const { return direction_bar_min_ysize; }

    void show_handler(int shown) override;
    void resize() override;
    void change_theme() override;

    orvo_command_button *button(int i) const { return buttons[i]; }

  private:
    void set_all_enabled(int on);

    orvo_command_button *buttons[direction_button_count];
};
