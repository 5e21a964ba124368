#include "gfx/orvo_button.h"

#include <utility>

#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"

orvo_button::orvo_button(wxWindow *parent, int id) : orvo_image_button(parent, id) {}

void orvo_button::set_name(const char *text) {
    name.assign(text ? text : "");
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
    own = std::make_unique<own_pictures>(
        own_pictures{mouse.toggle_mode != 0, highlight_on != 0, *current_button_theme});
    for (orvo_bitmap *b :
         {&image_clicked, &image_clicked_hover, &image_default, &image_default_hover, &image_disabled})
        *b = orvo_bitmap(0, 0);
    has_default_hover = has_clicked_hover = 1;
    Refresh(false);
}

void orvo_button::repaint_dc(orvo_bitmap &bmp) {
    if (!own) {
        orvo_image_button::repaint_dc(bmp);
        return;
    }
    paint_button_picture(bmp, mouse.picture(true, true), name.c_str(), own->toggle_mode,
                         own->highlight, own->theme, global_button_large_font);
    paint_flash_border(bmp);
}
