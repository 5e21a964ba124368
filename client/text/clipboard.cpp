#include "text/clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>

#include <string>

#include "util/plain_text.h"

void utf8_buffer_print(const wxString &s, Buffer &out) {
    wxScopedCharBuffer utf8 = s.utf8_str();
    utf8_buffer_print(utf8.data(), utf8.length(), out);
}

wxString unicode_destroy(const wxString &s) {
    Buffer out;
    utf8_buffer_print(s, out);
    return wxString::FromAscii(out.text);
}

namespace {
// The whole text made 7-bit: a selection may be longer than a Buffer holds.
wxString plain_copy(const wxString &s) {
    wxScopedCharBuffer utf8 = s.utf8_str();
    std::string plain;
    utf8_string_print(utf8.data(), utf8.length(), plain);
    return wxString::FromAscii(plain.c_str());
}

void store_text(const wxString &text, bool primary) {
    wxTheClipboard->UsePrimarySelection(primary);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}
} // namespace

void set_clipboard_data(wxString &text) {
    wxLogNull quiet;
    wxString plain = plain_copy(text);
    // The selection goes where a middle click pastes it and where the
    // desktop's paste command finds it.
    store_text(plain, true);
    store_text(plain, false);
    wxTheClipboard->UsePrimarySelection(true);
}

int get_clipboard_data(wxString &text) {
    wxLogNull quiet;
    wxTheClipboard->UsePrimarySelection(true);
    if (!wxTheClipboard->Open())
        return 0;
    if (!wxTheClipboard->IsSupported(wxDF_TEXT) && !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTheClipboard->Close();
        return 0;
    }
    wxTextDataObject data;
    wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    text = unicode_destroy(data.GetText());
    return 1;
}
