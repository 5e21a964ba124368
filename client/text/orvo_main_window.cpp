#include "text/orvo_main_window.h"

#include "text/orvo_text_hooks.h"

orvo_main_window::orvo_main_window(wxWindow *parent, int id, const wxString &name)
    : orvo_ansi_display(parent, id, name) {
    // The text window and the scroll bar cover all but the 2-pixel frame, so
    // a bitmap as big as the text area is not kept between paints.
    keep_bitmap_only_while_painting();
    if (transcript.open_from_environment())
        ansi.set_transcript(&transcript);
}

void orvo_main_window::resize(int force) {
    int setting = text_hooks().mw_scrollbar() ? 1 : 0;
    if (setting != scrollbar_enabled || force) {
        scrollbar_enabled = setting;
        orvo_ansi_display::resize(force);
    }
    text_hooks().text_area_resized();
}
