// What a subsystem may ask of the main window, without knowing it.
#pragma once

#include "host/connection_state.h"
#include "host/help_text.h"

class text_router;
class wxWindow;

class client_host {
  public:
    virtual ~client_host() = default;

    // A line for the server (or a client command), as typed when echo is
    // nonzero; map clicks, buttons and dialogs send their commands here.
    virtual void handle_async_control_command(const char *line, int echo) = 0;
    // The same for a line the player gave (typed, a button, a key): the
    // player's aliases see it first.
    virtual void handle_player_command(const char *line, int echo) {
        handle_async_control_command(line, echo);
    }
    // A line made of the server's own text (a popup's refresh command): it
    // goes to the server as it stands and is never taken for one of the
    // client's own commands. Hosts without a connection drop it.
    virtual void socket_send_command(const char *line) { (void)line; }
    // Opens an address in the desktop's browser; false when it could not
    // be (the reason is written in the main display). Hosts without a
    // desktop open nothing.
    virtual bool open_link(const char *url) {
        (void)url;
        return false;
    }
    // The same at the player's click on something the server defined (a
    // hint button): shown as a typed line first when echo is nonzero.
    virtual void send_server_text(const char *line, int echo) {
        (void)echo;
        socket_send_command(line);
    }
    virtual int get_connection_state() = 0;
    // A message of the client's own in the main display, in default colours.
    virtual void display_message(const char *text) = 0;
    // One of the client's own framed texts (help, About, update news): the
    // main display follows again, starts a line in default colours and
    // shows the pieces, the rules in bold yellow. Hosts without colours
    // show the plain text.
    virtual void display_help_text(const help_text &text) {
        std::string plain;
        for (const help_piece &p : text)
            plain += p.text;
        display_message(plain.c_str());
    }
    // Re-lay out the main window's children and repaint.
    virtual void request_layout() = 0;
    // The main text's area, where the embedded layout docks panes as its
    // children; null for hosts without one.
    virtual wxWindow *text_area() { return nullptr; }
    // Tell the server the display preferences at the next tick.
    virtual void request_status_report() = 0;
    // Milliseconds since the last "vyping" went out (the ping's round trip
    // when its answer arrives).
    virtual int ping_elapsed_ms() = 0;
    // Keyboard focus always goes back to the command line after a click
    // into another window.
    virtual void return_focus_to_command_line() {}
    // Where server text is going (popups register and forget displays).
    virtual text_router &text() = 0;
    // Whether the main display follows new text (0 while the view is held),
    // and holding or releasing it. Hosts without a main display follow.
    virtual int scrolling_enabled() { return 1; }
    virtual void enable_scrolling() {}
    virtual void disable_scrolling() {}
};
