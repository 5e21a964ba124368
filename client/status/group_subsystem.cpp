/*
 * Connects the group display to the main window. The "group" tag payload goes to the window, and a
 * layout is asked for whenever its visibility or height changes. Setting, font, theme and
 * disconnect events are passed on as well. layout_panes reports the height wanted, and place_pane
 * makes the final decision on size, fill direction and visibility once the host has placed the
 * pane.
 */
#include "status/group_subsystem.h"

#include <string>

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/tag_router.h"
#include "status/orvo_group_display.h"

group_subsystem::group_subsystem(wxWindow *parent, client_host &host)
    : host(host), window(new orvo_group_display(parent, wxID_ANY, "main group display")) {}

void group_subsystem::register_tags(tag_router &tags) {
    tags.add("group", [this](const char *args, int len) {
        // The state before the update is saved so that a layout is asked for only when the update
        // changed something.
        const bool was_shown = window->IsShown();
        const int height = window->GetSize().GetHeight();
        // The payload is not null-terminated, so len bytes are copied. The temporary string lives
        // until the end of the full expression, so its c_str stays valid during update.
        window->update(args && len > 0 ? std::string(args, size_t(len)).c_str() : "");
        if (window->IsShown() != was_shown || window->GetSize().GetHeight() != height)
            host.request_layout();
    });
}

void group_subsystem::register_actions(action_table &actions) {
    // "On" is the vertical display.
    actions.set_switch(action_id::toggle_group_status, &VyConfig::GetGroupStatus,
                       &VyConfig::SetGroupStatus);
}

void group_subsystem::on_disconnect() {
    window->reset();
    host.request_layout();
}

void group_subsystem::on_fonts_changed() {
    window->change_button_font();
    host.request_layout();
}

void group_subsystem::on_setting_changed(vyconfig_option option, int value) {
    switch (option) {
    case vyconfig_option::group_status_display:
        // Off hides the display; a style shows the members there are.
        window->Show(value != 0 && !window->get_members().empty());
        window->Refresh(false);
        host.request_layout();
        break;
    case vyconfig_option::current_layout:
        host.request_layout();
        break;
    default:
        break;
    }
}

void group_subsystem::on_theme_changed() {
    window->Refresh(false);
}

void group_subsystem::on_prefs_refreshed() {
    window->Show(VyConfig::GetGroupStatus() != 0 && !window->get_members().empty());
    host.request_layout();
}

void group_subsystem::layout_panes(std::vector<pane_wish> &out) {
    pane_wish w;
    w.id = pane_id::group_display;
    w.shown = VyConfig::GetGroupStatus() != 0;
    // No members wish for no height, even when the setting is on.
    w.height = window->get_members().empty() ? 0 : window->get_ysize();
    out.push_back(w);
}

// Docked at the side (left layouts) the bars fill from the left; floating
// in the main text they fill from the right.
void group_subsystem::place_pane(pane_id id, const pane_rect &r) {
    if (id != pane_id::group_display)
        return;
    const int layout = VyConfig::GetLayout();
    window->fill_direction = layout == 1 || layout == 2 ? 1 : 2;
    // Shown only with a non-empty rectangle, members and the setting on; otherwise the old size is
    // kept and the window is hidden.
    const bool on = r.shown && r.w > 0 && r.h > 0 && !window->get_members().empty() &&
                    VyConfig::GetGroupStatus() != 0;
    if (on)
        window->SetSize(r.x, r.y, r.w, r.h);
    window->Show(on);
    window->Refresh(false);
}

std::unique_ptr<client_subsystem> make_group_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<group_subsystem>(parent, host);
}
