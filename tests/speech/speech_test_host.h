// A host for the speech subsystem without a window: it keeps the client's
// own messages for the tests to read.
#pragma once

#include "app/client_host.h"
#include "app/text_router.h"

#include <string>
#include <vector>

struct null_target : text_target {
    void display_socket_data(const char *, int) override {}
    void write(const char *) override {}
    void reset_colors() override {}
    void refresh_text() override {}
    void clear_for_diversion() override {}
    void end_diversion() override {}
    void end_append() override {}
    void start_colorflash(const char *) override {}
};

struct message_host : client_host {
    null_target main;
    text_router router{main};
    std::vector<std::string> messages;
    void handle_async_control_command(const char *, int) override {}
    int get_connection_state() override { return 0; }
    void display_message(const char *text) override { messages.push_back(text); }
    void request_layout() override {}
    void request_status_report() override {}
    int ping_elapsed_ms() override { return 0; }
    text_router &text() override { return router; }
};
