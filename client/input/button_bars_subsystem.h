// The button bars as parts of the main window: the column of direction and
// hint buttons at the right edge, and the function-key row at the bottom.
// Their tags, settings, flashes and the connect, login and disconnect steps.
#pragma once

#include <memory>

#include "host/client_subsystem.h"

class wxWindow;
class client_host;
class orvo_direction_buttons;
class orvo_hint_buttons;
class orvo_fkey_manager;

class button_column_subsystem : public client_subsystem {
  public:
    button_column_subsystem(wxWindow *parent, client_host &host);
    ~button_column_subsystem() override;

    void register_tags(tag_router &tags) override;
    void register_actions(action_table &actions) override;
    void on_connect() override;
    void on_disconnect() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    // Two panes: the direction buttons and the hint buttons below them.
    void layout_panes(std::vector<pane_wish> &out) override;
    void place_pane(pane_id id, const pane_rect &r) override;

    orvo_direction_buttons *directions() const { return direction_bar.get(); }
    orvo_hint_buttons *hints() const { return hint_bar.get(); }

  private:
    client_host &host;
    std::unique_ptr<orvo_direction_buttons> direction_bar;
    std::unique_ptr<orvo_hint_buttons> hint_bar;
};

class fkey_bar_subsystem : public client_subsystem {
  public:
    fkey_bar_subsystem(wxWindow *parent, client_host &host);
    ~fkey_bar_subsystem() override;

    void register_tags(tag_router &tags) override;
    void on_login() override;
    void on_disconnect() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    void layout_panes(std::vector<pane_wish> &out) override;
    void place_pane(pane_id id, const pane_rect &r) override;

    orvo_fkey_manager *manager() const { return bar.get(); }

  private:
    client_host &host;
    std::unique_ptr<orvo_fkey_manager> bar;
};

// The height of the function-key row.
constexpr int fkey_bar_height = 46;

std::unique_ptr<client_subsystem> make_button_column_subsystem(wxWindow *parent, client_host &host);
std::unique_ptr<client_subsystem> make_fkey_bar_subsystem(wxWindow *parent, client_host &host);
