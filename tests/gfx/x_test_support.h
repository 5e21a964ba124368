// Shared by the window tests that run under the X server: waiting for a
// condition while the toolkit works, and a main window stand-in for
// subsystems.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "host/client_host.h"

// Lets the toolkit work until cond holds or the deadline passes.
inline bool wait_for(const std::function<bool()> &cond, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

// Records what a subsystem asks of the main window.
struct recording_client_host : client_host {
    void handle_async_control_command(const char *, int) override {}
    int get_connection_state() override { return state; }
    void display_message(const char *text) override { messages.push_back(text); }
    void request_layout() override { layouts++; }
    void request_status_report() override {}
    int ping_elapsed_ms() override { return 0; }
    text_router &text() override { std::abort(); }

    int state = conn_not_logged_in;
    std::vector<std::string> messages;
    int layouts = 0;
};
