// The main window's text area: the ANSI display that shows the server's
// text (panes such as the map may be docked in it by the layout), and the
// optional session transcript.
#pragma once

#include "text/orvo_ansi_display.h"
#include "text/orvo_transcript.h"

class orvo_main_window : public orvo_ansi_display {
  public:
    // Opens the transcript named by VARNHOLM_TRANSCRIPT, if set.
    orvo_main_window(wxWindow *parent, int id, const wxString &name);

    void resize(int force) override;

    // Writes the collected transcript text; the main tick calls it.
    void flush_transcript() { transcript.flush(); }

    orvo_transcript transcript;
};
