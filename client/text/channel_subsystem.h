// The tabbed channel window as a part of the main window: the text routing's
// channel diversion lands in it, it takes a strip at the top while playing
// with the setting on, "//cclear" empties it, and Escape and Control-Q reach
// its scrolling through the actions it registers.
#pragma once

#include <memory>

#include "host/client_subsystem.h"

class wxWindow;
class client_host;
class orvo_channel_window;

class channel_subsystem : public client_subsystem {
  public:
    channel_subsystem(wxWindow *parent, client_host &host);
    ~channel_subsystem() override;

    void register_actions(action_table &actions) override;
    void on_login() override;
    void on_disconnect() override;
    void on_tick(int ms) override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    pane_wish layout_wish() override;
    void place(const pane_rect &r) override;

    orvo_channel_window &window() { return *channels; }

  private:
    client_host &host;
    std::unique_ptr<orvo_channel_window> channels;
};

std::unique_ptr<client_subsystem> make_channel_subsystem(wxWindow *parent, client_host &host);

// The channel window of the running client, for tests that check where it
// was laid out (it is no toolkit window of its own); null while there is
// none.
orvo_channel_window *channel_window_for_scrolling();
