#include "input/control_shortcuts.h"

#include <utility>

#include "input/input_host.h"
#include "input/input_keys.h"

namespace {

using sa = shortcut_action;

struct shortcut_entry {
    int key;
    sa plain;
    sa shifted;
};

sa popup(int n) {
    return sa(int(sa::toggle_popup_1) + n - 1);
}

// Letters by their upper-case code, digits by the digit key whatever Shift
// would type, and both characters of the plus and minus keys.
const shortcut_entry shortcut_table[] = {
    {'C', sa::copy_or_break, sa::copy_or_break},
    {'D', sa::clear_and_break, sa::clear_and_break},
    {'K', sa::clear_line, sa::clear_line},
    {'\\', sa::clear_and_abort, sa::clear_and_abort},
    {'M', sa::toggle_automap, sa::toggle_automap},
    {'P', sa::toggle_hp_bar, sa::toggle_hp_bar},
    {'Q', sa::resume_scrolling, sa::resume_scrolling},
    {'S', sa::stop_scrolling, sa::stop_scrolling},
    {'Z', sa::stop_scrolling, sa::stop_scrolling},
    {'V', sa::paste, sa::paste},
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

void resume_scrolling(input_host &host) {
    if (!host.scrolling_enabled())
        host.handle_async_tty_start();
    else if (!host.channel_window_scrolling_enabled())
        host.set_channel_window_scrolling(1);
}

// The Control-Shift digits that switch a display setting.
const std::pair<sa, display_switch> display_toggles[] = {
    {sa::toggle_hp_bar, display_switch::hp_bar},
    {sa::toggle_group_status, display_switch::group_status},
    {sa::toggle_enemy_hp_bar, display_switch::enemy_hp_bar},
    {sa::toggle_exp_display, display_switch::exp_display},
    {sa::toggle_fkey_buttons, display_switch::fkey_buttons},
    {sa::toggle_popup_buttons, display_switch::popup_buttons},
    {sa::toggle_mw_scrollbar, display_switch::mw_scrollbar},
};

bool run_display_toggle(sa action, input_host &host) {
    for (const auto &t : display_toggles) {
        if (t.first == action) {
            host.toggle_display_switch(t.second);
            return true;
        }
    }
    return false;
}

// Shortcuts that are one call on the main window.
const std::pair<sa, void (input_host::*)()> host_calls[] = {
    {sa::toggle_automap, &input_host::toggle_automap_display},
    {sa::stop_scrolling, &input_host::handle_async_tty_stop},
    {sa::decr_automap_size, &input_host::decr_automap_size},
    {sa::incr_automap_size, &input_host::incr_automap_size},
    {sa::decr_input_window_size, &input_host::decr_input_window_size},
    {sa::incr_input_window_size, &input_host::incr_input_window_size},
    {sa::zoom_in, &input_host::zoom_in},
    {sa::zoom_out, &input_host::zoom_out},
    {sa::incr_chan_window_size, &input_host::incr_chan_window_size},
    {sa::decr_chan_window_size, &input_host::decr_chan_window_size},
};

bool run_layout_action(sa action, input_host &host) {
    if (action == sa::resume_scrolling) {
        resume_scrolling(host);
        return true;
    }
    for (const auto &c : host_calls) {
        if (c.first == action) {
            (host.*c.second)();
            return true;
        }
    }
    return false;
}

} // namespace

shortcut_action control_shortcut(int key, bool shift) {
    const shortcut_entry *e = find_entry(key);
    if (!e)
        return sa::none;
    return shift ? e->shifted : e->plain;
}

bool control_shortcut_key(int key) {
    return find_entry(key) != nullptr;
}

bool run_host_shortcut(shortcut_action action, input_host &host) {
    if (action >= sa::toggle_popup_1 && action <= sa::toggle_popup_10) {
        host.toggle_popup_window(int(action) - int(sa::toggle_popup_1) + 1);
        return true;
    }
    return run_display_toggle(action, host) || run_layout_action(action, host);
}
