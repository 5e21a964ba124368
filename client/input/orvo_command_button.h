// A themed push button that sends a command line when clicked: the
// direction and hint buttons are made of these.
#pragma once

#include <string>

#include "gfx/orvo_button.h"

class client_host;

class orvo_command_button : public orvo_button {
  public:
    // Disabled, with an empty caption and no command. host receives the
    // command when the button is clicked (may be null: nothing is sent).
    orvo_command_button(wxWindow *parent, client_host *host);

    // The caption is label; the command the first 400 characters of
    // command (empty for null). from_server: the server defined the
    // command, which then goes back to it as its own text, never as one of
    // the client's commands (a button "Look" that runs "//quit").
    void setup(const char *label, const char *command, int enabled, bool from_server = false);
    void clear() { setup("", nullptr, 0); }
    const std::string &get_command() const { return command; }
    bool is_enabled() const { return get_button_state() != image_button_state::state_disabled; }

    // Sends the command as if typed (unless the button is disabled); the
    // keyboard goes back to the command line and the main text to its
    // newest line either way.
    void clicked_handler(wxCommandEvent &event);

  private:
    std::string command;
    bool from_server = false;
    client_host *host;
};

// After any button of the bars was clicked: the focus returns to the command
// line and the main display follows the newest text again.
void return_to_command_line(wxWindow *from, client_host *host);
