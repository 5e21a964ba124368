// The clipboard and the conversion of toolkit strings into the client's
// 7-bit text. Clipboard failures never show dialogs.
#pragma once

#include <wx/string.h>

#include "util/buffer.h"

// Puts text (made 7-bit) on the clipboard and into the primary selection.
void set_clipboard_data(wxString &text);
// Reads text from the primary selection where the platform has one; 1 if
// there was text.
int get_clipboard_data(wxString &text);

// Appends the 7-bit rendering of s to out (cut at 7999 bytes).
void utf8_buffer_print(const wxString &s, Buffer &out);
// The same rendering as a new string, through a fresh Buffer.
wxString unicode_destroy(const wxString &s);
