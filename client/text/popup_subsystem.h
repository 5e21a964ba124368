// The popup windows as a part of the main window: the "window_create" tag,
// the Control-digit toggles, the popup button row along the bottom, the
// positions saved with the settings and the windows destroyed when the
// connection ends.
#pragma once

#include <memory>

#include "host/client_subsystem.h"

class wxWindow;
class client_host;
class orvo_popup_manager;

class popup_subsystem : public client_subsystem {
  public:
    popup_subsystem(wxWindow *parent, client_host &host);
    ~popup_subsystem() override;

    void register_tags(tag_router &tags) override;
    void register_actions(action_table &actions) override;
    void on_disconnect() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    void on_save() override;
    void on_exit() override;
    pane_wish layout_wish() override;
    void place(const pane_rect &r) override;

    orvo_popup_manager &manager() { return *popups; }

  private:
    client_host &host;
    std::unique_ptr<orvo_popup_manager> popups;
};

std::unique_ptr<client_subsystem> make_popup_subsystem(wxWindow *parent, client_host &host);
