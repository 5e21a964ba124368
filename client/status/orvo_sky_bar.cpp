/*
 * Shows the sky picture: update_time stores the values from the server and sets the matching
 * tooltip, and each repaint paints the stored state with stars made once in the constructor.
 */
#include "status/orvo_sky_bar.h"

orvo_sky_bar::orvo_sky_bar(wxWindow *parent, int id, const wxString &name)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE) {
    generate_stars(stars);
    SetToolTip("The current view of the sky is displayed here.");
}

void orvo_sky_bar::update_time(int outdoors, int sky_visible, int overcast, int first_number,
                               int minute_of_day) {
    sky.outdoors = outdoors;
    sky.sky_visible = sky_visible;
    sky.overcast = overcast;
    sky.first_number = first_number;
    // The raw minute passes through sky_minute_of_day before being stored.
    sky.minute_of_day = sky_minute_of_day(minute_of_day);
    const char *tip = sky_tooltip(sky);
    // Only a changed text is set again.
    if (GetToolTipText() != tip)
        SetToolTip(tip);
    repaint();
}

void orvo_sky_bar::repaint_dc(orvo_bitmap &bmp) {
    paint_sky(bmp, sky, stars);
}
