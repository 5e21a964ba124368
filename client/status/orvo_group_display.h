// The members of the player's group, one row of small bars each, as the
// server sends them in the "group" tag.
#pragma once

#include <vector>

#include "gfx/orvo_embedded_window.h"
#include "status/group_paint.h"

class orvo_group_display : public orvo_embedded_window {
  public:
    orvo_group_display(wxWindow *parent, int id, const wxString &name);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // The rows are laid out on every paint.
    void resize(int) override {}
    void repaint_dc(orvo_bitmap &bmp) override;
    // Hidden, without members.
    virtual void reset();

    // A "group" message replaces every member.
    void update(const char *payload);
    int get_ysize() const { return group_ysize(members, rows); }
    // Fits the height to the members (keeping the bottom edge in the left
    // bottom layout); 1 when the size changed.
    int reposition_window();
    void change_button_font();

    void mouse_event_handler(wxMouseEvent &event);

    // 1: bars fill from the left (docked at the side); else from the right.
    int fill_direction = 0;

    const std::vector<hpbar_display_data> &get_members() const { return members; }
    const group_rows &get_rows() const { return rows; }

  private:
    std::vector<hpbar_display_data> members;
    group_rows rows;

    wxDECLARE_EVENT_TABLE();
};
