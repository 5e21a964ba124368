// Plain-text stand-in for the ANSI display until the custom-drawn one is
// wired in: shows the text without colours and keeps the session transcript.
#pragma once

#include <wx/textctrl.h>

#include <cstdio>
#include <string>

class orvo_stub_display : public wxTextCtrl {
  public:
    orvo_stub_display(wxWindow *parent);
    ~orvo_stub_display() override;

    void write(const char *text);
    void display_socket_data(const char *data, int len);
    void set_color(int attribute, int color_code);
    void reset_colors();
    void refresh_text();
    void flush_transcript();
    int trigger_pending() const { return 0; }
    void force_trigger_line() {}
    void clear_for_diversion() { Clear(); }

    int changed = 0;

  private:
    int column = 0;
    int escape_state = 0; // 0 text, 1 after ESC, 2 inside CSI
    std::string pending;
    FILE *transcript = nullptr;
};
