// How a part of the client (the map, the bars, the group display, the sound
// pack, the updater, ...) takes part in the main window's life without the
// main window knowing it. The main window keeps a list of subsystems and
// walks it at each step; a subsystem overrides only the steps it cares
// about. No toolkit types: the display-free cores implement it too.
#pragma once

#include "config/vyconfig_listener.h"

#include <vector>

class tag_router;
class action_table;
class feature_registry;

// Room in the main window. The panes the main layout knows by name are
// placed by its arithmetic: the subsystem reports whether its own settings
// want the pane (shown) and the sizes the pane has. Any other pane asks for
// a strip along one side of the main text, handed out in the order the
// subsystems were added.
enum class pane_side { none, top, bottom, left, right };
enum class pane_id {
    other,
    automap,           // width, height: the map display's size; docked or floating
    group_display,     // height: the group display's height (0 without members)
    direction_buttons, // width, height: their minimum size
    hint_buttons,
    fkey_buttons, // width: the bar's width for a height of 46
    popup_buttons,
    status_bar,
    status_display, // height: 21 or 42
    channel_window, // percent: its share of the height above the vital bars
    background,     // the main window's own surface: always the whole window
    main_display,   // width: the scroll bar's width (0 without one); the main window's own
    input_window,   // height: the command line's height; the main window's own
};
struct pane_wish {
    pane_side side = pane_side::none;
    int extent = 0; // height of a top or bottom strip, width of a side strip
    pane_id id = pane_id::other;
    int width = 0, height = 0;
    int cell_size = 0;  // the map's cell: the embedded map keeps two cells from the edges
    bool shown = false; // the pane's settings want it
    bool docked = true; // the map: docked in the main window, else in its own frame
    int percent = 0;
};
struct pane_rect {
    int x = 0, y = 0, w = 0, h = 0;
    // For the named panes: whether the layout shows the pane at all.
    bool shown = true;
    // The coordinates are in the main text's area, and the pane is a child
    // of it (the text area cuts it at its edges); else in the main window.
    bool in_text = false;
};

// The settings whose change switches the current themes.
inline bool is_theme_option(vyconfig_option o) {
    return o == vyconfig_option::current_theme || o == vyconfig_option::current_background_theme ||
           o == vyconfig_option::theme_bg_setting;
}

class client_subsystem {
  public:
    virtual ~client_subsystem() = default;

    // Once, after the main window built its own children: add receivers for
    // the subsystem's tags and implementations of its player actions.
    virtual void register_tags(tag_router &) {}
    virtual void register_actions(action_table &) {}
    // Once, after register_actions: the subsystem's own menu items, Control
    // keys and keyboard help lines. The menus are built after every
    // subsystem has added its entries.
    virtual void register_ui(feature_registry &) {}

    // Once, when the main window has shown its first picture and the event
    // loop is idle: the place to start what that picture does not need (an
    // audio device, services, hidden windows), so the window appears as
    // soon as it can. A subsystem must cope with its work being asked for
    // earlier than this (a server tag on the first tick) by doing it then.
    virtual void on_first_paint() {}
    // A connection to the game server was made (before identification).
    virtual void on_connect() {}
    // The "login" tag: the player's profile is in use, the game begins.
    virtual void on_login() {}
    // The connection ended, for whatever reason.
    virtual void on_disconnect() {}
    // A line from the player: typed, a key of the keypad, a function key or
    // a command button. True when the subsystem took it and sends what it
    // becomes itself; the main window sends it as it stands otherwise.
    virtual bool take_player_command(const char * /*line*/) { return false; }
    // Control-C or Control-\: what is still waiting to be sent is dropped.
    virtual void on_interrupt() {}
    // The main display started or stopped following new text.
    virtual void on_scrolling_changed() {}
    // Every main tick (20 ms), after the socket was read. The tick rests
    // while the client is quiet: it comes after text from the server, while
    // animations run and while some subsystem says it needs it.
    virtual void on_tick(int /*ms*/) {}
    // True while a timed step is under way that must go on although nothing
    // arrives and the player does nothing (a countdown, a queue to work off).
    virtual bool needs_tick() { return false; }
    // The global fonts changed (a profile's fonts, the font dialog).
    virtual void on_fonts_changed() {}
    // A setting changed to value (see vyconfig_listener::menu_check).
    virtual void on_setting_changed(vyconfig_option, int /*value*/) {}
    // The current themes switched (the button colours, the background
    // colour or style): repaint with them. Once per change, after every
    // subsystem heard of the setting.
    virtual void on_theme_changed() {}
    // A whole profile became current.
    virtual void on_prefs_refreshed() {}
    // The settings are about to be written: record positions and the like.
    virtual void on_save() {}
    // Layout: the strip the subsystem wants now (none when hidden), then the
    // rectangle it got (all zero when it wanted none or no room was left).
    virtual pane_wish layout_wish() { return {}; }
    virtual void place(const pane_rect &) {}
    // A subsystem with several panes lists each and is placed once per pane.
    virtual void layout_panes(std::vector<pane_wish> &out) {
        pane_wish w = layout_wish();
        if (w.side != pane_side::none || w.id != pane_id::other)
            out.push_back(w);
    }
    virtual void place_pane(pane_id, const pane_rect &r) { place(r); }
    // The program is ending; the main window still exists.
    virtual void on_exit() {}
};
