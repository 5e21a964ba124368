// Which of the client's own commands a line is. The main window carries the
// action out; keeping recognition apart lets it be tested without windows.
#pragma once

enum class client_action {
    help_commands,
    help_keys,
    version,
    control_break,
    history,
    quit,
    disconnect,
    clear,
    channel_clear,
    ping,
    echo,
    debug_fill,
    icons,
    sound_test,
    connect,   // while disconnected; `rest` is the port text or NULL
    drop,      // while disconnected, anything unrecognised
    send,      // to the server as it stands
};

struct client_command {
    client_action action;
    const char *rest; // the text from the line's second word, or NULL
};

// connected: a connection exists; connection_state: 2 while playing.
client_command recognise_client_command(const char *line, bool connected, int connection_state);
