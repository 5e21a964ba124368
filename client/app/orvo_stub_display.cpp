#include "app/orvo_stub_display.h"

#include <cstdlib>

orvo_stub_display::orvo_stub_display(wxWindow *parent)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2) {
    SetBackgroundColour(*wxBLACK);
    SetForegroundColour(wxColour(0xC0, 0xC0, 0xC0));
    const char *path = std::getenv("VARNHOLM_TRANSCRIPT");
    if (path && *path)
        transcript = std::fopen(path, "ab");
}

orvo_stub_display::~orvo_stub_display() {
    flush_transcript();
    if (transcript)
        std::fclose(transcript);
}

void orvo_stub_display::write(const char *text) {
    if (!text)
        return;
    pending += text;
    if (transcript)
        std::fputs(text, transcript);
}

void orvo_stub_display::display_socket_data(const char *data, int len) {
    if (len)
        changed = 1;
    std::string out;
    for (int i = 0; i < len; i++) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (escape_state == 0) {
            if (c == 0x1B)
                escape_state = 1;
            else if (c == '\n' || c == '\t' || (c >= 32 && c < 127))
                out += static_cast<char>(c);
            else if (c >= 0x80)
                out += '.';
        } else if (escape_state == 1) {
            escape_state = c == '[' ? 2 : 0;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            escape_state = 0;
        }
    }
    write(out.c_str());
}

void orvo_stub_display::set_color(int, int) {}
void orvo_stub_display::reset_colors() {}

void orvo_stub_display::refresh_text() {
    if (!pending.empty()) {
        AppendText(wxString::FromAscii(pending.c_str()));
        pending.clear();
    }
}

void orvo_stub_display::flush_transcript() {
    if (transcript)
        std::fflush(transcript);
}
