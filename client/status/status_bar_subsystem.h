// The status bar as a part of the main window: the "skystate" and "icons"
// tags, the ping's answer, the hold state of the main text, its settings
// and its strip at the bottom of the window.
#pragma once

#include <memory>

#include "host/client_subsystem.h"

class wxWindow;
class client_host;
class orvo_status_bar;

class status_bar_subsystem : public client_subsystem {
  public:
    status_bar_subsystem(wxWindow *parent, client_host &host);

    void register_tags(tag_router &tags) override;
    void on_login() override;
    void on_disconnect() override;
    void on_scrolling_changed() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    void layout_panes(std::vector<pane_wish> &out) override;
    void place_pane(pane_id id, const pane_rect &r) override;

    orvo_status_bar *bar() const { return window; }

  private:
    // While playing, the bar and its sky follow their settings.
    void show_as_set();

    client_host &host;
    orvo_status_bar *window; // a child of the main window, which deletes it
};

constexpr int status_bar_height = 21;

std::unique_ptr<client_subsystem> make_status_bar_subsystem(wxWindow *parent, client_host &host);
