/*
 * Shares border drawing and font-change handling between the status windows. orvo_status_display
 * keeps the status values. Each payload goes to those values, which return a status_update, and
 * apply then shows or hides the window, calls the visibility callback, and repaints or refreshes.
 * Layout runs in resize, and only when display_mode is 0.
 */
#include "status/orvo_status_display.h"

#include "gfx/orvo_font.h"

orvo_status_display_base::orvo_status_display_base(wxWindow *parent, int id, const wxString &name)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE) {}

void orvo_status_display_base::draw_bottom_mode_border(orvo_bitmap &bmp, int width, int height) {
    ::draw_bottom_mode_border(bmp, width, height, border_sides, flash_count);
}

void orvo_status_display_base::change_button_font() {
    // The size is reset before the repaint, so the new font's size is used.
    ResetSize();
    repaint();
}

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_status_display, orvo_status_display_base)
    EVT_MOUSE_EVENTS(orvo_status_display::mouse_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_status_display::orvo_status_display(wxWindow *parent, int id, const wxString &name)
    : orvo_status_display_base(parent, id, name) {
    reset();
}

void orvo_status_display::reset() {
    values.reset();
    Hide();
}

void orvo_status_display::resize(int) {
    // In any other display mode the existing places are kept.
    if (display_mode != 0)
        return;
    const wxSize inside = GetClientSize();
    layout_status(places, inside.GetWidth(), inside.GetHeight(), values, global_button_large_font);
}

void orvo_status_display::repaint_dc(orvo_bitmap &bmp) {
    paint_status(bmp, values, places, global_button_large_font, border_sides, flash_count);
}

void orvo_status_display::apply(const status_update &u) {
    // Acts only when the update asks for visibility and it differs, so the callback fires only on
    // a real change.
    if (u.set_visibility && u.visible != IsShown()) {
        Show(u.visible);
        if (on_visibility_changed)
            on_visibility_changed();
    }
    // A repaint takes precedence, so at most one of the two runs.
    if (u.repaint)
        repaint();
    else if (u.refresh)
        Refresh(false);
}

void orvo_status_display::display_hp(const char *payload) {
    apply(values.display_hp(payload));
}

void orvo_status_display::display_enemy_hp(const char *payload, const status_options &options) {
    apply(values.display_enemy_hp(payload, options));
}

void orvo_status_display::display_xp_percentages(const char *payload) {
    apply(values.display_xp_percentages(payload));
}

void orvo_status_display::set_enabled(const status_options &o) {
    // Compared before the assignment, so an unchanged set of options skips the re-layout.
    const bool changed = values.hp_bars_enabled != o.hp_bars ||
                         values.exp_display_enabled != o.exp_display ||
                         values.enemy_bar_enabled != o.enemy_bar;
    values.hp_bars_enabled = o.hp_bars;
    values.exp_display_enabled = o.exp_display;
    values.enemy_bar_enabled = o.enemy_bar;
    if (changed) {
        // Lays out again because the enabled parts change what the status shows.
        resize(1);
        Refresh(false);
    }
}

void orvo_status_display::mouse_event_handler(wxMouseEvent &event) {
    const char *tip = status_tooltip(values, places, event.GetX(), event.GetY());
    if (!tip) {
        UnsetToolTip();
        return;
    }
    // Setting the same text again would restart the toolkit's tooltip timer.
    if (GetToolTipText() != tip)
        SetToolTip(tip);
}
