/*
 * Maps Control-key presses to player actions, using a fixed table until use_control_shortcuts
 * supplies a registry, and that registry afterwards. register_control_shortcuts copies each table
 * entry into a registry, one binding per Shift state, skipping forms whose action is none.
 * is_line_action picks out the actions the line editor runs itself rather than the action table.
 */
#include "input/control_shortcuts.h"

#include "input/input_keys.h"

namespace {

using sa = action_id;

// A none in plain or shifted means that form does nothing, yet the key still belongs to the table.
struct shortcut_entry {
    int key;
    sa plain;
    sa shifted;
};

// Letters by their upper-case code, digits by the digit key whatever Shift
// would type, and both characters of the plus and minus keys.
const shortcut_entry shortcut_table[] = {
    {'C', sa::copy_or_break, sa::copy_or_break},
    {'D', sa::clear_and_break, sa::clear_and_break},
    {'K', sa::clear_line, sa::clear_line},
    {'\\', sa::clear_and_abort, sa::clear_and_abort},
    {'P', sa::toggle_hp_bar, sa::toggle_hp_bar},
    {'Q', sa::resume_scrolling, sa::resume_scrolling},
    {'S', sa::stop_scrolling, sa::stop_scrolling},
    {'Z', sa::stop_scrolling, sa::stop_scrolling},
    {'V', sa::paste, sa::paste},
    // Searching the histories backwards, as in shells.
    {'R', sa::search_history, sa::search_history},
    {'[', sa::none, sa::decr_input_window_size},
    {']', sa::none, sa::incr_input_window_size},
    {'+', sa::zoom_in, sa::incr_chan_window_size},
    {'=', sa::zoom_in, sa::incr_chan_window_size},
    {key_kp_add, sa::zoom_in, sa::incr_chan_window_size},
    {'-', sa::zoom_out, sa::decr_chan_window_size},
    {'_', sa::zoom_out, sa::decr_chan_window_size},
    {key_kp_subtract, sa::zoom_out, sa::decr_chan_window_size},
    {'2', sa::none, sa::toggle_group_status},
    {'3', sa::none, sa::toggle_hp_bar},
    {'4', sa::none, sa::toggle_enemy_hp_bar},
    {'5', sa::none, sa::toggle_exp_display},
    {'7', sa::none, sa::toggle_fkey_buttons},
    {'8', sa::none, sa::toggle_popup_buttons},
    {'9', sa::none, sa::toggle_mw_scrollbar},
};

// The table the line editor reads once the main window is up: this one's
// keys and every feature's.
const feature_registry *registered = nullptr;

// A linear search that returns the first entry with this key, or null when no entry has it.
const shortcut_entry *find_entry(int key) {
    for (const shortcut_entry &e : shortcut_table)
        if (e.key == key)
            return &e;
    return nullptr;
}

} // namespace

void register_control_shortcuts(feature_registry &ui) {
    for (const shortcut_entry &e : shortcut_table)
        for (bool shift : {false, true})
            if (action_id a = shift ? e.shifted : e.plain; a != sa::none)
                ui.bind_key(e.key, shift, a);
}

// From this call on, both lookups ask the registry alone and the table is not consulted; passing
// null goes back to the table.
void use_control_shortcuts(const feature_registry *ui) {
    registered = ui;
}

// Without a registry, Control-Shift-'[' gives decr_input_window_size and Control-'[' gives none.
action_id control_shortcut(int key, bool shift) {
    if (registered)
        return registered->key_action(key, shift);
    const shortcut_entry *e = find_entry(key);
    if (!e)
        return sa::none;
    return shift ? e->shifted : e->plain;
}

bool control_shortcut_key(int key) {
    return registered ? registered->key_bound(key) : find_entry(key) != nullptr;
}

// Scrolling actions count as line actions as well as the editing ones.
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
