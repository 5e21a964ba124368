/*
 * Runs the bottom status strip. It keeps the status values and the computed layout, moves a child
 * sky window into its slot and paints everything else itself. Payloads update the values and then
 * repaint. resize lays out from the client size and the padlock's width. The mouse handler
 * releases the held main text on a padlock click and otherwise shows the tooltip for the pointer's
 * position.
 */
#include "status/orvo_status_bar.h"

#include "config/vyconfig.h"
#include "gfx/images.h"
#include "gfx/orvo_font.h"
#include "host/client_host.h"
#include "status/orvo_sky_bar.h"

namespace {

constexpr int all_sides = 15;
// Width used for layout when no usable padlock bitmap is loaded.
constexpr int lock_picture_width = 21;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_status_bar, orvo_status_display_base)
    EVT_MOUSE_EVENTS(orvo_status_bar::mouse_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_status_bar::orvo_status_bar(wxWindow *parent, int id, const wxString &name,
                                     client_host *host)
    : orvo_status_display_base(parent, id, name),
      sky_bar(new orvo_sky_bar(this, wxID_ANY, "sky bar")), host(host) {
    // The time shows black until the first skystate message turns it light grey.
    values.time_colour = orvo_BLACK;
    border_sides = all_sides;
    reset();
}

void orvo_status_bar::reset() {
    values.reset();
    Hide();
    // The sky child follows its own setting, even though the bar itself is now hidden.
    sky_bar->Show(VyConfig::GetSkyBar() != 0);
}

bool orvo_status_bar::locked() const {
    // With no host the text counts as following, so no padlock.
    return host && !host->scrolling_enabled();
}

void orvo_status_bar::resize(int) {
    const wxSize inside = GetClientSize();
    const int lock_width =
        lock_bitmap && lock_bitmap->IsOk() ? lock_bitmap->GetWidth() : lock_picture_width;
    layout_status_bar(places, inside.GetWidth(), inside.GetHeight(), global_button_large_font,
                      lock_width);
    // The sky child is a separate window, so it is moved into the slot the layout just computed.
    sky_bar->SetSize(places.sky_x, places.sky_y, places.sky_w, places.sky_h);
    repaint();
}

void orvo_status_bar::repaint_dc(orvo_bitmap &bmp) {
    status_bar_images images;
    images.lock = lock_bitmap;
    for (int i = 0; i < status_icon_count; i++)
        images.icons[i] = icon_bitmaps[i];
    paint_status_bar(bmp, values, places, global_button_large_font, locked(), images, border_sides,
                     flash_count);
    // Outside a paint event the sky child is asked to refresh as well, since it draws on its own.
    if (!painting_for_paint_event())
        sky_bar->Refresh(false);
}

int orvo_status_bar::record_ping_time(int ms) {
    return values.ping.record(ms);
}

void orvo_status_bar::update_icon_display(const char *payload) {
    values.update_icons(payload);
    repaint();
}

void orvo_status_bar::update_sky_display(const char *payload) {
    skystate_message m;
    // A payload that fails to parse changes nothing: no time, sky or repaint.
    if (!parse_skystate(payload, m))
        return;
    values.time_text = m.time_text;
    const sky_state &s = m.sky;
    sky_bar->update_time(s.outdoors, s.sky_visible, s.overcast, s.first_number, s.minute_of_day);
    values.time_colour = orvo_LIGHT_GREY;
    repaint();
}

void orvo_status_bar::mouse_event_handler(wxMouseEvent &event) {
    const int px = event.GetX();
    const bool held = locked();
    // A click on the padlock releases the hold of the main text; while the
    // text follows there is no padlock and the place does nothing. A quick
    // second click arrives as a double-click alone: it finds the text
    // following already and leaves it so.
    if ((event.LeftDown() || event.LeftDClick()) && held && status_bar_on_lock(places, px)) {
        host->enable_scrolling();
        repaint();
        return;
    }
    const char *tip = status_bar_tooltip(values, places, px, held);
    if (!tip) {
        UnsetToolTip();
        return;
    }
    if (GetToolTipText() != tip)
        SetToolTip(tip);
}
