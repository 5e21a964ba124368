/*
 * Connects the status bar window to the client host. Incoming "skystate", "icons" and ping "event"
 * tags go to the window; login, setting and preference changes show or hide the bar and its sky
 * according to configuration; disconnects reset the window. The layout calls reserve and place the
 * bar's strip. The window is made in the constructor, and host calls then reach it through this
 * object.
 */
#include "status/status_bar_subsystem.h"

#include <string>

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/tag_router.h"
#include "status/orvo_sky_bar.h"
#include "status/orvo_status_bar.h"

namespace {

std::string payload(const char *args, int len) {
    // The tag text is copied so the window gets a NUL-terminated string of exactly len bytes; a
    // null or empty argument gives "".
    return args && len > 0 ? std::string(args, size_t(len)) : std::string();
}

} // namespace

status_bar_subsystem::status_bar_subsystem(wxWindow *parent, client_host &host)
    : host(host), window(new orvo_status_bar(parent, wxID_ANY, "main status bar", &host)) {}

void status_bar_subsystem::register_tags(tag_router &tags) {
    tags.add("skystate", [this](const char *args, int len) {
        window->update_sky_display(payload(args, len).c_str());
    });
    tags.add("icons", [this](const char *args, int len) {
        window->update_icon_display(payload(args, len).c_str());
    });
    tags.add("event", [this](const char *args, int len) {
        // Only the vypong event counts. Its round trip is the host's elapsed ping time, which goes
        // into the four-sample average.
        if (parse_event(payload(args, len).c_str(), nullptr) != server_event::vypong)
            return;
        window->record_ping_time(host.ping_elapsed_ms());
        window->repaint();
    });
}

void status_bar_subsystem::show_as_set() {
    window->sky()->Show(VyConfig::GetSkyBar() != 0);
    const bool on = VyConfig::GetStatusBar() != 0;
    // A new layout is requested only when the bar's shown state actually flips; the sky follows
    // its own setting either way.
    if (on != window->IsShown()) {
        window->Show(on);
        host.request_layout();
    }
    window->repaint();
}

void status_bar_subsystem::on_login() {
    show_as_set();
}

void status_bar_subsystem::register_actions(action_table &actions) {
    actions.set_switch(action_id::toggle_status_bar, &VyConfig::GetStatusBar,
                       &VyConfig::SetStatusBar);
    actions.set_switch(action_id::toggle_sky_bar, &VyConfig::GetSkyBar, &VyConfig::SetSkyBar);
}

void status_bar_subsystem::on_disconnect() {
    window->reset();
    host.request_layout();
}

void status_bar_subsystem::on_scrolling_changed() {
    window->repaint();
}

void status_bar_subsystem::on_fonts_changed() {
    window->change_button_font();
}

void status_bar_subsystem::on_setting_changed(vyconfig_option option, int) {
    switch (option) {
    case vyconfig_option::status_bar:
    case vyconfig_option::sky_bar:
        // Outside play the settings are stored but the windows are left as they are until the next
        // login or preference refresh.
        if (host.get_connection_state() == conn_playing)
            show_as_set();
        break;
    default:
        break;
    }
}

void status_bar_subsystem::on_theme_changed() {
    window->change_theme();
}

void status_bar_subsystem::on_prefs_refreshed() {
    if (host.get_connection_state() == conn_playing)
        show_as_set();
}

void status_bar_subsystem::layout_panes(std::vector<pane_wish> &out) {
    pane_wish w;
    w.id = pane_id::status_bar;
    w.shown = VyConfig::GetStatusBar() != 0;
    w.height = status_bar_height;
    out.push_back(w);
}

// The layout keeps the bar's room while its setting is on; the bar itself
// shows only while playing.
void status_bar_subsystem::place_pane(pane_id id, const pane_rect &r) {
    // Other panes, hidden panes and empty rectangles leave the window where it is.
    if (id != pane_id::status_bar || !r.shown || r.w <= 0 || r.h <= 0)
        return;
    window->SetSize(r.x, r.y, r.w, r.h);
    window->repaint();
}

std::unique_ptr<client_subsystem> make_status_bar_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<status_bar_subsystem>(parent, host);
}
