// The vital statistics display as a part of the main window: its tags, its
// settings and Control-Shift switches, its flashing and its strip at the top
// of the window.
#pragma once

#include <memory>

#include "host/client_subsystem.h"
#include "status/vital_stats.h"

class wxWindow;
class client_host;
class orvo_status_display;

class status_subsystem : public client_subsystem {
  public:
    status_subsystem(wxWindow *parent, client_host &host);

    void register_tags(tag_router &tags) override;
    void register_actions(action_table &actions) override;
    void on_login() override;
    void on_disconnect() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    pane_wish layout_wish() override;
    void place(const pane_rect &r) override;

    // The server's "config status_bar flash" (the action flash_status_display).
    void flash();

    orvo_status_display *display() const { return window; }
    // The three options as the settings hold them now.
    static status_options options();

  private:
    client_host &host;
    orvo_status_display *window; // a child of the main window, which deletes it
};

std::unique_ptr<client_subsystem> make_status_subsystem(wxWindow *parent, client_host &host);
