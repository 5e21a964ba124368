// How a part of the client (the map, the bars, the group display, the sound
// pack, the updater, ...) takes part in the main window's life without the
// main window knowing it. The main window keeps a list of subsystems and
// walks it at each step; a subsystem overrides only the steps it cares
// about. No toolkit types: the display-free cores implement it too.
#pragma once

#include "config/vyconfig_listener.h"

class tag_router;
class action_table;

// Room in the main window: a subsystem with a pane asks for a strip along
// one side; the main window hands out strips in the order subsystems were
// added and gives what is left to the main display.
enum class pane_side { none, top, bottom, left, right };
struct pane_wish {
    pane_side side = pane_side::none;
    int extent = 0; // height of a top or bottom strip, width of a side strip
};
struct pane_rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class client_subsystem {
  public:
    virtual ~client_subsystem() = default;

    // Once, after the main window built its own children: add receivers for
    // the subsystem's tags and implementations of its player actions.
    virtual void register_tags(tag_router &) {}
    virtual void register_actions(action_table &) {}

    // A connection to the game server was made (before identification).
    virtual void on_connect() {}
    // The "login" tag: the player's profile is in use, the game begins.
    virtual void on_login() {}
    // The connection ended, for whatever reason.
    virtual void on_disconnect() {}
    // Every main tick (20 ms), after the socket was read.
    virtual void on_tick(int /*ms*/) {}
    // The global fonts changed (a profile's fonts, the font dialog).
    virtual void on_fonts_changed() {}
    // A setting changed to value (see vyconfig_listener::menu_check).
    virtual void on_setting_changed(vyconfig_option, int /*value*/) {}
    // A whole profile became current.
    virtual void on_prefs_refreshed() {}
    // The settings are about to be written: record positions and the like.
    virtual void on_save() {}
    // Layout: the strip the subsystem wants now (none when hidden), then the
    // rectangle it got (all zero when it wanted none or no room was left).
    virtual pane_wish layout_wish() { return {}; }
    virtual void place(const pane_rect &) {}
    // The program is ending; the main window still exists.
    virtual void on_exit() {}
};
