// Base of the client's top-level frames; remembers a name for diagnostics.
#pragma once

#include <wx/frame.h>
#include <wx/string.h>

class orvo_frame : public wxFrame {
  public:
    orvo_frame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos,
               const wxSize &size, long style)
        : wxFrame(parent, id, title, pos, size, style), debug_name("orvo frame " + title) {}

    wxString debug_name;
};
