/*
 * Keeps a button's caption and highlight flag and turns them into its pictures. set_name(),
 * highlight() and resize() all end in redraw_bitmaps(). That hands paint_pictures_with a lambda
 * holding copies of the caption, toggle mode, highlight and theme. Each later paint calls the
 * lambda with the picture to draw.
 */
#include "gfx/orvo_button.h"

#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"

orvo_button::orvo_button(wxWindow *parent, int id) : orvo_image_button(parent, id) {}

void orvo_button::set_name(const char *text) {
    name.assign(text ? text : "");
    // Longer captions are cut to 400 bytes, not refused.
    if (name.size() > max_name)
        name.resize(max_name);
    redraw_bitmaps();
}

void orvo_button::highlight(int on) {
    // The server repeats the exits with every step: only a change is drawn.
    if ((on != 0) == (highlight_on != 0))
        return;
    highlight_on = on;
    redraw_bitmaps();
}

void orvo_button::resize(int bitmap_changed) {
    if (bitmap_changed)
        redraw_bitmaps();
}

void orvo_button::draw_button_text(orvo_bitmap &bmp, const char *text, const orvo_color &colour) {
    ::draw_button_text(bmp, global_button_large_font, text, colour);
}

void orvo_button::redraw_bitmaps() {
    // Drawn at each paint as they would be now.
    paint_pictures_with([name = name, toggle = mouse.toggle_mode != 0, lit = highlight_on != 0,
                         theme = *current_button_theme](orvo_bitmap &bmp, button_picture which) {
        paint_button_picture(bmp, which, name.c_str(), toggle, lit, theme,
                             global_button_large_font);
    });
}
