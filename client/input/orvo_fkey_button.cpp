#include "input/orvo_fkey_button.h"

#include <cstdio>

#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/client_host.h"
#include "input/orvo_command_button.h"

orvo_fkey_button::orvo_fkey_button(wxWindow *parent, int number, client_host *host)
    : orvo_image_button(parent, number), number(number), host(host) {
    Bind(wxEVT_BUTTON, &orvo_fkey_button::clicked_handler, this);
    clear();
}

void orvo_fkey_button::setup(const char *text, int, int enabled) {
    caption.assign(text ? text : "");
    if (caption.size() > max_caption)
        caption.resize(max_caption);
    char word[16];
    std::snprintf(word, sizeof word, "f%02d", number);
    command = word;
    std::snprintf(word, sizeof word, "F%d", number);
    key_label = word;
    enabled_look = enabled;
    construct_formatted_display_string(caption.c_str());
    redraw_bitmaps();
}

void orvo_fkey_button::set_enable(int on) {
    enabled_look = on;
    redraw_bitmaps();
}

// The caption is in the button font (the small one, which the player may
// change): two lines of the large font would not fit the button's square
// under the key label, and a word like "around" not across it.
void orvo_fkey_button::construct_formatted_display_string(const char *text) {
    const wxSize size = GetSize();
    broken = break_caption(text, global_button_small_font, size.GetWidth(), size.GetHeight());
}

void orvo_fkey_button::resize(int) {
    construct_formatted_display_string(caption.c_str());
    redraw_bitmaps();
}

void orvo_fkey_button::redraw_bitmaps() {
    // Drawn at each paint as they would be now; no five pictures are kept.
    paint_pictures_with([label = key_label, lines = broken, on = enabled_look != 0,
                         theme = *current_button_theme](orvo_bitmap &bmp, button_picture which) {
        const button_pictures p =
            render_fkey_pictures(bmp.GetWidth(), bmp.GetHeight(), label.c_str(), lines, on, theme,
                                 global_button_small_font, global_button_small_font);
        const orvo_bitmap *pictures[] = {&p.normal, &p.normal_hover, &p.clicked, &p.clicked_hover,
                                         &p.disabled};
        bmp.DrawBitmap(*pictures[int(which)], 0, 0);
    });
}

void orvo_fkey_button::clicked_handler(wxCommandEvent &) {
    if (host && host->get_connection_state() == conn_playing)
        host->handle_player_command(command.c_str(), 0);
    return_to_command_line(this, host);
}
