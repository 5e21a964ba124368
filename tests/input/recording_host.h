// An input_host that writes down every call as one short line ("command
// north 1", "tty_start") and answers questions from plain fields, so that a
// test can set up the main window's state and compare what the editor did.
#pragma once

#include <string>
#include <vector>

#include "input/input_host.h"

class recording_host : public input_host {
  public:
    std::vector<std::string> calls;
    std::string written; // everything written to the main display

    int state = 2;
    int following = 1;
    int channel_following = 1;
    int mouse_selection = 0;
    int keypad_walking = 1;
    int pushthrough = 0;
    int locking = 0;

    void handle_async_control_command(const char *line, int echo) override {
        calls.push_back("command " + std::string(line) + " " + std::to_string(echo));
    }
    int get_connection_state() override { return state; }
    int scrolling_enabled() override { return following; }
    void handle_async_tty_start() override {
        note("tty_start");
        following = 1;
    }
    void handle_async_tty_stop() override {
        note("tty_stop");
        following = 0;
    }
    void scroll_up() override {
        note("scroll_up");
        following = 0;
    }
    void scroll_down() override {
        note("scroll_down");
        following = 0;
    }
    void scroll_up(int n) override { note("scroll_up " + std::to_string(n)); }
    void scroll_down(int n) override { note("scroll_down " + std::to_string(n)); }
    void disable_scrolling() override {
        note("disable_scrolling");
        following = 0;
    }
    void enable_scrolling() override {
        note("enable_scrolling");
        following = 1;
    }
    void handle_async_control_break() override { note("break"); }
    void handle_async_control_abort() override { note("abort"); }
    int has_mouse_selection() override { return mouse_selection; }
    void clear_mouse_selection() override {
        note("clear_mouse_selection");
        mouse_selection = 0;
    }
    void run_action(action_id id) override {
        note(action_name(id));
        if (id == action_id::follow_channel)
            channel_following = 1;
    }
    // The channel window's state is the only switch the editor asks about.
    int action_checked(action_id id) override {
        return id == action_id::follow_channel ? channel_following : -1;
    }
    void display_set_default_colors() override { note("display_set_default_colors"); }
    void display_write(const char *text) override { written += text; }
    int keypad_walking_enabled() override { return keypad_walking; }
    int command_pushthrough_enabled() override { return pushthrough; }
    int locking_scrollback_enabled() override { return locking; }

    // The calls so far, one per line, and forgets them.
    std::string take() {
        std::string out;
        for (const std::string &c : calls)
            out += (out.empty() ? "" : "\n") + c;
        calls.clear();
        return out;
    }

  private:
    void note(const std::string &call) { calls.push_back(call); }
};
