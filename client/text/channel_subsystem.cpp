#include "text/channel_subsystem.h"

#include <wx/window.h>

#include <algorithm>

#include "app/client_host.h"
#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "input/action_table.h"
#include "text/orvo_channel_window.h"

namespace {

orvo_channel_window *scrolling_window = nullptr;

// The channel height setting is a percentage of the room above the command
// line; it steps by 5 within 10..80.
constexpr int kStep = 5, kLowest = 10, kHighest = 80;

} // namespace

orvo_channel_window *channel_window_for_scrolling() { return scrolling_window; }

channel_subsystem::channel_subsystem(wxWindow *parent, client_host &host)
    : parent(parent), host(host), channels(std::make_unique<orvo_channel_window>(parent)) {
    host.text().set_channels(channels.get());
    scrolling_window = channels.get();
}

channel_subsystem::~channel_subsystem() {
    host.text().set_channels(nullptr);
    if (scrolling_window == channels.get())
        scrolling_window = nullptr;
}

void channel_subsystem::register_actions(action_table &actions) {
    actions.set(action_id::clear_channel, [this] {
        channels->clear();
        host.text().main().refresh_text();
    });
    actions.set(action_id::incr_chan_window_size, [this] {
        VyConfig::SetChannelHeight(std::min(VyConfig::GetChannelHeight() + kStep, kHighest));
        host.request_layout();
    });
    actions.set(action_id::decr_chan_window_size, [this] {
        VyConfig::SetChannelHeight(std::max(VyConfig::GetChannelHeight() - kStep, kLowest));
        host.request_layout();
    });
}

void channel_subsystem::on_login() { host.request_layout(); }

// The diversion ends with the connection: otherwise the next login's text
// would go to a channel window that is hidden until the game begins.
void channel_subsystem::on_disconnect() {
    host.text().channel_undivert();
    host.request_layout();
}

void channel_subsystem::on_tick(int) { channels->update_all_displays_changed_flag(); }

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
    case vyconfig_option::current_theme:
    case vyconfig_option::current_background_theme:
    case vyconfig_option::theme_bg_setting:
        channels->change_theme();
        break;
    default:
        break;
    }
}

pane_wish channel_subsystem::layout_wish() {
    if (host.get_connection_state() != conn_playing || !VyConfig::GetChannelWindow()) {
        if (channels->shown)
            channels->Show(0);
        return {};
    }
    const int above_input = parent->GetClientSize().GetHeight() - VyConfig::GetInputHeight();
    return {pane_side::top, std::max(VyConfig::GetChannelHeight() * above_input / 100, 1)};
}

void channel_subsystem::place(const pane_rect &r) {
    if (r.w <= 0 || r.h <= 0) {
        channels->Show(0);
        return;
    }
    channels->SetSize(r.x, r.y, r.w, r.h);
    channels->Show(1);
}

std::unique_ptr<client_subsystem> make_channel_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<channel_subsystem>(parent, host);
}
