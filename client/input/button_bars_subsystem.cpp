/*
 * Builds and drives the main window's button areas: a column holding the direction and hint bars,
 * and a row holding the function-key bar. Each subsystem owns its bar windows and wires server
 * tags and player actions to them. It also reacts to connect, login, disconnect, font, theme and
 * setting events. Layout runs in two steps: layout_panes reports the size and visibility each bar
 * asks for, then place_pane gets the rectangle the host chose and sizes or hides the bar. Setting
 * changes only ask the host for a new layout, and the next layout_panes call reads the current
 * settings.
 */
#include "input/button_bars_subsystem.h"

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/tag_router.h"
#include "input/orvo_direction_buttons.h"
#include "input/orvo_fkey_manager.h"
#include "input/orvo_hint_buttons.h"

// ---------------------------------------------------------------- the column

button_column_subsystem::button_column_subsystem(wxWindow *parent, client_host &host)
    : host(host), direction_bar(std::make_unique<orvo_direction_buttons>(parent, &host)),
      hint_bar(std::make_unique<orvo_hint_buttons>(parent, &host)) {
    // Both bars start in a known state before any tag arrives: the direction buttons get their
    // initial setup and the hint buttons are cleared.
    direction_bar->initial_setup();
    hint_bar->clear();
}

button_column_subsystem::~button_column_subsystem() = default;

void button_column_subsystem::register_tags(tag_router &tags) {
    // A "dirs" tag carries two independent parts. The power value turns the bar on (1), off (0) or
    // leaves it as it is (anything else). The mask is then passed to enable unless it is -1. For
    // example, power 1 with mask -1 only switches the bar on.
    tags.add("dirs", [this](const char *args, int) {
        const dirs_args d = parse_dirs(args);
        if (d.power == 1)
            direction_bar->enable();
        else if (d.power == 0)
            direction_bar->disable();
        if (d.mask != -1)
            direction_bar->enable(d.mask);
    });
    tags.add("bclear", [this](const char *, int) { hint_bar->clear(); });
    // Every "b<n>" tag the router sends to the hint family reaches the hint bar with its name and
    // arguments unchanged.
    tags.set_hint_family(
        [this](const char *name, const char *args) { hint_bar->setup_button(name, args); });
}

void button_column_subsystem::register_actions(action_table &actions) {
    actions.set(action_id::flash_hint_buttons,
                [this] { hint_bar->start_newbie_demo_mode_flashing(); });
    // The toggles only pair a config getter with its setter; whether a bar shows is decided later
    // by layout_panes, which reads these same settings.
    actions.set_switch(action_id::toggle_direction_buttons, &VyConfig::GetDirectionButton,
                       &VyConfig::SetDirectionButton);
    actions.set_switch(action_id::toggle_hint_buttons, &VyConfig::GetHintButton,
                       &VyConfig::SetHintButton);
}

void fkey_bar_subsystem::register_actions(action_table &actions) {
    actions.set_switch(action_id::toggle_fkey_buttons, &VyConfig::GetFkeyButton,
                       &VyConfig::SetFkeyButton);
}

// The server defines the hint buttons afresh for every connection.
void button_column_subsystem::on_connect() {
    hint_bar->disable_cmd_buttons();
}

void button_column_subsystem::on_disconnect() {
    direction_bar->disable();
    hint_bar->disable_cmd_buttons();
    // After a disconnect the command buttons are disabled before the disconnected-state buttons
    // are enabled.
    hint_bar->enable_disconnected_buttons();
}

void button_column_subsystem::on_fonts_changed() {
    direction_bar->change_theme();
    hint_bar->change_theme();
}

// Only the two enable settings matter here. The value is not used because layout_panes rereads the
// settings when the layout runs.
void button_column_subsystem::on_setting_changed(vyconfig_option option, int) {
    if (option == vyconfig_option::direction_button_enable ||
        option == vyconfig_option::hint_button_enable)
        host.request_layout();
}

// A theme change is handled as a font change: both bars go through change_theme.
void button_column_subsystem::on_theme_changed() {
    on_fonts_changed();
}

void button_column_subsystem::on_prefs_refreshed() {
    host.request_layout();
}

// The direction pane asks for the bar's minimum width and height, while the hint pane sets only
// its content height and leaves width to the host.
void button_column_subsystem::layout_panes(std::vector<pane_wish> &out) {
    pane_wish d;
    d.id = pane_id::direction_buttons;
    d.shown = VyConfig::GetDirectionButton() != 0;
    d.width = direction_bar->get_min_xsize();
    d.height = direction_bar->get_min_ysize();
    out.push_back(d);
    pane_wish h;
    h.id = pane_id::hint_buttons;
    h.shown = VyConfig::GetHintButton() != 0;
    h.height = hint_bar->content_height();
    out.push_back(h);
}

void button_column_subsystem::place_pane(pane_id id, const pane_rect &r) {
    orvo_transparent_window *bar = nullptr;
    if (id == pane_id::direction_buttons)
        bar = direction_bar.get();
    else if (id == pane_id::hint_buttons)
        bar = hint_bar.get();
    else
        return;
    // A bar is shown only when the host marks it shown and gives it a non-empty area; otherwise
    // SetSize is skipped, so a zero rectangle never reaches the window.
    const bool on = r.shown && r.w > 0 && r.h > 0;
    if (on)
        bar->SetSize(r.x, r.y, r.w, r.h);
    bar->Show(on);
}

// ---------------------------------------------------------------- the row

fkey_bar_subsystem::fkey_bar_subsystem(wxWindow *parent, client_host &host)
    : host(host), bar(std::make_unique<orvo_fkey_manager>(parent, &host)) {
    bar->clear_buttons();
}

fkey_bar_subsystem::~fkey_bar_subsystem() = default;

void fkey_bar_subsystem::register_tags(tag_router &tags) {
    tags.set_fkey_family(
        [this](const char *name, const char *args) { bar->setup_button(name, args); });
}

// The function-key buttons are enabled at login and disabled at disconnect; connecting alone does
// not enable them.
void fkey_bar_subsystem::on_login() {
    bar->enable_buttons(true);
}

void fkey_bar_subsystem::on_disconnect() {
    bar->enable_buttons(false);
}

void fkey_bar_subsystem::on_fonts_changed() {
    bar->change_theme();
}

void fkey_bar_subsystem::on_setting_changed(vyconfig_option option, int) {
    if (option == vyconfig_option::fkey_button_display)
        host.request_layout();
}

void fkey_bar_subsystem::on_theme_changed() {
    bar->change_theme();
}

void fkey_bar_subsystem::on_prefs_refreshed() {
    host.request_layout();
}

void fkey_bar_subsystem::layout_panes(std::vector<pane_wish> &out) {
    pane_wish w;
    w.id = pane_id::fkey_buttons;
    w.shown = VyConfig::GetFkeyButton() != 0;
    // The row's height is fixed at fkey_bar_height (46), and its width is whatever the bar reports
    // as its minimum for that height.
    w.width = bar->calc_min_xsize(fkey_bar_height);
    w.height = fkey_bar_height;
    out.push_back(w);
}

void fkey_bar_subsystem::place_pane(pane_id id, const pane_rect &r) {
    if (id != pane_id::fkey_buttons)
        return;
    const bool on = r.shown && r.w > 0 && r.h > 0;
    if (on)
        bar->SetSize(r.x, r.y, r.w, r.h);
    bar->Show(on);
}

std::unique_ptr<client_subsystem> make_button_column_subsystem(wxWindow *parent,
                                                               client_host &host) {
    return std::make_unique<button_column_subsystem>(parent, host);
}

std::unique_ptr<client_subsystem> make_fkey_bar_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<fkey_bar_subsystem>(parent, host);
}
