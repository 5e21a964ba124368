// Tags from the server reach their receivers through the tag router; the
// main window answers the tags that change its own state, and server text
// goes where the text router says.
#include "app/orvo_mw.h"

#include "config/vyconfig.h"
#include "input/orvo_line_edit.h"
#include "text/orvo_main_window.h"
#include "util/util.h"

#include <cstring>
#include <ctime>

void orvo_mw::process_tagged_data(const char *name, const char *args, int len) {
    tags.dispatch(name, args, len);
}

void orvo_mw::register_own_tags() {
    tags.add("login", [this](const char *a, int n) { tag_login(a, n); });
    tags.add("uuid", [](const char *a, int) { set_uuid(a); });
    tags.add("event", [this](const char *a, int n) { tag_event(a, n); });
    tags.add("append", [this](const char *a, int) { text_routing->vy_append(a); });
    tags.add("unappend", [this](const char *, int) { text_routing->vy_unappend(); });
    tags.add("chdiv", [this](const char *a, int) { text_routing->channel_divert(a); });
    tags.add("chudiv", [this](const char *, int) { text_routing->channel_undivert(); });
    tags.add("divert", [this](const char *a, int) { text_routing->vy_divert(a); });
    tags.add("undivert", [this](const char *, int) { text_routing->vy_undivert(); });
    tags.add("config", [this](const char *a, int) { config_cmd_process(a); });
}

// The state changes at once; what the window shows follows on the next
// tick (finish_login), once for all the logins that arrived together.
void orvo_mw::tag_login(const char *args, int) {
    const bool was_playing = connection_state == conn_playing;
    const vyconfig *profile_before = VyConfig::current_config();
    if (*args) {
        const std::string name = login_player_name(args);
        Buffer title;
        title.append("Varnholm - Player ");
        title.append(name.c_str());
        SetTitle(wxString::FromAscii(title.text));
        if (VyConfig::SwitchConfig(name))
            login_profile_pending = true;
    }
    login_time = std::time(nullptr);
    connection_state = conn_playing;
    line_edit()->swap_history(history_in_game);
    line_edit()->enable_echo();
    status_report_pending = 1;
    // A login that keeps the game going with the same profile changes
    // nothing on screen.
    if (was_playing && VyConfig::current_config() == profile_before)
        return;
    login_screen_pending = true;
    pacer.request_tick();
    wake_main_tick();
}

void orvo_mw::finish_login() {
    login_screen_pending = false;
    if (login_profile_pending) {
        login_profile_pending = false;
        VyConfig::ApplyConfig();
    }
    // The map, the function keys, the status bar and the vital statistics
    // show themselves as the profile says (unless the connection ended in
    // the meantime).
    if (connection_state == conn_playing)
        each_subsystem([](client_subsystem &s) { s.on_login(); });
    resize();
    Refresh();
}

void orvo_mw::tag_event(const char *args, int) {
    const char *rest = nullptr;
    switch (parse_event(args, &rest)) {
    case server_event::colorflash:
        if (VyConfig::GetColorFlash())
            start_colorflash(rest);
        break;
    case server_event::newcreate:
        connection_state = conn_creating_character;
        break;
    case server_event::logoff:
        connection_state = conn_logging_off;
        break;
    case server_event::vypong:
        // The status bar adds its own receiver and reads the ping watch.
    case server_event::none:
        break;
    }
}

void orvo_mw::display_socket_data(const char *run, int len) {
    text_routing->display_socket_data(run, len);
    // Tab completes from the words of what the server said.
    line_edit()->words().add(run, static_cast<size_t>(len));
}
