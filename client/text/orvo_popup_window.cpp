/*
 * Builds a floating tool frame around one ANSI display, placed 2 pixels in from the sides and at
 * the top, with two-pixel edges painted on the left, right and bottom. Its size comes from a
 * character grid through popup_text_size, and the refresh command is held, capped, for the manager
 * to send. Closing is vetoed and routed through the linked button, so the frame only hides.
 */
#include "text/orvo_popup_window.h"

#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/utils.h>

#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_popup_button.h"
#include "text/popup_definition.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_popup_window, orvo_frame)
    EVT_SIZE(orvo_popup_window::OnResize)
    EVT_CLOSE(orvo_popup_window::OnClose)
    EVT_ICONIZE(orvo_popup_window::OnIconize)
    EVT_PAINT(orvo_popup_window::repaint_handler)
    EVT_ERASE_BACKGROUND(orvo_popup_window::discard_erase_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_popup_window::orvo_popup_window(wxWindow *parent, int id, const wxString &title)
    : orvo_frame(parent, id, title, wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                     wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                     wxCLIP_CHILDREN) {
    SetName("popup window " + title);
    SetBackgroundColour(*wxBLACK);
    // The display is a child of the frame, so wx destroys it along with the frame.
    display = new orvo_ansi_display(this, id, title);
    display->SetName("popup window " + title + " display");
    if (global_font)
        display->set_initial_font(global_font);
}

orvo_popup_window::~orvo_popup_window() {
    if (button)
        button->unlink_window(this);
}

void orvo_popup_window::set_text_size(int columns, int rows) {
    // Start at 1 so a query that sets nothing still gives nonzero character sizes.
    int cw = 1, ch = 1;
    display->text_window->get_character_pixel_sizes(&cw, &ch);
    const wxSize screen = wxGetDisplaySize();
    const popup_size s =
        popup_text_size(columns, rows, cw, ch, screen.GetWidth(), screen.GetHeight());
    SetClientSize(s.width, s.height);
}

void orvo_popup_window::resize() {
    const wxSize c = GetClientSize();
    const int w = c.GetWidth(), h = c.GetHeight();
    // For a client area of 300 by 200, the display takes (2, 0) at 296 by 198, leaving the columns
    // and bottom rows that repaint_handler draws. Below a width of 5 or a height of 24, it gets 1
    // or 22.
    display->SetSize(2, 0, w < 5 ? 1 : w - 4, h < 24 ? 22 : h - 2);
    Refresh(false);
}

void orvo_popup_window::OnResize(wxSizeEvent &) {
    resize();
}

bool orvo_popup_window::Show(bool show) {
    // A minimized window is restored first, so opening it from the button makes it visible.
    if (show && IsIconized())
        Iconize(false);
    return orvo_frame::Show(show);
}

void orvo_popup_window::set_refresh_command(const char *command) {
    // A null command is kept as empty, and a longer one is cut to max_refresh bytes.
    refresh_command.assign(command ? command : "");
    if (refresh_command.size() > popup_definition::max_refresh)
        refresh_command.resize(popup_definition::max_refresh);
}

void orvo_popup_window::change_font(orvo_font *f) {
    if (f)
        display->change_font(f);
}

void orvo_popup_window::close_handler() {
    if (button)
        button->close_window();
    else
        Hide();
}

// The window is the server's: closing only hides it, so the diversion that
// may point at its display stays safe and the content is there next time.
void orvo_popup_window::OnClose(wxCloseEvent &event) {
    // Vetoes the close when allowed, so the default handling does not destroy the frame;
    // close_handler then hides it.
    if (event.CanVeto())
        event.Veto();
    close_handler();
}

// The frame's own edges around the display; there is no top edge.
void orvo_popup_window::repaint_handler(wxPaintEvent &) {
    wxPaintDC dc(this);
    const wxSize c = GetClientSize();
    const int w = c.GetWidth(), h = c.GetHeight();
    const orvo_button_theme &t = *current_button_theme;
    auto pen = [](const orvo_color &col) { return wxPen(wxColour(col.red, col.green, col.blue)); };
    // The inner lines at x = 1 and x = w - 2 and the row h - 2 use theme colour 3, and the outer
    // lines at 0, w - 1 and h - 1 use colour 0.
    dc.SetPen(pen(t[3]));
    dc.DrawLine(1, 0, 1, h);
    dc.DrawLine(w - 2, 0, w - 2, h);
    dc.DrawLine(0, h - 2, w, h - 2);
    dc.SetPen(pen(t[0]));
    dc.DrawLine(0, 0, 0, h);
    dc.DrawLine(w - 1, 0, w - 1, h);
    dc.DrawLine(0, h - 1, w, h - 1);
}
