#include "input/control_shortcuts.h"

#include "input/input_keys.h"

namespace {

using sa = action_id;

struct shortcut_entry {
    int key;
    sa plain;
    sa shifted;
};

sa popup(int n) { return popup_toggle_action(n); }

// Letters by their upper-case code, digits by the digit key whatever Shift
// would type, and both characters of the plus and minus keys.
const shortcut_entry shortcut_table[] = {
    {'C', sa::copy_or_break, sa::copy_or_break},
    {'D', sa::clear_and_break, sa::clear_and_break},
    {'F', sa::find, sa::find},
    {'K', sa::clear_line, sa::clear_line},
    {'\\', sa::clear_and_abort, sa::clear_and_abort},
    {'M', sa::toggle_automap, sa::toggle_automap},
    {'P', sa::toggle_hp_bar, sa::toggle_hp_bar},
    {'Q', sa::resume_scrolling, sa::resume_scrolling},
    {'S', sa::stop_scrolling, sa::stop_scrolling},
    {'Z', sa::stop_scrolling, sa::stop_scrolling},
    {'V', sa::paste, sa::paste},
    {'R', sa::search_history, sa::search_history},
    // Speech: switch, stop, repeat ("L", the last line: Control-R searches
    // the history, as in shells), the reading cursor and the spoken
    // vitals ("E"), map ("where") and group.
    {'T', sa::toggle_speech, sa::toggle_speech},
    {'O', sa::speech_stop, sa::speech_stop},
    {'L', sa::speech_repeat, sa::speech_repeat},
    {'U', sa::speech_previous_line, sa::speech_previous_line},
    {'N', sa::speech_next_line, sa::speech_next_line},
    {'E', sa::speech_vitals, sa::speech_vitals},
    {'W', sa::speech_map, sa::speech_map},
    {'G', sa::speech_group, sa::speech_group},
    {'[', sa::decr_automap_size, sa::decr_input_window_size},
    {']', sa::incr_automap_size, sa::incr_input_window_size},
    {'+', sa::zoom_in, sa::incr_chan_window_size},
    {'=', sa::zoom_in, sa::incr_chan_window_size},
    {key_kp_add, sa::zoom_in, sa::incr_chan_window_size},
    {'-', sa::zoom_out, sa::decr_chan_window_size},
    {'_', sa::zoom_out, sa::decr_chan_window_size},
    {key_kp_subtract, sa::zoom_out, sa::decr_chan_window_size},
    {'1', popup(1), sa::toggle_automap},
    {'2', popup(2), sa::toggle_group_status},
    {'3', popup(3), sa::toggle_hp_bar},
    {'4', popup(4), sa::toggle_enemy_hp_bar},
    {'5', popup(5), sa::toggle_exp_display},
    {'6', popup(6), sa::none},
    {'7', popup(7), sa::toggle_fkey_buttons},
    {'8', popup(8), sa::toggle_popup_buttons},
    {'9', popup(9), sa::toggle_mw_scrollbar},
    {'0', popup(10), sa::none},
};

const shortcut_entry *find_entry(int key) {
    for (const shortcut_entry &e : shortcut_table)
        if (e.key == key)
            return &e;
    return nullptr;
}

} // namespace

action_id control_shortcut(int key, bool shift) {
    const shortcut_entry *e = find_entry(key);
    if (!e)
        return sa::none;
    return shift ? e->shifted : e->plain;
}

bool control_shortcut_key(int key) { return find_entry(key) != nullptr; }

bool is_line_action(action_id action) {
    switch (action) {
    case sa::copy_or_break:
    case sa::clear_and_break:
    case sa::clear_line:
    case sa::clear_and_abort:
    case sa::paste:
    case sa::search_history:
    case sa::resume_scrolling:
    case sa::stop_scrolling:
        return true;
    default:
        return false;
    }
}
