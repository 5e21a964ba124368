// A custom-drawn button showing one of five prepared pictures by its state
// (normal, pressed, disabled, and hover variants of the first two). A click
// is reported on the press as a button-clicked command event with id 0 and
// the button as its object, queued on the button so that it reaches the
// parent's handlers, and a click sound starts (when sound is built in and
// switched on). Push mode (the default) or toggle mode.
#pragma once

#include <functional>

#include "gfx/image_button_state.h"
#include "gfx/orvo_embedded_window.h"

class orvo_glyph_table;

class orvo_image_button : public orvo_embedded_window {
  public:
    orvo_image_button(wxWindow *parent, int id);

    // Each copies the picture (made at the button's size) and redraws later.
    void set_image_default(const orvo_bitmap &bmp);
    void set_image_default_hover(const orvo_bitmap &bmp);
    void set_image_clicked(const orvo_bitmap &bmp);
    void set_image_clicked_hover(const orvo_bitmap &bmp);
    void set_image_disabled(const orvo_bitmap &bmp);

    // 0 normal, 1 pressed or toggled on, 2 disabled.
    void set_button_state(int state);
    int get_button_state() const { return mouse.button_state; }
    void set_enabled(int enabled);
    void set_toggle_mode(int on) { mouse.toggle_mode = on; }
    int get_toggle_mode() const { return mouse.toggle_mode; }
    int get_hover() const { return mouse.hover; }
    bool Show(bool show = true) override;

    void draw_button_background(orvo_bitmap &bmp, const orvo_color &background, int mode);
    static void draw_shading(orvo_bitmap &bmp, int w, int h, const orvo_color &c, int mode);
    static int get_max_char_count(const orvo_glyph_table *font, const char *text, int width,
                                  int height);

    int animation_callback(int ms) override;
    void repaint_dc(orvo_bitmap &bmp) override;
    void mouse_event_handler(wxMouseEvent &event);

  protected:
    // Draws picture `which` over all of bmp: set by a button that paints its
    // pictures from a description of its own instead of keeping all five
    // (five button-sized bitmaps per button). While it is set, the stored
    // pictures are not shown; set_image_* clears it.
    using picture_painter = std::function<void(orvo_bitmap &bmp, button_picture which)>;
    void paint_pictures_with(picture_painter painter);

    orvo_bitmap image_default, image_default_hover, image_clicked, image_clicked_hover,
        image_disabled;
    int has_default_hover = 0;
    int has_clicked_hover = 0;
    image_button_state mouse;

  private:
    void report_click();

    picture_painter painter;

    wxDECLARE_EVENT_TABLE();
};
