/*
 * Adapts a wxTextCtrl to the edit_surface interface that the line_editor drives, and routes the
 * control's key, wheel and paste events to that editor. A key handler skips its event only when
 * the editor reports it as unhandled, which lets the control do its own default work. Text crosses
 * the boundary as 7-bit strings: reads go through plain() and writes go through FromAscii.
 */
#include "input/orvo_line_edit.h"

#include "gfx/orvo_font.h"
#include "input/wx_key_stroke.h"
#include "text/clipboard.h"
#include "util/plain_text.h"

namespace {

// The client's 7-bit rendering, one character for every character of s, so
// that positions in it are positions in the control.
std::string plain(const wxString &s) {
    // The control's text is converted to UTF-8 first, and that byte sequence is what
    // utf8_string_print renders.
    const wxScopedCharBuffer utf8 = s.utf8_str();
    std::string out;
    utf8_string_print(utf8.data(), utf8.length(), out);
    return out;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_line_edit, wxTextCtrl)
    EVT_CHAR(orvo_line_edit::keyPressEvent)
    EVT_KEY_DOWN(orvo_line_edit::keyDownEvent)
    EVT_KEY_UP(orvo_line_edit::keyUpEvent)
    EVT_MOUSEWHEEL(orvo_line_edit::mouseWheelEvent)
    EVT_TEXT_PASTE(wxID_ANY, orvo_line_edit::pasteEvent)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_line_edit::orvo_line_edit(wxWindow *parent, int id, const wxString &name)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_NONE | wxTE_MULTILINE | wxTE_RICH | wxTE_PROCESS_ENTER | wxTE_NOHIDESEL,
                 wxDefaultValidator, name) {}

void orvo_line_edit::set_initial_font(orvo_font *) {
    force_set_color();
    // With no global_font set, only the colours are reapplied and the control keeps its current
    // font.
    if (global_font)
        SetFont(*global_font);
    force_set_color();
}

void orvo_line_edit::change_font(orvo_font *font) {
    set_initial_font(font);
}

void orvo_line_edit::history_store(const wxString &line) {
    // The history holds the client's 7-bit rendering, not the control's wide string.
    editor.history_store(plain(line));
}

const char *orvo_line_edit::get_keypad_command_string(wxKeyEvent &event) {
    return keypad_command(key_stroke_from_wx(event).key);
}

int orvo_line_edit::process_function_key_press(wxKeyEvent &event) {
    return editor.process_function_key_press(key_stroke_from_wx(event));
}

// ------------------------------------------------------------------ events

void orvo_line_edit::keyDownEvent(wxKeyEvent &event) {
    // A false return means the editor left the key alone; Skip then lets the control process it
    // normally, for example by inserting a character.
    if (!editor.on_key_down(key_stroke_from_wx(event)))
        event.Skip();
}

void orvo_line_edit::keyPressEvent(wxKeyEvent &event) {
    if (!editor.on_char(key_stroke_from_wx(event)))
        event.Skip();
}

void orvo_line_edit::keyUpEvent(wxKeyEvent &event) {
    // Key-up is always reported to the editor and always passed on to the control as well.
    editor.on_key_up();
    event.Skip();
}

void orvo_line_edit::mouseWheelEvent(wxMouseEvent &event) {
    // The wheel scrolls the main text, never this control.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
        editor.mouse_wheel(event.GetWheelRotation());
}

void orvo_line_edit::pasteEvent(wxClipboardTextEvent &) {
    // Not passed on: the platform's own paste would insert text unconverted.
    editor.manual_clipboard_paste();
}

// ------------------------------------------------------------ edit_surface

std::string orvo_line_edit::plain_text() const {
    return plain(GetValue());
}

long orvo_line_edit::cursor() const {
    return GetInsertionPoint();
}

long orvo_line_edit::end_position() const {
    return GetLastPosition();
}

void orvo_line_edit::set_cursor(long position) {
    // A selection whose two ends are equal simply places the caret.
    SetSelection(position, position);
}

void orvo_line_edit::get_selection(long *from, long *to) const {
    GetSelection(from, to);
}

void orvo_line_edit::select_all() {
    // In wxTextCtrl, -1,-1 selects the whole text.
    SetSelection(-1, -1);
}

std::string orvo_line_edit::selected_plain_text() const {
    return plain(GetStringSelection());
}

void orvo_line_edit::clear_text() {
    Clear();
}

void orvo_line_edit::append_text(const std::string &text) {
    // The editor's strings are expected to be 7-bit, so they are widened with FromAscii rather
    // than decoded as UTF-8.
    AppendText(wxString::FromAscii(text.c_str()));
}

void orvo_line_edit::insert_text(const std::string &text) {
    WriteText(wxString::FromAscii(text.c_str()));
}

void orvo_line_edit::apply_colors(bool hidden) {
    // Hidden: black on black, for the text already there and for what the
    // player types next.
    const wxColour background = hidden ? wxColour(0, 0, 0) : wxColour(64, 64, 64);
    const wxColour foreground = hidden ? wxColour(0, 0, 0) : wxColour(255, 255, 255);
    SetBackgroundColour(background);
    SetForegroundColour(foreground);
    // The same attribute serves as the default style for text typed later and is also applied to
    // the existing text.
    wxTextAttr style(foreground, background);
    if (global_font)
        style.SetFont(*global_font);
    SetDefaultStyle(style);
    // Restyling is skipped when the control is empty, which avoids an empty range.
    if (GetLastPosition() > 0)
        SetStyle(0, GetLastPosition(), style);
}

void orvo_line_edit::copy_to_clipboard(const std::string &text) {
    wxString copied = wxString::FromAscii(text.c_str());
    set_clipboard_data(copied);
}

bool orvo_line_edit::clipboard_text(std::string *text) {
    wxString pasted;
    // When the clipboard has no text, false is returned and *text is left untouched.
    if (!get_clipboard_data(pasted))
        return false;
    *text = std::string(pasted.ToAscii());
    return true;
}
