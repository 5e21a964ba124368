// Keys as the line editor sees them, independent of the toolkit. A key that
// carries a printable ASCII character is that character as typed without
// Shift, letters upper case ('A', '6', '=', '['); every other key the editor
// cares about has its own code from 256 up. The wx shell translates toolkit
// key events into key_stroke.
#pragma once

enum input_key : int {
    key_none = 0,
    key_backspace = 256,
    key_tab,
    key_return,
    key_escape,
    key_delete,
    key_insert,
    key_left,
    key_right,
    key_up,
    key_down,
    key_home,
    key_end,
    key_page_up,
    key_page_down,
    key_f1,
    key_f12 = key_f1 + 11,
    key_kp_0,
    key_kp_9 = key_kp_0 + 9,
    // Keypad keys as they arrive without Num Lock.
    key_kp_home,
    key_kp_end,
    key_kp_up,
    key_kp_down,
    key_kp_left,
    key_kp_right,
    key_kp_page_up,
    key_kp_page_down,
    key_kp_begin,
    key_kp_insert,
    key_kp_delete,
    key_kp_add,
    key_kp_subtract,
    key_kp_enter,
    key_other, // modifiers, keys beyond F12, non-ASCII characters
};

struct key_stroke {
    int key = key_none;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false; // the Command/Meta key; counts as Control for function keys
    char ch = 0;       // the printable character typed (character events only)
};

inline bool is_function_key(int key) {
    return key >= key_f1 && key <= key_f12;
}

// The walking command of a keypad key, or null ("north" for keypad 8, with
// or without Num Lock). Keypad 0 and every other key have none.
const char *keypad_command(int key);

// The macro word of a function key with its modifiers ("f07", "cf03",
// "sf12") written to out (at least 5 bytes); false for Alt, which leaves the
// key to the text, and for keys other than F1..F12.
bool function_key_command(const key_stroke &k, char *out);
