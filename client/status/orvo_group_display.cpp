/*
 * Holds the parsed group members and the row heights, and repaints them with paint_group. Pointer
 * movement goes through group_member_at to set the tooltip. update replaces all members, fits the
 * height with reposition_window and shows the window only when the group setting is on. The font
 * change recomputes the rows, and both the height and the paint follow from them.
 */
#include "status/orvo_group_display.h"

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_group_display, orvo_embedded_window)
    EVT_MOUSE_EVENTS(orvo_group_display::mouse_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_group_display::orvo_group_display(wxWindow *parent, int id, const wxString &name)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE) {
    // Starts hidden and empty, then takes its row heights from the current button font.
    reset();
    change_button_font();
}

void orvo_group_display::reset() {
    Hide();
    members.clear();
}

void orvo_group_display::update(const char *payload) {
    members = parse_group(payload);
    // An empty or unparsable payload hides the window and keeps its old size.
    if (members.empty()) {
        Hide();
        return;
    }
    reposition_window();
    Show(VyConfig::GetGroupStatus() != 0);
    Refresh(false);
}

int orvo_group_display::reposition_window() {
    const wxPoint at = GetPosition();
    const wxSize size = GetSize();
    const int n = get_ysize();
    if (n == size.GetHeight())
        return 0;
    // In layout 2 the bottom edge stays put and the top moves: at y=100, height 71 becoming 46
    // gives y=125.
    const int y = VyConfig::GetLayout() == 2 ? at.y + size.GetHeight() - n : at.y;
    SetSize(at.x, y, size.GetWidth(), n);
    return 1;
}

void orvo_group_display::change_button_font() {
    int w = 0, h = 0;
    // Without a font the text height stays 0, and both row heights end up 1.
    if (global_button_large_font)
        global_button_large_font->GetTextSize("Abcdefg", &w, &h);
    rows = group_rows_for_text_height(h);
    reposition_window();
    Refresh(false);
}

void orvo_group_display::repaint_dc(orvo_bitmap &bmp) {
    group_look look;
    look.style = VyConfig::GetGroupStatus();
    look.direction = fill_direction;
    // Entry 1 of the button theme, or grey when there is no theme.
    look.border = current_button_theme ? (*current_button_theme)[1] : orvo_GREY;
    look.rows = rows;
    paint_group(bmp, members, look, global_button_large_font);
}

void orvo_group_display::mouse_event_handler(wxMouseEvent &event) {
    const int i = group_member_at(members, rows, event.GetY());
    if (i < 0) {
        UnsetToolTip();
        return;
    }
    const wxString tip = wxString::From8BitData(group_tooltip(members[size_t(i)]).c_str());
    // The tooltip is set only when its text differs.
    if (GetToolTipText() != tip)
        SetToolTip(tip);
}
