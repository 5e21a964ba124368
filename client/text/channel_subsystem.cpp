#include "text/channel_subsystem.h"

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "text/orvo_channel_window.h"

namespace {

orvo_channel_window *current_window = nullptr;

} // namespace

orvo_channel_window *channel_window_for_scrolling() {
    return current_window;
}

channel_subsystem::channel_subsystem(wxWindow *parent, client_host &host)
    : host(host), channels(std::make_unique<orvo_channel_window>(parent)) {
    host.text().set_channels(channels.get());
    current_window = channels.get();
}

channel_subsystem::~channel_subsystem() {
    host.text().set_channels(nullptr);
    if (current_window == channels.get())
        current_window = nullptr;
}

// Escape and Control-Q reach the current tab through these.
void channel_subsystem::register_actions(action_table &actions) {
    actions.set_switch(action_id::toggle_channel_window, &VyConfig::GetChannelWindow,
                       &VyConfig::SetChannelWindow);
    actions.set_switch(action_id::toggle_channel_dupe, &VyConfig::GetChannelDupe,
                       &VyConfig::SetChannelDupe);
    actions.set(action_id::clear_channel, [this] {
        channels->clear();
        host.text().main().refresh_text();
    });
    actions.set(
        action_id::follow_channel, [this] { channels->set_current_channel_scrolling(1); },
        [this] { return channels->current_channel_scrolling_enabled() ? 1 : 0; });
    actions.set(action_id::clear_channel_selection, [this] { channels->clear_mouse_selection(); });
}

void channel_subsystem::on_login() {
    host.request_layout();
}

// The diversion ends with the connection: otherwise the next login's text
// would go to a channel window that is hidden until the game begins.
void channel_subsystem::on_disconnect() {
    host.text().channel_undivert();
    host.request_layout();
}

void channel_subsystem::on_tick(int) {
    channels->update_all_displays_changed_flag();
}

void channel_subsystem::on_fonts_changed() {
    channels->change_font(global_font);
    channels->change_theme();
    channels->resize();
}

void channel_subsystem::on_setting_changed(vyconfig_option option, int) {
    switch (option) {
    case vyconfig_option::channel_window_enable:
    case vyconfig_option::channel_window_height:
        host.request_layout();
        break;
    default:
        break;
    }
}

void channel_subsystem::on_theme_changed() {
    channels->change_theme();
}

// The main window's layout gives the window its share of the height at the
// top, only while playing with the setting on.
pane_wish channel_subsystem::layout_wish() {
    pane_wish w;
    w.id = pane_id::channel_window;
    w.shown = VyConfig::GetChannelWindow() != 0;
    w.percent = VyConfig::GetChannelHeight();
    return w;
}

void channel_subsystem::place(const pane_rect &r) {
    if (!r.shown || r.w <= 0 || r.h <= 0) {
        channels->Show(0);
        return;
    }
    channels->SetSize(r.x, r.y, r.w, r.h);
    channels->Show(1);
}

std::unique_ptr<client_subsystem> make_channel_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<channel_subsystem>(parent, host);
}
