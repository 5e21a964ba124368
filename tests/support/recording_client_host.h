// A main window stand-in for subsystems under test: it keeps what they ask
// of the main window, for the test to read, and answers with what the test
// sets. Text routing is the test's own, when it gives one.
#pragma once

#include <string>
#include <vector>

#include "host/client_host.h"
#include "host/text_target.h"

class recording_client_host : public client_host {
  public:
    recording_client_host() = default;
    explicit recording_client_host(text_router &router) : router(&router) {}

    void handle_async_control_command(const char *line, int echo) override;
    void socket_send_command(const char *line) override;
    void send_server_text(const char *line, int echo) override;
    int get_connection_state() override { return state; }
    void display_message(const char *text) override;
    void display_help_text(const help_text &text) override;
    void request_layout() override { layouts++; }
    void request_status_report() override { status_reports++; }
    int ping_elapsed_ms() override { return ping_ms; }
    void return_focus_to_command_line() override { focus_returns++; }
    // Aborts without a routing: a subsystem that routes text needs one.
    text_router &text() override;
    int scrolling_enabled() override { return following; }
    void enable_scrolling() override;
    void disable_scrolling() override { following = 0; }

    // Forgets what was asked so far (not what the test set).
    void forget();

    // What the test sets.
    int state = conn_not_logged_in;
    int ping_ms = 0;
    int following = 1; // whether the main display follows new text
    text_router *router = nullptr;

    // Lines through the client's command entry, and their echo flags.
    std::vector<std::string> commands;
    std::vector<int> command_echoes;
    // The server's own text sent back to it at a click, and the echo flags;
    // never run as one of the client's commands.
    std::vector<std::string> server_texts;
    std::vector<int> server_text_echoes;
    // Straight to the server (a popup's refresh), never run as commands.
    std::vector<std::string> raw_sends;
    // The client's own messages, and the framed texts as plain text.
    std::vector<std::string> messages;
    // What the main display shows of the messages and framed texts, in
    // order: a framed text starts with "[start]", its rules are "[rule]".
    std::string shown;
    int layouts = 0;
    int status_reports = 0;
    int focus_returns = 0;
    int scroll_resumes = 0;
};

// A display that keeps what reaches it: the main display of a routing under
// test, or one that only has to be there.
struct recording_target : text_target {
    void display_socket_data(const char *run, int len) override { text.append(run, size_t(len)); }
    void write(const char *t) override { text += t; }
    void reset_colors() override {}
    void refresh_text() override { refreshes++; }
    void clear_for_diversion() override {}
    void end_diversion() override {}
    void end_append() override {}
    void start_colorflash(const char *) override {}

    std::string text;
    int refreshes = 0;
};
