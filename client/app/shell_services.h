// What the menus and the confirmation dialogs ask of the main window. They
// get this, not the window itself, so that the window's connection, timers
// and displays stay its own business and these few needs are all they can
// reach.
#pragma once

#include "host/help_text.h"

#include <cstdio>

class wxFrame;

class shell_services {
  public:
    virtual ~shell_services() = default;

    // The main window, as the parent of dialogs and the owner of the menu
    // bar.
    virtual wxFrame &frame() = 0;

    // Whether a connection to the server is open, and how far the player is
    // in the game on it (a connection_state_value).
    virtual bool connected() = 0;
    virtual int get_connection_state() = 0;

    // The names below that the main window's other interfaces share mean
    // the same there.

    // The main display shows the newest text again.
    virtual void enable_scrolling() = 0;
    // A line of the client's own: the main display follows again and
    // starts a line in default colours.
    virtual void display_set_default_colors() = 0;
    // Text for the main display, shown at once.
    virtual void write_main_text(const char *text) = 0;
    // One of the client's framed texts (help, About), its rules in bold
    // yellow.
    virtual void display_help_text(const help_text &text) = 0;
    // Empties the main display's scrollback.
    virtual void clear_main_text() = 0;
    // Writes the main display's scrollback to an open file, as plain text or
    // as HTML.
    virtual void save_main_text(FILE *f, bool plain_text) = 0;

    // A line as if typed (echo nonzero) or sent by a button (echo 0).
    virtual void handle_async_control_command(const char *line, int echo) = 0;

    // The main or the button font changed: every window takes it and the
    // profile keeps it.
    virtual void fonts_changed(bool buttons) = 0;

    // Ends the program (after the subsystems have saved).
    virtual void quit() = 0;

    // Opens a web address in the desktop's browser; false, after explaining
    // why in the main display, when that fails.
    virtual bool open_link(const char *url) = 0;
};
