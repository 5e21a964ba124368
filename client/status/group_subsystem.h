// The group display as a part of the main window: the "group" tag, the
// group setting (off, vertical, horizontal) and the display's place: in the
// left column of the left layouts, in the main text's top right corner in
// the embedded layout.
#pragma once

#include <memory>

#include "host/client_subsystem.h"

class wxWindow;
class client_host;
class orvo_group_display;

class group_subsystem : public client_subsystem {
  public:
    group_subsystem(wxWindow *parent, client_host &host);

    void register_tags(tag_router &tags) override;
    void on_disconnect() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    void layout_panes(std::vector<pane_wish> &out) override;
    void place_pane(pane_id id, const pane_rect &r) override;

    orvo_group_display *display() const { return window; }

  private:
    client_host &host;
    orvo_group_display *window; // a child of the main window, which deletes it
};

std::unique_ptr<client_subsystem> make_group_subsystem(wxWindow *parent, client_host &host);
