// Every action a player can take from a key, a menu item, a button or a "//"
// command has one id here. Each way of asking runs the same entry of the
// action_table, so a new action is one entry and every way of invoking it
// stays in step (and a menu check mark reads the same setting the action
// writes).
#pragma once

enum class action_id : int {
    none = 0,

    // The command line's own actions, run by the line editor.
    copy_or_break,
    clear_and_break,
    clear_line,
    clear_and_abort,
    paste,

    // Scrolling of the main display and the channel window.
    resume_scrolling,
    stop_scrolling,

    // Panes and displays.
    toggle_automap,
    toggle_hp_bar,
    toggle_group_status,
    toggle_enemy_hp_bar,
    toggle_exp_display,
    toggle_fkey_buttons,
    toggle_popup_buttons,
    toggle_mw_scrollbar,
    decr_automap_size,
    incr_automap_size,
    decr_input_window_size,
    incr_input_window_size,
    zoom_in,
    zoom_out,
    incr_chan_window_size,
    decr_chan_window_size,
    toggle_popup_1, // toggle_popup_1 + n - 1 shows or hides popup window n (1..10)
    toggle_popup_10 = toggle_popup_1 + 9,

    // The client's own commands ("//" and the words used while disconnected).
    // Those that take text receive the rest of the line as their argument.
    help_commands,
    help_keys,
    version,
    control_break,
    history,
    quit,
    disconnect,
    clear_main,
    clear_channel,
    ping,
    echo,
    debug_fill,
    icons,
    sound_test,
    connect,

    // Drawing the player's eye to a window (the server's "config ... flash").
    flash_automap,
    flash_hint_buttons,
    flash_status_display,
    flash_popup_manager,
    flash_main_display,
    flash_input_window,

    // The map's menu entries: docked or floating, and its three fixed sizes.
    toggle_automap_docked,
    automap_size_big,
    automap_size_medium,
    automap_size_small,

    // Software update: the menu command "&Check for Updates".
    check_for_updates,

    // The menu bar's own commands. The set_* actions take the value as their
    // argument ("2"); open_web_page takes the page's name ("forum").
    menu_connect,
    save_logfile,
    clear_scrollback,
    save_and_quit,
    quit_with_confirmation,
    disconnect_with_confirmation,
    toggle_status_bar,
    toggle_sky_bar,
    toggle_color_flash,
    toggle_channel_window,
    toggle_channel_dupe,
    toggle_direction_buttons,
    toggle_hint_buttons,
    toggle_command_pushthrough,
    toggle_local_echo,
    toggle_command_separator,
    toggle_keypad_walking,
    toggle_locking_scrollback,
    toggle_url_linking,
    toggle_sound,
    toggle_compact_font,
    use_default_prefs,
    set_layout,
    set_group_display,
    set_button_theme,
    set_background_color,
    set_background_style,
    default_theme,
    set_font_colors,
    change_font,
    change_button_font,
    open_web_page,
    help_basic,
    help_more,
    toggle_speech,
    speech_stop,
    speech_repeat,
    speech_previous_line,
    speech_next_line,
    speech_vitals,
    speech_map,
    speech_group,
    find,
    toggle_speak_diverted,
    // The player's automation: history search (a command line action),
    // notifications in the background, the dialog of aliases and triggers.
    search_history,
    toggle_notifications,
    automation_dialog,

    count
};

// A stable lower-case name for each id ("toggle_hp_bar"), for menus,
// diagnostics and tests.
const char *action_name(action_id id);

inline action_id popup_toggle_action(int n) {
    return action_id(int(action_id::toggle_popup_1) + n - 1);
}
