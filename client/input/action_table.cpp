/*
 * Holds, for each action id, an optional function to run with a text argument and an optional
 * function that reports a checked state, and gives each action a fixed name. Callers register
 * actions with set; run, has and checked look them up, and every one of them refuses none and any
 * id at or past count.
 */
#include "input/action_table.h"

namespace {

bool valid(action_id id) {
    // none and count are never stored, so set ignores them and run, has and checked treat them as
    // having nothing.
    return int(id) > int(action_id::none) && int(id) < int(action_id::count);
}

} // namespace

void action_table::set(action_id id, runner run, checker checked) {
    if (!valid(id))
        return;
    // A later set for the same id replaces both functions, so passing an empty checker clears one
    // set earlier.
    entries[int(id)] = {std::move(run), std::move(checked)};
}

void action_table::set(action_id id, std::function<void()> run, checker checked) {
    runner r;
    // An empty no-argument function stays an empty runner, so has() is false for that id rather
    // than true for a wrapper around nothing.
    if (run)
        r = [run = std::move(run)](const char *) { run(); };
    set(id, std::move(r), std::move(checked));
}

bool action_table::run(action_id id, const char *arg) const {
    // Returns false both for a bad id and for an id with no runner; arg is handed to the runner as
    // given.
    if (!valid(id) || !entries[int(id)].run)
        return false;
    entries[int(id)].run(arg);
    return true;
}

bool action_table::has(action_id id) const { return valid(id) && entries[int(id)].run; }

int action_table::checked(action_id id) const {
    if (!valid(id) || !entries[int(id)].checked)
        return -1;
    // Three results: -1 when the action has no checked state at all, else 1 or 0 from its checker.
    return entries[int(id)].checked() ? 1 : 0;
}

const char *action_name(action_id id) {
    static const char *const names[] = {
        "none",
        "copy_or_break", "clear_and_break", "clear_line", "clear_and_abort", "paste",
        "resume_scrolling", "stop_scrolling",
        "toggle_automap", "toggle_hp_bar", "toggle_group_status", "toggle_enemy_hp_bar",
        "toggle_exp_display", "toggle_fkey_buttons", "toggle_popup_buttons",
        "toggle_mw_scrollbar", "decr_automap_size", "incr_automap_size",
        "decr_input_window_size", "incr_input_window_size", "zoom_in", "zoom_out",
        "incr_chan_window_size", "decr_chan_window_size",
        "toggle_popup_1", "toggle_popup_2", "toggle_popup_3", "toggle_popup_4",
        "toggle_popup_5", "toggle_popup_6", "toggle_popup_7", "toggle_popup_8",
        "toggle_popup_9", "toggle_popup_10",
        "help_commands", "help_keys", "version", "control_break", "history", "quit",
        "disconnect", "clear_main", "clear_channel", "ping", "echo", "debug_fill", "icons",
        "sound_test", "connect",
        "flash_automap", "flash_hint_buttons", "flash_status_display", "flash_popup_manager",
        "flash_main_display", "flash_input_window",
        "toggle_automap_docked", "automap_size_big", "automap_size_medium", "automap_size_small",
        "check_for_updates",
        "menu_connect", "save_logfile", "clear_scrollback", "save_and_quit",
        "quit_with_confirmation", "disconnect_with_confirmation",
        "toggle_status_bar", "toggle_sky_bar", "toggle_color_flash", "toggle_channel_window",
        "toggle_channel_dupe", "toggle_direction_buttons", "toggle_hint_buttons",
        "toggle_command_pushthrough", "toggle_local_echo", "toggle_command_separator",
        "toggle_keypad_walking", "toggle_locking_scrollback", "toggle_url_linking",
        "toggle_sound", "toggle_compact_font", "use_default_prefs",
        "set_layout", "set_group_display", "set_button_theme", "set_background_color",
        "set_background_style", "default_theme", "set_font_colors",
        "change_font", "change_button_font", "open_web_page", "help_basic", "help_more",
        "toggle_speech", "speech_stop", "speech_repeat", "speech_previous_line",
        "speech_next_line", "speech_vitals", "speech_map", "speech_group",
        "find", "toggle_speak_diverted",
        "search_history", "toggle_notifications", "automation_dialog",
    };
    // The names must stay in the same order as action_id; the assert catches an added or removed
    // action but not two swapped names.
    static_assert(sizeof names / sizeof names[0] == size_t(action_id::count),
                  "every action has a name");
    // Out-of-range ids get "none" instead of an index past the array.
    if (int(id) < 0 || int(id) >= int(action_id::count))
        return "none";
    return names[int(id)];
}
