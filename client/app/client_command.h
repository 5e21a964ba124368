// Which of the client's own commands a line is. The main window carries the
// action out through the action table; keeping recognition apart lets it be
// tested without windows.
#pragma once

#include "host/player_action.h"

enum class command_route {
    run_action, // one of the client's own commands: `action`
    send,       // to the server as it stands
    drop,       // while disconnected, anything unrecognised
};

struct client_command {
    command_route route;
    action_id action; // for run_action
    const char *rest; // the text from the line's second word, or NULL
};

// connected: a connection exists (or is being made); connection_state:
// conn_playing while playing.
client_command recognise_client_command(const char *line, bool connected, int connection_state);
