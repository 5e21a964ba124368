// The vital statistics display: bars for health, mana and movement, the
// current enemy's health with its name, and the experience values, in a strip
// of the main window. The values, layout and picture live in vital_stats and
// status_paint; this window holds them and answers the toolkit.
#pragma once

#include <functional>

#include "gfx/orvo_embedded_window.h"
#include "status/status_paint.h"
#include "status/vital_stats.h"

// Shared with the status bar: the edge border, the flashing and the focus
// that always goes back to the command line.
class orvo_status_display_base : public orvo_embedded_window {
  public:
    orvo_status_display_base(wxWindow *parent, int id, const wxString &name);

    // The display never keeps the keyboard focus.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    int animation_callback(int ms) override { return flash_animation_step(ms); }
    void draw_bottom_mode_border(orvo_bitmap &bmp, int width, int height);
    void change_button_font();
    void change_theme() { repaint(); }
    int get_flash_count() const { return flash_count; }

    int display_mode = 0;
    // Bits as for draw_strong_border: 8 left, 2 right, 1 top, 4 bottom.
    int border_sides = 0;
};

class orvo_status_display : public orvo_status_display_base {
  public:
    orvo_status_display(wxWindow *parent, int id, const wxString &name);

    void resize(int bitmap_changed) override;
    void repaint_dc(orvo_bitmap &bmp) override;
    virtual void set_display_mode(int mode) { display_mode = mode; }
    // Values as after a disconnect; hides the display.
    virtual void reset();

    // The three tags; options are the settings at the time of the message.
    void display_hp(const char *payload);
    void display_enemy_hp(const char *payload, const status_options &options);
    void display_xp_percentages(const char *payload);
    // The mirrors of the three options (a re-layout follows when they change).
    void set_enabled(const status_options &options);

    void mouse_event_handler(wxMouseEvent &event);

    // Called after a message showed or hid the display (the main window
    // makes room for it or takes the room back).
    std::function<void()> on_visibility_changed;

    const vital_stats &stats() const { return values; }
    const status_layout &layout() const { return places; }

  private:
    void apply(const status_update &u);

    vital_stats values;
    status_layout places;

    wxDECLARE_EVENT_TABLE();
};
