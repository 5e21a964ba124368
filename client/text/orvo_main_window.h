// The main window's text area: the ANSI display that shows the server's
// text, with the map and group displays docked over its top right corner,
// and the optional session transcript.
#pragma once

#include "text/orvo_ansi_display.h"
#include "text/orvo_transcript.h"

class orvo_main_window : public orvo_ansi_display {
  public:
    // Opens the transcript named by VARNHOLM_TRANSCRIPT, if set.
    orvo_main_window(wxWindow *parent, int id, const wxString &name);

    void resize(int force) override;
    void single_line_trigger(Buffer &line) override { (void)line; }

    // Writes the collected transcript text; the main tick calls it.
    void flush_transcript() { transcript.flush(); }

    wxWindow *automap_display = nullptr; // docked map, not owned
    wxWindow *group_display = nullptr;   // docked group display, not owned
    orvo_transcript transcript;
};
