/*
 * Stores a caption, a command and whether the server supplied it, and on click sends that command
 * through client_host. Server text goes back via send_server_text; anything else runs as the
 * player's command. Either way, return_to_command_line then moves focus to the main command line
 * and resumes scrolling.
 */
#include "input/orvo_command_button.h"

#include "host/client_host.h"
#include "input/button_bars.h"
#include "text/orvo_text_hooks.h"

orvo_command_button::orvo_command_button(wxWindow *parent, client_host *host)
    : orvo_button(parent, wxID_ANY), host(host) {
    set_name("");
    set_enabled(0);
    Bind(wxEVT_BUTTON, &orvo_command_button::clicked_handler, this);
}

void orvo_command_button::setup(const char *label, const char *text, int enabled,
                                bool server_text) {
    set_name(label);
    from_server = server_text;
    command.assign(text ? text : "");
    if (command.size() > max_button_command)
        command.resize(max_button_command);
    set_enabled(enabled);
}

void orvo_command_button::clicked_handler(wxCommandEvent &) {
    // A disabled button or a null host sends nothing, but the focus still returns below.
    if (is_enabled() && host) {
        if (from_server)
            host->send_server_text(command.c_str(), 1);
        else
            host->handle_player_command(command.c_str(), 1);
    }
    return_to_command_line(this, host);
}

void return_to_command_line(wxWindow *from, client_host *host) {
    text_hooks().transfer_focus_main(from);
    if (host)
        host->enable_scrolling();
}
