// Which confirmation a request to quit or to disconnect needs, and what each
// dialog button sends. Only the connection matters: a character still being
// created (state 1) gets the newcomer's warnings, a character in the game
// (state 2) the full ones, and otherwise there is nothing to lose.
#pragma once

#include <vector>

enum class confirm_dialog {
    none,
    newbie_quit,
    save_quit,
    program_exit,
    newbie_disconnect,
    disconnect,
};

// What a request does: show a dialog, end the program at once, or send
// the lines given (and then show the dialog, if any).
struct confirm_choice {
    confirm_dialog dialog = confirm_dialog::none;
    bool shutdown = false;
    const char *send = nullptr; // a line sent first (echo 0)
    bool not_connected = false; // say "You are not connected to the server."
};

// The window's close box (and the system asking the program to end).
confirm_choice program_exit_choice(bool connected, int connection_state);
// File / "Save and &Quit".
confirm_choice save_and_quit_choice(bool connected, int connection_state);
// File / "&Disconnect".
confirm_choice menu_disconnect_choice(bool connected, int connection_state);

enum class confirm_button { affirmative, negative, cancel };

struct sent_line {
    const char *line;
    int echo;
};

// What a button does once pressed. The connection is looked at again at
// that moment: a dialog can stay open while the connection drops, and its
// logoff lines would then be read as the client's own "quit".
struct button_result {
    bool shutdown = false;
    std::vector<sent_line> send;
};
button_result dialog_button_result(confirm_dialog dialog, confirm_button button, bool connected);
