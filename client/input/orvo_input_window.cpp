/*
 * Wraps the line editor in a framed embedded window. The constructor creates the editor as a child
 * and sizes it at once. resize keeps the editor inset within the bitmap, and repaint_dc draws the
 * black background and the border. Focus given to this window is passed straight to the editor.
 */
#include "input/orvo_input_window.h"

#include <algorithm>

#include "input/orvo_line_edit.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_input_window, orvo_embedded_window)
    EVT_SET_FOCUS(orvo_input_window::focus_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_input_window::orvo_input_window(wxWindow *parent, int id, const wxString &name)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      line_edit(new orvo_line_edit(this, id, name)) {
    line_edit->SetName(name + " input window");
    line_edit->set_initial_font(nullptr);
    resize(1);
}

void orvo_input_window::set_host(input_host *host) {
    line_edit->set_host(host);
}

void orvo_input_window::resize(int) {
    // The bitmap always has the window's size.
    line_edit->SetSize(2, 1, std::max(bitmap->GetWidth() - 4, 1),
                       std::max(bitmap->GetHeight() - 2, 1));
}

int orvo_input_window::animation_callback(int ms) {
    return flash_animation_step(ms);
}

void orvo_input_window::repaint_dc(orvo_bitmap &bmp) {
    const int w = bmp.GetWidth();
    const int h = bmp.GetHeight();
    bmp.Clear(orvo_BLACK);
    if (flash_state > 0) {
        // Odd flash states draw a white border and even ones a black border; a state of zero or
        // less passes a null colour.
        const orvo_color &c = flash_state % 2 ? orvo_WHITE : orvo_BLACK;
        draw_strong_border(bmp, w, h, 15, &c);
    } else {
        draw_strong_border(bmp, w, h, 15, nullptr);
    }
}

void orvo_input_window::SetFocus() {
    line_edit->SetFocus();
}

void orvo_input_window::focus_handler(wxFocusEvent &) {
    line_edit->SetFocus();
}
