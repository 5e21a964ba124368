// The client's Control and Control-Shift keyboard shortcuts as data: which
// action a key stands for, and running the actions that only concern the
// main window. The actions that touch the command line itself (copy, break,
// clear, abort, paste) are run by the line editor.
#pragma once

class input_host;

enum class shortcut_action {
    none,
    // Actions on the command line.
    copy_or_break,   // C
    clear_and_break, // D
    clear_line,      // K
    clear_and_abort, // backslash
    paste,           // V
    // Actions on the main window.
    toggle_automap,
    toggle_hp_bar,
    resume_scrolling, // Q
    stop_scrolling,   // S, Z
    decr_automap_size,
    incr_automap_size,
    decr_input_window_size,
    incr_input_window_size,
    zoom_in,
    zoom_out,
    incr_chan_window_size,
    decr_chan_window_size,
    toggle_group_status,
    toggle_enemy_hp_bar,
    toggle_exp_display,
    toggle_fkey_buttons,
    toggle_popup_buttons,
    toggle_mw_scrollbar,
    toggle_popup_1, // toggle_popup_1 + n - 1 toggles popup window n (1..10)
    toggle_popup_10 = toggle_popup_1 + 9,
};

// The action of key (an input_key) pressed with Control, and Shift when
// shift is set; none for keys outside the table. A key in the table whose
// Shift form does nothing gives none too but is still taken by the table:
// see control_shortcut_key().
shortcut_action control_shortcut(int key, bool shift);
// True when the key belongs to the table (handled with Control even when
// its action is none).
bool control_shortcut_key(int key);

// Runs an action on the main window; false for actions on the command line.
bool run_host_shortcut(shortcut_action action, input_host &host);
