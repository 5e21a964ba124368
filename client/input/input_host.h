// Everything the command line needs from the rest of the client: the main
// window (command entry, scrolling of the main display, player actions) and
// the settings the editor reads or toggles. The main window implements it;
// tests implement it as a recorder. No toolkit types appear here, so the
// editor's rules can be tested without a display.
#pragma once

#include "host/connection_state.h"
#include "host/player_action.h"

class input_host {
  public:
    virtual ~input_host() = default;

    // Every finished line, keypad walk and function key ends here. echo is 1
    // for lines the player typed (echoed locally), 0 for function keys.
    virtual void handle_async_control_command(const char *line, int echo) = 0;
    // The same for the player's own lines and keys: the aliases see them first.
    virtual void handle_player_command(const char *line, int echo) {
        handle_async_control_command(line, echo);
    }
    // A connection_state_value.
    virtual int get_connection_state() = 0;

    // Scroll-follow and scrolling of the main display.
    virtual int scrolling_enabled() = 0;
    virtual void handle_async_tty_start() = 0;
    virtual void handle_async_tty_stop() = 0;
    virtual void scroll_up() = 0;   // stop following, half a page up
    virtual void scroll_down() = 0; // stop following, half a page down
    virtual void scroll_up(int lines) = 0;
    virtual void scroll_down(int lines) = 0;
    virtual void disable_scrolling() = 0;
    virtual void enable_scrolling() = 0;

    virtual void handle_async_control_break() = 0;
    virtual void handle_async_control_abort() = 0;

    // Mouse selection of the main text window.
    virtual int has_mouse_selection() = 0;
    virtual void clear_mouse_selection() = 0;

    // Every other shortcut, and the channel window's scrolling and
    // selection: a player action from the one action table, and its state
    // (-1 when it is no switch or nobody implements it).
    virtual void run_action(action_id id) = 0;
    virtual int action_checked(action_id id) = 0;

    // Output to the main display (the "//history" listing).
    virtual void display_set_default_colors() = 0;
    virtual void display_write(const char *text) = 0;

    // Settings (VyConfig).
    virtual int keypad_walking_enabled() = 0;      // GetKeypadWalking
    virtual int command_pushthrough_enabled() = 0; // GetCommandPushthrough
    virtual int locking_scrollback_enabled() = 0;  // GetLockingScrollback
};

// A host that answers "off" to every question and ignores every request;
// the editor uses it until the real host is set.
class quiet_input_host : public input_host {
  public:
    void handle_async_control_command(const char *, int) override {}
    int get_connection_state() override { return 0; }
    int scrolling_enabled() override { return 1; }
    void handle_async_tty_start() override {}
    void handle_async_tty_stop() override {}
    void scroll_up() override {}
    void scroll_down() override {}
    void scroll_up(int) override {}
    void scroll_down(int) override {}
    void disable_scrolling() override {}
    void enable_scrolling() override {}
    void handle_async_control_break() override {}
    void handle_async_control_abort() override {}
    int has_mouse_selection() override { return 0; }
    void clear_mouse_selection() override {}
    void run_action(action_id) override {}
    int action_checked(action_id) override { return -1; }
    void display_set_default_colors() override {}
    void display_write(const char *) override {}
    int keypad_walking_enabled() override { return 0; }
    int command_pushthrough_enabled() override { return 0; }
    int locking_scrollback_enabled() override { return 0; }
};
