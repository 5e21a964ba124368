#include "status/status_subsystem.h"

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/tag_router.h"
#include "status/orvo_status_display.h"

namespace {

// The display's edge border: all four sides.
constexpr int all_sides = 15;

// A tag's payload as a terminated string (the router hands out len bytes
// that are terminated as well; this keeps to len even so).
std::string payload(const char *args, int len) {
    return args && len > 0 ? std::string(args, size_t(len)) : std::string();
}

} // namespace

status_subsystem::status_subsystem(wxWindow *parent, client_host &host)
    : host(host), window(new orvo_status_display(parent, wxID_ANY, "status display")) {
    window->border_sides = all_sides;
    window->set_enabled(options());
    window->on_visibility_changed = [this] { this->host.request_layout(); };
}

status_options status_subsystem::options() {
    status_options o;
    o.hp_bars = VyConfig::GetHpbarEnable();
    o.exp_display = VyConfig::GetExpDisplay();
    o.enemy_bar = VyConfig::GetEnemyHpbarEnable();
    return o;
}

void status_subsystem::register_tags(tag_router &tags) {
    tags.add("hp",
             [this](const char *args, int len) { window->display_hp(payload(args, len).c_str()); });
    tags.add("enemyhp", [this](const char *args, int len) {
        window->display_enemy_hp(payload(args, len).c_str(), options());
    });
    tags.add("xpp", [this](const char *args, int len) {
        window->display_xp_percentages(payload(args, len).c_str());
    });
    // Combat is over: no enemy any more.
    tags.add("ncombat", [this](const char *, int) { window->display_enemy_hp("", options()); });
}

void status_subsystem::register_actions(action_table &actions) {
    using a = action_id;
    const struct {
        a id;
        int (*get)();
        void (*set)(int);
    } switches[] = {
        {a::toggle_hp_bar, &VyConfig::GetHpbarEnable, &VyConfig::SetHpbarEnable},
        {a::toggle_enemy_hp_bar, &VyConfig::GetEnemyHpbarEnable, &VyConfig::SetEnemyHpbarEnable},
        {a::toggle_exp_display, &VyConfig::GetExpDisplay, &VyConfig::SetExpDisplay},
    };
    for (const auto &s : switches)
        actions.set(
            s.id, [s] { s.set(!s.get()); }, [s] { return s.get() ? 1 : 0; });
    // The server's "config status_bar flash".
    actions.set(a::flash_status_display, [this] { flash(); });
}

void status_subsystem::flash() {
    window->start_newbie_demo_mode_flashing();
}

void status_subsystem::on_login() {
    const status_options o = options();
    window->set_enabled(o);
    window->Show(o.any());
    window->repaint();
    host.request_layout();
}

void status_subsystem::on_disconnect() {
    window->reset();
    window->repaint();
    host.request_layout();
}

void status_subsystem::on_fonts_changed() {
    window->change_button_font();
}

void status_subsystem::on_setting_changed(vyconfig_option option, int) {
    switch (option) {
    case vyconfig_option::hpbar_enable:
    case vyconfig_option::exp_display:
    case vyconfig_option::enemy_hpbar_enable: {
        const status_options o = options();
        window->set_enabled(o);
        // While playing the display follows the options at once.
        if (host.get_connection_state() == conn_playing)
            window->Show(o.any());
        host.request_layout();
        break;
    }
    default:
        break;
    }
}

void status_subsystem::on_theme_changed() {
    window->change_theme();
}

void status_subsystem::on_prefs_refreshed() {
    window->set_enabled(options());
    host.request_layout();
}

// The bars stand directly above the command line whenever one of them is
// on; the display itself shows while playing (see on_login).
pane_wish status_subsystem::layout_wish() {
    const status_options o = options();
    window->set_enabled(o); // every layout pass brings the mirrors up to date
    pane_wish w;
    w.id = pane_id::status_display;
    w.shown = o.any();
    w.height = status_display_height(o);
    return w;
}

void status_subsystem::place(const pane_rect &r) {
    if (r.w <= 0 || r.h <= 0)
        return;
    window->SetSize(r.x, r.y, r.w, r.h);
    window->repaint();
}

std::unique_ptr<client_subsystem> make_status_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<status_subsystem>(parent, host);
}
