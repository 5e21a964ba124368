/*
 * Records each host call a subsystem makes in public vectors, a string and counters that the test
 * reads back. The test sets state, ping_ms, following and router; forget wipes only the records,
 * so several steps can be checked one after another. Help text is kept twice: joined as plain text
 * in messages, and framed with markers in shown.
 */
#include "support/recording_client_host.h"

#include <cstdlib>

// Line and echo flag are pushed together, so the same index in commands and command_echoes belongs
// to one call.
void recording_client_host::handle_async_control_command(const char *line, int echo) {
    commands.push_back(line);
    command_echoes.push_back(echo);
}

void recording_client_host::socket_send_command(const char *line) {
    raw_sends.push_back(line);
}

void recording_client_host::send_server_text(const char *line, int echo) {
    server_texts.push_back(line);
    server_text_echoes.push_back(echo);
}

void recording_client_host::display_message(const char *text) {
    messages.push_back(text);
    shown += text;
}

// Separator pieces still add their text to the plain message; only shown swaps them for "[rule]".
void recording_client_host::display_help_text(const help_text &text) {
    std::string plain;
    shown += "[start]";
    for (const help_piece &p : text) {
        plain += p.text;
        shown += p.separator ? "[rule]" : p.text;
    }
    messages.push_back(plain);
}

text_router &recording_client_host::text() {
    // Without a router there is nothing to return, so the test stops at once.
    if (!router)
        std::abort();
    return *router;
}

// Each resume is counted even when following is already 1.
void recording_client_host::enable_scrolling() {
    following = 1;
    scroll_resumes++;
}

void recording_client_host::forget() {
    commands.clear();
    command_echoes.clear();
    server_texts.clear();
    server_text_echoes.clear();
    raw_sends.clear();
    messages.clear();
    shown.clear();
    // following is left alone: it is a setting the test made, not a record.
    layouts = status_reports = focus_returns = scroll_resumes = 0;
}
