/*
 * Converts a toolkit key event into the editor's key_stroke. The key code is first replaced by the
 * key's unshifted X11 keysym where one is available. That code is then mapped to the editor's own
 * key numbers. The modifier flags are copied across, and for character events the typed printable
 * ASCII character is copied too.
 */
#include "input/wx_key_stroke.h"

#include <wx/event.h>
#include <wx/utils.h>

#ifdef VH_INPUT_X11
#include <X11/XKBlib.h>
#endif

namespace {

struct key_pair {
    int wx;
    int key;
};

const key_pair special_keys[] = {
    {WXK_BACK, key_backspace},
    {WXK_TAB, key_tab},
    {WXK_RETURN, key_return},
    {WXK_ESCAPE, key_escape},
    {WXK_DELETE, key_delete},
    {WXK_INSERT, key_insert},
    {WXK_LEFT, key_left},
    {WXK_RIGHT, key_right},
    {WXK_UP, key_up},
    {WXK_DOWN, key_down},
    {WXK_HOME, key_home},
    {WXK_END, key_end},
    {WXK_PAGEUP, key_page_up},
    {WXK_PAGEDOWN, key_page_down},
    {WXK_NUMPAD_HOME, key_kp_home},
    {WXK_NUMPAD_END, key_kp_end},
    {WXK_NUMPAD_UP, key_kp_up},
    {WXK_NUMPAD_DOWN, key_kp_down},
    {WXK_NUMPAD_LEFT, key_kp_left},
    {WXK_NUMPAD_RIGHT, key_kp_right},
    {WXK_NUMPAD_PAGEUP, key_kp_page_up},
    {WXK_NUMPAD_PAGEDOWN, key_kp_page_down},
    {WXK_NUMPAD_BEGIN, key_kp_begin},
    {WXK_NUMPAD_INSERT, key_kp_insert},
    {WXK_NUMPAD_DELETE, key_kp_delete},
    {WXK_NUMPAD_ADD, key_kp_add},
    {WXK_NUMPAD_SUBTRACT, key_kp_subtract},
    {WXK_NUMPAD_ENTER, key_kp_enter},
};

// The character of the key's first level, as if Shift were not held. The
// toolkit's own code for Control-Shift-9 can be '(' on common X keymaps,
// where the shortcut table wants '9'.
int unshifted_code(const wxKeyEvent &event) {
    const int code = event.GetKeyCode();
#ifdef VH_INPUT_X11
    // Only printable ASCII other than space is looked up, and only for hardware keycodes in the
    // range 8..255. For example, Control-Shift-9 reports '(' while level 0 of that key gives '9',
    // which is what gets returned.
    if (code > 32 && code < 127) {
        const wxDisplayInfo display = wxGetDisplayInfo();
        const unsigned hardware = event.GetRawKeyFlags();
        if (display.type == wxDisplayX11 && display.dpy && hardware > 7 && hardware < 256) {
            const KeySym plain =
                XkbKeycodeToKeysym(static_cast<Display *>(display.dpy), KeyCode(hardware), 0, 0);
            if (plain > 32 && plain < 127)
                return int(plain);
        }
    }
#endif
    return code;
}

int translate_code(int code) {
    // Letters fold to upper case, so 'a' and 'A' give the same key; Shift is carried separately in
    // the stroke.
    if (code >= 'a' && code <= 'z')
        return code - 'a' + 'A';
    // Space, digits and punctuation pass through unchanged.
    if (code >= 32 && code <= 126)
        return code;
    // Relies on contiguous codes on both sides: WXK_F3 becomes key_f1 + 2, and WXK_NUMPAD7 becomes
    // key_kp_0 + 7.
    if (code >= WXK_F1 && code <= WXK_F12)
        return key_f1 + (code - WXK_F1);
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return key_kp_0 + (code - WXK_NUMPAD0);
    for (const key_pair &p : special_keys)
        if (p.wx == code)
            return p.key;
    // Any code that is neither handled above nor listed in special_keys becomes key_other.
    return key_other;
}

} // namespace

key_stroke key_stroke_from_wx(const wxKeyEvent &event) {
    key_stroke k;
    k.key = translate_code(unshifted_code(event));
    k.ctrl = event.ControlDown();
    k.shift = event.ShiftDown();
    k.alt = event.AltDown();
    k.meta = event.MetaDown();
    const wxChar typed = event.GetUnicodeKey();
    // ch is filled only for character events carrying printable ASCII; otherwise it keeps
    // key_stroke's default.
    if (event.GetEventType() == wxEVT_CHAR && typed >= 32 && typed < 127)
        k.ch = static_cast<char>(typed);
    return k;
}
