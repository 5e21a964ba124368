// Where the player stands with the game server: the values of the main
// window's connection_state.
#pragma once

enum connection_state_value {
    conn_not_logged_in = 0,      // no connection, or connected before the "login" tag
    conn_creating_character = 1, // the "newcreate" event
    conn_playing = 2,            // after the "login" tag
    conn_logging_off = 3,        // the "logoff" event
};
