#include "automap/orvo_automap_frame.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_automap_frame, orvo_frame)
    EVT_CLOSE(orvo_automap_frame::close_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_automap_frame::orvo_automap_frame(wxWindow *parent, int id, const wxString &title)
    : orvo_frame(parent, id, title, wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX |
                     wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxCLIP_CHILDREN) {
    SetBackgroundColour(*wxBLACK);
}

void orvo_automap_frame::close_handler(wxCloseEvent &event) {
    // At program exit the close cannot be refused: then the frame goes
    // with its parent.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
    if (on_close)
        on_close();
}
