// A host for the speech subsystem without a window: a real text routing with
// one popup ("who") and a channel window that displays nothing, and the
// client's own messages kept for the tests to read.
#pragma once

#include "host/client_host.h"
#include "host/text_router.h"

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

struct null_channels : channel_sink {
    bool dupe = false; // duplicates in the main display
    void set_divert_channel(const char *) override {}
    void clear_divert_channel() override {}
    void channel_display_socket_data(const char *, int) override {}
    bool duplicate_to_main() override { return dupe; }
};

struct one_popup : popup_directory {
    null_target who;
    text_target *find_popup(const char *name) override {
        return std::string(name) == "who" ? &who : nullptr;
    }
};

struct message_host : client_host {
    null_target main;
    one_popup popups;
    null_channels channels;
    text_router router{main};
    std::vector<std::string> messages;
    message_host() {
        router.set_popups(&popups);
        router.set_channels(&channels);
    }
    // Server text as the stream parser hands it over.
    void server(const std::string &s) { router.display_socket_data(s.data(), int(s.size())); }
    void handle_async_control_command(const char *, int) override {}
    int get_connection_state() override { return 0; }
    void display_message(const char *text) override { messages.push_back(text); }
    void request_layout() override {}
    void request_status_report() override {}
    int ping_elapsed_ms() override { return 0; }
    text_router &text() override { return router; }
};
