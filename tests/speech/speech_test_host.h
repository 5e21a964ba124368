// A host for the speech subsystem without a window: a real text routing with
// one popup ("who") and a channel window that displays nothing, and the
// client's own messages kept for the tests to read.
#pragma once

#include "host/text_router.h"
#include "support/recording_client_host.h"

#include <string>

struct null_channels : channel_sink {
    bool dupe = false; // duplicates in the main display
    void set_divert_channel(const char *) override {}
    void clear_divert_channel() override {}
    void channel_display_socket_data(const char *, int) override {}
    bool duplicate_to_main() override { return dupe; }
};

struct one_popup : popup_directory {
    recording_target who;
    text_target *find_popup(const char *name) override {
        return std::string(name) == "who" ? &who : nullptr;
    }
};

struct message_host : recording_client_host {
    recording_target main;
    one_popup popups;
    null_channels channels;
    text_router router{main};
    message_host() : recording_client_host(router) {
        router.set_popups(&popups);
        router.set_channels(&channels);
    }
    // Server text as the stream parser hands it over.
    void server(const std::string &s) { router.display_socket_data(s.data(), int(s.size())); }
};
