#include "input/input_clipboard.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/log.h>

#include "input/edit_surface.h"

std::string seven_bit_text(const wxString &s, std::size_t limit) {
    std::string out;
    out.reserve(std::min(limit, s.length()));
    for (wxString::const_iterator it = s.begin(); it != s.end() && out.size() < limit; ++it)
        out += seven_bit_char(unsigned((*it).GetValue()));
    return out;
}

namespace {

// Opens the clipboard on the primary selection; restores the toolkit's
// choice and closes it again when it goes out of scope.
class open_clipboard {
  public:
    open_clipboard() {
        wxTheClipboard->UsePrimarySelection(true);
        opened = wxTheClipboard->Open();
    }
    ~open_clipboard() {
        if (opened)
            wxTheClipboard->Close();
        wxTheClipboard->UsePrimarySelection(false);
    }
    bool opened = false;

  private:
    wxLogNull quiet; // clipboard failures show no dialogs
};

} // namespace

bool input_clipboard_get(std::string *text) {
    open_clipboard clip;
    if (!clip.opened || !wxTheClipboard->IsSupported(wxDF_TEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    *text = seven_bit_text(data.GetText(), clipboard_text_limit);
    return true;
}

void input_clipboard_set(const std::string &text) {
    open_clipboard clip;
    if (clip.opened)
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromAscii(text.c_str())));
}
