/*
 * Turns a quit or disconnect request into a confirm_choice from the connection flag and state, and
 * turns a pressed dialog button into the lines to send and whether to shut down. The three
 * *_choice functions decide which dialog, if any, a request needs; dialog_button_result is called
 * later, when a button is pressed, and is given the connection as it is at that moment. The line
 * lists are shared constants, copied into each result by vector assignment.
 */
#include "app/confirm_rules.h"

#include "host/connection_state.h"

namespace {

// Asks the server to log the character off and save it, twice in case the
// first attempt lands mid-command (a recall from combat can fail once).
const std::vector<sent_line> kForcedLogoff = {
    {"", 0}, {"recall", 0}, {"quit -f", 0}, {"recall", 0}, {"quit -f", 0}};
// The polite logoff of the disconnect warning; the final "quit" is shown, so
// that the player sees what was asked.
const std::vector<sent_line> kLogoff = {
    {"", 0}, {"recall", 0}, {"quit", 0}, {"recall", 0}, {"quit", 1}};
// Sent with echo 0, like the logoff lines, unlike the final "quit" of kLogoff.
const std::vector<sent_line> kDisconnect = {{"//disconnect", 0}};

} // namespace

confirm_choice program_exit_choice(bool connected, int state) {
    confirm_choice c;
    // Connected while creating a character gets the newcomer warning; no connection, or a
    // connection in any other state, shuts down at once without asking.
    if (connected && state == conn_creating_character) {
        c.dialog = confirm_dialog::newbie_quit;
    } else if (connected && state == conn_playing) {
        // The confirm_dialogs caller sends this line before it shows the dialog.
        c.send = "quit -check";
        c.dialog = confirm_dialog::program_exit;
    } else {
        c.shutdown = true;
    }
    return c;
}

confirm_choice save_and_quit_choice(bool connected, int state) {
    confirm_choice c;
    if (connected && state == conn_creating_character)
        c.dialog = confirm_dialog::newbie_quit;
    else if (connected && state == conn_playing)
        c.dialog = confirm_dialog::save_quit;
    else
        c.shutdown = true;
    return c;
}

// Unlike the two quit choices, no connection gives the not-connected message rather than a
// shutdown, and a connection in any other state sends "//disconnect" without asking.
confirm_choice menu_disconnect_choice(bool connected, int state) {
    confirm_choice c;
    if (!connected)
        c.not_connected = true;
    else if (state == conn_creating_character)
        c.dialog = confirm_dialog::newbie_disconnect;
    else if (state == conn_playing)
        c.dialog = confirm_dialog::disconnect;
    else
        c.send = "//disconnect";
    return c;
}

button_result dialog_button_result(confirm_dialog dialog, confirm_button button, bool connected) {
    button_result r;
    // Cancel does nothing in every dialog: no lines, no shutdown.
    if (button == confirm_button::cancel)
        return r;
    const bool yes = button == confirm_button::affirmative;
    switch (dialog) {
    // This dialog has no negative button, so affirmative is its only other press; it shuts down
    // without sending anything.
    case confirm_dialog::newbie_quit:
        r.shutdown = yes;
        break;
    case confirm_dialog::save_quit:
        if (yes && connected)
            r.send = kForcedLogoff;
        break;
    // The negative button here is "Exit Program": it shuts down whether connected or not, while
    // "Logoff" sends the forced logoff only when still connected and never shuts down itself.
    case confirm_dialog::program_exit:
        if (!yes)
            r.shutdown = true;
        else if (connected)
            r.send = kForcedLogoff;
        break;
    case confirm_dialog::newbie_disconnect:
        if (yes && connected)
            r.send = kDisconnect;
        break;
    // Logoff sends the polite logoff, Disconnect sends "//disconnect"; neither sends anything once
    // the connection has dropped.
    case confirm_dialog::disconnect:
        if (connected)
            r.send = yes ? kLogoff : kDisconnect;
        break;
    case confirm_dialog::none:
        break;
    }
    return r;
}
