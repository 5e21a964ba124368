// Every line that leaves the client passes through handle_async_control_command:
// typed lines, button and key macros, dialog and menu actions and the
// client's own status report.
#include "app/orvo_mw.h"

#include "app/client_command.h"
#include "app/config_command.h"
#include "app/main_layout.h"
#include "app/status_report.h"
#include "config/vyconfig.h"
#include "input/orvo_input_window.h"
#include "input/orvo_line_edit.h"
#include "net/socket.h"
#include "text/local_echo.h"
#include "text/orvo_main_window.h"
#include "util/util.h"

#include <cstring>
#include <ctime>

namespace {

const char *const kCommandHelp[] = {
    "VyClient Control Commands -------------------------------",
    "//commands               - this help screen",
    "//help                   - show keyboard shortcuts",
    "//version                - show client/server versions",
    "//break                  - send TTY *break*",
    "//history                - show recent client history",
    "//ping                   - check/update ping time",
    "//cclear                 - quick clear of channel windows",
    "//clear                  - quick clear of all backscroll",
    "//quit                   - quick program exit",
    "//disconnect             - quick disconnect",
    "",
    "Commands Used While Disconnected -----------------------",
    "connect <port>           - connect on a specified port",
    "quit                     - quick program exit",
    "",
};

} // namespace

void orvo_mw::echo_command(const char *line) {
    write_local_echo(main_display->ansi, line, VyConfig::GetCommandSeparator() != 0);
    main_display->refresh_text();
}

// Lines the player sent (echo nonzero) are shown unless the server hides
// typing (a password) or the player turned the echo off.
bool orvo_mw::local_echo_wanted(int echo) {
    return echo && line_edit()->local_echo_enabled() && VyConfig::GetLocalEcho();
}

// Text the server defined comes back to it as it stands: never one of the
// client's own commands, whatever it begins with.
void orvo_mw::send_server_text(const char *line, int echo) {
    if (!line)
        line = "";
    last_command_time = std::time(nullptr);
    if (local_echo_wanted(echo))
        echo_command(line);
    socket_send_command(line);
}

void orvo_mw::send_ping() {
    socket_send_command("vyping");
    ping_watch.Start(0);
}

void orvo_mw::handle_async_control_command(const char *line, int echo) {
    if (!line)
        line = "";
    last_command_time = std::time(nullptr);
    if (local_echo_wanted(echo))
        echo_command(line);
    // While the connection is being made, lines count as sent: they are held
    // and go out after the identification line.
    const bool connected = socket_fd != -1 || connector.pending();
    client_command cmd = recognise_client_command(line, connected, connection_state);
    switch (cmd.route) {
    case command_route::run_action:
        actions.run(cmd.action, cmd.rest);
        break;
    case command_route::drop:
        break;
    case command_route::send:
        if (socket_fd == -1)
            held_lines.emplace_back(line);
        else
            socket_send_command(line);
        break;
    }
}

// The player's lines pass the subsystems first (the aliases); a line none
// takes goes on as it stands. A password (the server hides typing) goes
// straight to the server: no alias reads it and no message repeats it.
void orvo_mw::handle_player_command(const char *line, int echo) {
    if (!line)
        line = "";
    if (!line_edit()->local_echo_enabled()) {
        handle_async_control_command(line, echo);
        return;
    }
    for (auto &s : subsystems)
        if (s->take_player_command(line)) {
            last_command_time = std::time(nullptr);
            if (local_echo_wanted(echo))
                echo_command(line);
            return;
        }
    handle_async_control_command(line, echo);
}

// The client's own commands, as player actions that menus and keys share.
void orvo_mw::register_own_actions() {
    using a = action_id;
    actions.set(a::help_commands, [this] { send_command_help(); });
    actions.set(a::control_break, [this] { handle_async_control_break(); });
    actions.set(a::history, [this] { line_edit()->history_display(); });
    actions.set(a::quit, [this] { quit(); });
    actions.set(a::disconnect, [this] { socket_disconnect("Disconnecting."); });
    actions.set(a::clear_main, [this] {
        main_display->clear_scrollback();
        main_display->refresh_text();
    });
    // The channel window puts its own clear here; the main display is
    // refreshed either way.
    actions.set(a::clear_channel, [this] { main_display->refresh_text(); });
    actions.set(a::ping, [this] { send_ping(); });
    actions.set(a::echo, action_table::runner([this](const char *rest) {
                    main_display->write("\n");
                    if (rest)
                        main_display->write(rest);
                    main_display->refresh_text();
                }));
    actions.set(a::debug_fill, [this] {
        main_display->generate_debug_fill_data();
        main_display->refresh_text();
    });
    actions.set(a::icons,
                action_table::runner([this](const char *rest) { run_tag_locally("icons", rest); }));
    actions.set(a::sound_test,
                action_table::runner([this](const char *rest) { run_tag_locally("sound", rest); }));
    actions.set(a::connect,
                action_table::runner([this](const char *rest) { socket_connect(rest); }));
    actions.set(a::flash_main_display, [this] { main_display->start_newbie_demo_mode_flashing(); });
    actions.set(a::flash_input_window, [this] { input_window->start_newbie_demo_mode_flashing(); });
    actions.set(a::stop_scrolling, [this] { handle_async_tty_stop(); });
    actions.set(a::resume_scrolling, [this] {
        if (!scrolling_enabled())
            handle_async_tty_start();
    });

    // Size steps of the command line and the channel window; the settings
    // store them, the layout shows them.
    struct size_step {
        action_id id;
        int (*get)();
        void (*set)(int);
        int (*step)(int, int);
        int direction;
    };
    static const size_step steps[] = {
        {a::incr_input_window_size, &VyConfig::GetInputHeight, &VyConfig::SetInputHeight,
         &stepped_input_height, +1},
        {a::decr_input_window_size, &VyConfig::GetInputHeight, &VyConfig::SetInputHeight,
         &stepped_input_height, -1},
        {a::incr_chan_window_size, &VyConfig::GetChannelHeight, &VyConfig::SetChannelHeight,
         &stepped_channel_height, +1},
        {a::decr_chan_window_size, &VyConfig::GetChannelHeight, &VyConfig::SetChannelHeight,
         &stepped_channel_height, -1},
    };
    for (const size_step &st : steps)
        actions.set(st.id, [this, st] {
            st.set(st.step(st.get(), st.direction));
            resize();
            Refresh();
        });

    // The main display's scroll bar is the window's own; every other
    // display's switch belongs to the subsystem that shows it.
    actions.set_switch(a::toggle_mw_scrollbar, &VyConfig::GetMwScrollbar,
                       &VyConfig::SetMwScrollbar);
}

// The diagnostic commands feed a tag to the dispatch as if it had arrived.
void orvo_mw::run_tag_locally(const char *name, const char *args) {
    process_tagged_data(name, args, args ? static_cast<int>(std::strlen(args)) : 0);
    main_display->refresh_text();
}

void orvo_mw::send_command_help() {
    main_display->reset_colors();
    main_display->write("\n");
    for (const char *text : kCommandHelp) {
        main_display->write("\n");
        if (*text)
            main_display->write(text);
    }
    main_display->refresh_text();
}

// At most one report waits in the send queue. While the server reads
// nothing, later changes only keep the report pending, and the report that
// follows once the queue moves carries the newest settings.
void orvo_mw::send_config_update_to_server() {
    if (socket_sent_position() < status_report_end) {
        bound_reached(growth_bound::status_reports);
        return;
    }
    status_report_pending = 0;
    Buffer report;
    build_status_report(report, current_status_report_values());
    handle_async_control_command(report.text, 0);
    status_report_end = socket_queue_position();
}

// The server's "config" tag.
void orvo_mw::config_cmd_process(const char *args) {
    ::config_cmd_process(args, actions);
}
