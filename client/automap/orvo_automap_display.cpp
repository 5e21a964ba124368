#include "automap/orvo_automap_display.h"

#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/client_host.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_automap_display, orvo_embedded_window)
    EVT_SET_FOCUS(orvo_automap_display::focus_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_color automap_theme_color() {
    return current_button_theme ? (*current_button_theme)[0] : orvo_color(48, 48, 192);
}

orvo_automap_display::orvo_automap_display(wxWindow *parent, int id, const wxString &name,
                                           client_host *h)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxNO_BORDER),
      host(h), renderer(new orvo_automap_renderer(this, id, name + " renderer", h)) {
    // Hidden until the subsystem shows it: a map that stays off is never
    // painted, so its pixels are never touched and cost no memory.
    Hide();
    // The renderer covers all but the border and the title strip, and every
    // paint draws the whole frame anew: no picture is kept between paints.
    keep_bitmap_only_while_painting();
    recalc_size();
}

void orvo_automap_display::recalc_size() {
    const int w = renderer->model().view_size();
    SetSize(w + 2, w + 23);
    renderer->SetSize(1, 22, w, w);
    repaint();
    start_animation(); // the map picture was drawn anew
}

void orvo_automap_display::incr_size() {
    renderer->model().incr_size();
    recalc_size();
}

void orvo_automap_display::decr_size() {
    renderer->model().decr_size();
    recalc_size();
}

void orvo_automap_display::set_size(int n) {
    renderer->model().set_size(n);
    recalc_size();
}

void orvo_automap_display::set_area_name(const char *text) {
    title.set_area_name(text);
    repaint();
}

void orvo_automap_display::set_combat_mode(const char *) {
    title.combat_mode = 1;
    repaint();
}

void orvo_automap_display::clear_combat_mode(const char *) {
    title.combat_mode = 0;
    repaint();
}

void orvo_automap_display::full_clear() {
    title.combat_mode = 0;
    title.area_name.clear();
    renderer->model().full_clear();
    repaint();
    start_animation();
}

// Ticked every 20 ms, shown or not, while the map moves or the frame
// flashes; a map standing still leaves the list, and whatever moves it again
// (new map data, a bump, a size change) puts it back with start_animation.
int orvo_automap_display::animation_callback(int ms) {
    renderer->periodic_update();
    const int flashing = flash_animation_step(ms);
    return flashing || renderer->model().animating;
}

void orvo_automap_display::repaint_dc(orvo_bitmap &bmp) {
    const bool playing = !host || host->get_connection_state() == conn_playing;
    paint_automap_frame(bmp, global_button_large_font, playing, title,
                        automap_border_color(automap_theme_color(), flash_count));
    // The map follows every repaint of the frame around it.
    if (!painting_for_paint_event())
        renderer->Refresh(false);
}

void orvo_automap_display::focus_handler(wxFocusEvent &event) {
    if (!focus_home || !focus_home(this))
        event.Skip();
}
