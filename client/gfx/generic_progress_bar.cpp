/*
 * The bar keeps the last requested percent and the last painted one; each animation tick repaints
 * only when they differ, and painting records the value it drew.
 */
#include "gfx/generic_progress_bar.h"

#include "gfx/progress_bar_paint.h"

generic_progress_bar::generic_progress_bar(wxWindow *parent, int id, const wxString &name)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE) {}

void generic_progress_bar::set_progress_percent(double percent) {
    target_percent = percent;
    start_animation();
}

int generic_progress_bar::animation_callback(int) {
    if (drawn_percent != target_percent)
        repaint();
    return 0;
}

void generic_progress_bar::resize(int) {
    repaint();
}

void generic_progress_bar::repaint_dc(orvo_bitmap &bmp) {
    // The painted area is the bitmap less the window's border in each direction.
    const wxSize border = GetWindowBorderSize();
    paint_progress_bar(bmp, bmp.GetWidth() - border.GetWidth(),
                       bmp.GetHeight() - border.GetHeight(), target_percent);
    drawn_percent = target_percent;
}
