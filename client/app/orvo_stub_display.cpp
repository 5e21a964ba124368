/*
 * Shows server text as plain uncoloured text in a read-only rich text control and can append it to
 * a transcript file. display_socket_data filters socket bytes into printable text and hands it to
 * write, which queues it in pending and writes the transcript at once; refresh_text later moves
 * the queue into the control, so the control lags the transcript until it runs.
 */
#include "app/orvo_stub_display.h"

#include <cstdlib>

orvo_stub_display::orvo_stub_display(wxWindow *parent)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2) {
    SetBackgroundColour(*wxBLACK);
    SetForegroundColour(wxColour(0xC0, 0xC0, 0xC0));
    const char *path = std::getenv("VARNHOLM_TRANSCRIPT");
    // An unset or empty variable, or a failed open, leaves transcript null, and every transcript
    // step is then skipped; "ab" appends across sessions.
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
        // escape_state survives between calls, so an escape sequence split across two reads is
        // still dropped whole; other control bytes are dropped and bytes from 0x80 up show as a
        // dot.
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
    if (pending.empty())
        return;
    // The toolkit's text control slows to a crawl on very long lines and
    // very long contents, so break lines and keep only the recent text.
    std::string shown;
    for (char c : pending) {
        shown += c;
        // column carries over between refreshes; a 400-character line comes out as 160, 160 and 80
        // characters.
        column = c == '\n' ? 0 : column + 1;
        if (column >= 160) {
            shown += '\n';
            column = 0;
        }
    }
    pending.clear();
    if (shown.size() > 100000)
        shown.erase(0, shown.size() - 100000);
    AppendText(wxString::FromAscii(shown.c_str()));
    long last = GetLastPosition();
    // Trimming waits until 200000 positions and then cuts back to the last 100000, so Remove runs
    // rarely.
    if (last > 200000)
        Remove(0, last - 100000);
}

void orvo_stub_display::flush_transcript() {
    if (transcript)
        std::fflush(transcript);
}
