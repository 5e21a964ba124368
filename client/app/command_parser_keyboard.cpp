// Every line that leaves the client passes through handle_async_control_command:
// typed lines, button and key macros, dialog and menu actions and the
// client's own status report.
#include "app/orvo_mw.h"

#include "app/client_command.h"
#include "app/status_report.h"
#include "config/vyconfig.h"
#include "input/orvo_line_edit.h"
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
    const bool separator = VyConfig::GetCommandSeparator() && *line;
    main_display->reset_colors();
    main_display->write("\n");
    if (separator)
        main_display->write("\n");
    main_display->set_color(kAttrBold, kColorYellow);
    main_display->write(">");
    main_display->reset_colors();
    main_display->write(line);
    main_display->set_color(kAttrBold, kColorYellow);
    main_display->write("<");
    if (separator) {
        main_display->write("\n");
        main_display->set_color(kAttrBold, kColorWhite);
        main_display->write(std::string(73, '-').c_str());
    }
    main_display->reset_colors();
    main_display->refresh_text();
}

void orvo_mw::send_ping() {
    socket_send_command("vyping");
    ping_watch.Start(0);
}

void orvo_mw::handle_async_control_command(const char *line, int echo) {
    if (!line)
        line = "";
    last_command_time = std::time(nullptr);
    if (line_edit()->local_echo_enabled() && VyConfig::GetLocalEcho() && echo)
        echo_command(line);
    client_command cmd = recognise_client_command(line, socket_fd != -1, connection_state);
    switch (cmd.action) {
    case client_action::help_commands:
        send_command_help();
        break;
    case client_action::help_keys:
        menu_help_kb_shortcuts();
        break;
    case client_action::version:
        menu_help_about();
        break;
    case client_action::control_break:
        handle_async_control_break();
        break;
    case client_action::history:
        line_edit()->history_display();
        break;
    case client_action::quit:
        system_shutdown_handler();
        break;
    case client_action::disconnect:
        socket_disconnect("Disconnecting.");
        break;
    case client_action::clear:
        clear_main_display();
        main_display->refresh_text();
        break;
    case client_action::channel_clear:
        clear_channel_window();
        main_display->refresh_text();
        break;
    case client_action::ping:
        send_ping();
        break;
    case client_action::echo:
        main_display->write("\n");
        if (cmd.rest)
            main_display->write(cmd.rest);
        main_display->refresh_text();
        break;
    case client_action::debug_fill:
        generate_debug_fill_data();
        main_display->refresh_text();
        break;
    case client_action::icons:
        run_tag_locally("icons", cmd.rest);
        break;
    case client_action::sound_test:
        run_tag_locally("sound", cmd.rest);
        break;
    case client_action::connect:
        socket_connect(cmd.rest);
        break;
    case client_action::drop:
        break;
    case client_action::send:
        socket_send_command(line);
        break;
    }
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

void orvo_mw::send_config_update_to_server() {
    status_report_pending = 0;
    Buffer report;
    build_status_report(report, current_status_report_values());
    handle_async_control_command(report.text, 0);
}

namespace {

enum class config_value { enable, disable, flash, other };

config_value read_config_value(const char *value) {
    if (wordcmp(value, "enable"))
        return config_value::enable;
    if (wordcmp(value, "disable"))
        return config_value::disable;
    if (wordcmp(value, "flash"))
        return config_value::flash;
    return config_value::other;
}

using config_keyword_handler = void (orvo_mw::*)(const char *value);

struct config_keyword {
    const char *word;
    config_keyword_handler handler;
};

const config_keyword kConfigKeywords[] = {
    {"automap", &orvo_mw::parse_cmd_automap},
    {"hint_buttons", &orvo_mw::parse_cmd_hint_buttons},
    {"fkey_buttons", &orvo_mw::parse_cmd_fkey_buttons},
    {"status_bar", &orvo_mw::parse_cmd_status_bar},
    {"popup_buttons", &orvo_mw::parse_cmd_popup_display},
    {"main_window", &orvo_mw::parse_cmd_main_display},
    {"input_window", &orvo_mw::parse_cmd_input_window},
    {"direction_buttons", &orvo_mw::parse_cmd_direction_buttons},
    {"exp_bar", &orvo_mw::parse_cmd_exp_bar},
};

// "enable" and "disable" switch the setting; "flash" switches it on (where
// there is one) and draws the player's eye to the window.
void apply_config_value(orvo_mw *mw, const char *value, void (*setter)(int),
                        void (orvo_mw::*flash)()) {
    switch (read_config_value(value)) {
    case config_value::enable:
        if (setter)
            setter(1);
        break;
    case config_value::disable:
        if (setter)
            setter(0);
        break;
    case config_value::flash:
        if (!flash)
            break;
        if (setter)
            setter(1);
        (mw->*flash)();
        break;
    case config_value::other:
        break;
    }
}

} // namespace

// The server's "config" tag: a keyword and a value.
void orvo_mw::config_cmd_process(const char *args) {
    if (!args || !*args)
        return;
    const char *value = next_arg(args);
    if (!value)
        return;
    for (const auto &k : kConfigKeywords) {
        if (wordcmp(args, k.word)) {
            (this->*k.handler)(value);
            return;
        }
    }
}

void orvo_mw::parse_cmd_automap(const char *value) {
    bool on = VyConfig::GetAutomapEnable() != 0;
    switch (read_config_value(value)) {
    case config_value::enable:
        if (!on)
            set_automap_display_enable(1);
        break;
    case config_value::disable:
        if (on)
            set_automap_display_enable(0);
        break;
    case config_value::flash:
        if (!on)
            set_automap_display_enable(1);
        flash_automap();
        break;
    case config_value::other:
        break;
    }
}

void orvo_mw::parse_cmd_hint_buttons(const char *value) {
    apply_config_value(this, value, &VyConfig::SetHintButton, &orvo_mw::flash_hint_buttons);
}

void orvo_mw::parse_cmd_fkey_buttons(const char *value) {
    apply_config_value(this, value, &VyConfig::SetFkeyButton, nullptr);
}

// "status_bar" is the hit-point bar of the vital statistics display.
void orvo_mw::parse_cmd_status_bar(const char *value) {
    apply_config_value(this, value, &VyConfig::SetHpbarEnable, &orvo_mw::flash_status_display);
}

void orvo_mw::parse_cmd_popup_display(const char *value) {
    apply_config_value(this, value, &VyConfig::SetPopupDisplay, &orvo_mw::flash_popup_manager);
}

void orvo_mw::parse_cmd_main_display(const char *value) {
    apply_config_value(this, value, nullptr, &orvo_mw::flash_main_display);
}

void orvo_mw::parse_cmd_input_window(const char *value) {
    apply_config_value(this, value, nullptr, &orvo_mw::flash_input_window);
}

void orvo_mw::parse_cmd_direction_buttons(const char *value) {
    apply_config_value(this, value, &VyConfig::SetDirectionButton, nullptr);
}

void orvo_mw::parse_cmd_exp_bar(const char *value) {
    apply_config_value(this, value, &VyConfig::SetExpDisplay, nullptr);
}
