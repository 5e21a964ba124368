// The map as a part of the client: its tags, its actions and settings, its
// place in the main window (placed by the main layout while docked) and its
// floating frame.
#pragma once

#include <memory>

#include "host/client_host.h"
#include "host/client_subsystem.h"

class wxWindow;
class orvo_automap_display;
class orvo_automap_frame;

class automap_subsystem : public client_subsystem {
  public:
    // parent is the main window: the docked map's parent and the floating
    // frame's owner.
    automap_subsystem(wxWindow *parent, client_host &host);

    void register_tags(tag_router &router) override;
    void register_actions(action_table &table) override;
    void on_login() override;
    // Follows the map settings whichever way they changed (menu, keys, the
    // server's "config", a profile), at the next tick at the latest.
    void on_tick(int ms) override;
    void on_disconnect() override;
    void on_fonts_changed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    pane_wish layout_wish() override;
    void place(const pane_rect &r) override;

    // Turns the map on or off through its setting, then shows or hides it
    // (the frame's close box, the menu and "config automap" all come here).
    void set_automap_display_enable(int on);
    // Docked into the main window or floating in the frame, shown or hidden,
    // as the settings say.
    void set_automap_dock_state();
    // "config automap flash": on first if it is off, then the flashing.
    void start_newbie_demo_mode_flashing();
    // The menu's "Docked Map": on first if it is off, then the other place.
    void toggle_automap_docked();
    // The menu's fixed sizes (cell sizes 15, 11 and 7).
    void set_automap_size(int cell_size);

    orvo_automap_display *display() { return display_; }
    // The floating frame; null until the map first floats on screen.
    orvo_automap_frame *frame() { return frame_; }

  private:
    // After the cell size changed: store it, fit the frame, re-lay out.
    void size_changed();
    void apply_size_setting();
    orvo_automap_frame *floating_frame(); // made on first use

    wxWindow *parent_;
    client_host &host_;
    orvo_automap_frame *frame_;
    orvo_automap_display *display_;
    // The settings the windows were last arranged for.
    int shown_enable_ = -1;
    int shown_docked_ = -1;
};

std::unique_ptr<client_subsystem> make_automap_subsystem(wxWindow *parent, client_host &host);
