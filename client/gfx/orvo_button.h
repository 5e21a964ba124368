// An image button that paints its own five pictures from a caption and the
// current button theme. Button bars, channel tabs and popup buttons derive
// from it and may replace redraw_bitmaps() with their own pictures. Its own
// pictures are not kept: each paint draws the one the mouse state shows, as
// the last redraw_bitmaps() set it up (the caption, toggle mode, highlight
// and theme of then), which saves five pictures per button.
#pragma once

#include <string>

#include "gfx/orvo_image_button.h"

class orvo_button : public orvo_image_button {
  public:
    static constexpr std::size_t max_name = 400;

    orvo_button(wxWindow *parent, int id);

    // At most 400 characters are kept; null is the empty caption.
    void set_name(const char *name);
    const char *get_name() const { return name.c_str(); }
    // Highlighted buttons (the active or default ones) use their own slots.
    void highlight(int on);
    int is_highlighted() const { return highlight_on; }

    void resize(int bitmap_changed) override;
    void draw_button_text(orvo_bitmap &bmp, const char *text, const orvo_color &colour);
    // Sets the five pictures up at the button's size from the caption.
    virtual void redraw_bitmaps();
    // The theme changed: the pictures are made again.
    void change_theme() { redraw_bitmaps(); }

  protected:
    std::string name;
    int highlight_on = 1;
};
