/*
 * Connects the popup manager to the main window's host, which the constructor creates and owns for
 * the subsystem's life. The host's tag router, action table and lifecycle hooks each forward to
 * that manager. Visibility always follows the popup display setting, which is read again at
 * construction, on setting change, on prefs refresh and whenever the layout places the row. The
 * row's width comes from the manager at the fixed bar height.
 */
#include "text/popup_subsystem.h"
#include "text/popup_ui.h"

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/tag_router.h"
#include "text/orvo_popup_manager.h"

namespace {

// The row's height in the main window.
constexpr int popup_bar_height = 46;

} // namespace

popup_subsystem::popup_subsystem(wxWindow *parent, client_host &host)
    : host(host), popups(std::make_unique<orvo_popup_manager>(parent, host)) {
    popups->Show(VyConfig::GetPopupDisplay());
}

popup_subsystem::~popup_subsystem() = default;

void popup_subsystem::register_tags(tag_router &tags) {
    // A null args gets length 0, so the manager is never handed a nonzero length with no bytes
    // behind it.
    tags.add("window_create",
             [this](const char *args, int len) { popups->create_window(args, args ? len : 0); });
}

void popup_subsystem::register_ui(feature_registry &ui) {
    register_popup_ui(ui);
}

void popup_subsystem::register_actions(action_table &actions) {
    actions.set_switch(action_id::toggle_popup_buttons, &VyConfig::GetPopupDisplay,
                       &VyConfig::SetPopupDisplay);
    // Ten toggle actions; the same popup_toggle_action(n) is bound in register_popup_ui to Control
    // 1-9, and 10 to Control 0.
    for (int n = 1; n <= 10; n++)
        actions.set(popup_toggle_action(n), [this, n] {
            // Only while playing: the windows belong to the game.
            if (host.get_connection_state() == conn_playing)
                popups->toggle_window(n);
        });
    actions.set(action_id::flash_popup_manager,
                [this] { popups->start_newbie_demo_mode_flashing(); });
}

void popup_subsystem::on_disconnect() {
    popups->clear();
}

void popup_subsystem::on_exit() {
    popups->clear();
}

void popup_subsystem::on_save() {
    popups->save_positions();
}

void popup_subsystem::on_fonts_changed() {
    popups->change_font(global_font);
    popups->change_theme();
    // Font and theme are applied before resize, which runs last.
    popups->resize();
}

void popup_subsystem::on_setting_changed(vyconfig_option option, int) {
    switch (option) {
    case vyconfig_option::popup_display:
        popups->Show(VyConfig::GetPopupDisplay());
        // The shown flag of layout_wish depends on this setting, so the host must lay the window
        // out again.
        host.request_layout();
        break;
    default:
        break;
    }
}

void popup_subsystem::on_theme_changed() {
    popups->change_theme();
}

void popup_subsystem::on_prefs_refreshed() {
    popups->Show(VyConfig::GetPopupDisplay());
}

// The main window's layout places the row (beside the function-key bar,
// when the popup display setting is on).
pane_wish popup_subsystem::layout_wish() {
    pane_wish w;
    w.id = pane_id::popup_buttons;
    w.shown = VyConfig::GetPopupDisplay() != 0;
    w.width = popups->row_width(popup_bar_height);
    return w;
}

void popup_subsystem::place(const pane_rect &r) {
    // A pane that is hidden or has zero width or height keeps the manager's old size and hides it.
    const bool room = r.shown && r.w > 0 && r.h > 0;
    if (room)
        popups->SetSize(r.x, r.y, r.w, r.h);
    popups->Show(room && VyConfig::GetPopupDisplay());
}

std::unique_ptr<client_subsystem> make_popup_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<popup_subsystem>(parent, host);
}
