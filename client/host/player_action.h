// Every action a player can take from a key, a menu item, a button or a "//"
// command has one id here. Each way of asking runs the same entry of the
// action_table, so a new action is one entry and every way of invoking it
// stays in step (and a menu check mark reads the same setting the action
// writes).
#pragma once

// Every action in order, as X(name): the ids and their names are both made
// from this one list. A new action is one line here.
#define VARNHOLM_PLAYER_ACTIONS(X)                                                                 \
    /* The command line's own actions, run by the line editor. */                                  \
    X(copy_or_break)                                                                               \
    X(clear_and_break)                                                                             \
    X(clear_line)                                                                                  \
    X(clear_and_abort)                                                                             \
    X(paste)                                                                                       \
                                                                                                   \
    /* Scrolling of the main display and the channel window. */                                    \
    X(resume_scrolling)                                                                            \
    X(stop_scrolling)                                                                              \
    /* The channel window's current tab: follow new text again (checked */                         \
    /* while it follows), and drop its mouse selection. */                                         \
    X(follow_channel)                                                                              \
    X(clear_channel_selection)                                                                     \
                                                                                                   \
    /* Panes and displays. */                                                                      \
    X(toggle_automap)                                                                              \
    X(toggle_hp_bar)                                                                               \
    X(toggle_group_status)                                                                         \
    X(toggle_enemy_hp_bar)                                                                         \
    X(toggle_exp_display)                                                                          \
    X(toggle_fkey_buttons)                                                                         \
    X(toggle_popup_buttons)                                                                        \
    X(toggle_mw_scrollbar)                                                                         \
    X(decr_automap_size)                                                                           \
    X(incr_automap_size)                                                                           \
    X(decr_input_window_size)                                                                      \
    X(incr_input_window_size)                                                                      \
    X(zoom_in)                                                                                     \
    X(zoom_out)                                                                                    \
    X(incr_chan_window_size)                                                                       \
    X(decr_chan_window_size)                                                                       \
    /* toggle_popup_1 + n - 1 shows or hides popup window n (1..10) */                             \
    X(toggle_popup_1)                                                                              \
    X(toggle_popup_2)                                                                              \
    X(toggle_popup_3)                                                                              \
    X(toggle_popup_4)                                                                              \
    X(toggle_popup_5)                                                                              \
    X(toggle_popup_6)                                                                              \
    X(toggle_popup_7)                                                                              \
    X(toggle_popup_8)                                                                              \
    X(toggle_popup_9)                                                                              \
    X(toggle_popup_10)                                                                             \
                                                                                                   \
    /* The client's own commands ("//" and the words used while disconnected). */                  \
    /* Those that take text receive the rest of the line as their argument. */                     \
    X(help_commands)                                                                               \
    X(help_keys)                                                                                   \
    X(version)                                                                                     \
    X(control_break)                                                                               \
    X(history)                                                                                     \
    X(quit)                                                                                        \
    X(disconnect)                                                                                  \
    X(clear_main)                                                                                  \
    X(clear_channel)                                                                               \
    X(ping)                                                                                        \
    X(echo)                                                                                        \
    X(debug_fill)                                                                                  \
    X(icons)                                                                                       \
    X(sound_test)                                                                                  \
    X(connect)                                                                                     \
                                                                                                   \
    /* Drawing the player's eye to a window (the server's "config ... flash"). */                  \
    X(flash_automap)                                                                               \
    X(flash_hint_buttons)                                                                          \
    X(flash_status_display)                                                                        \
    X(flash_popup_manager)                                                                         \
    X(flash_main_display)                                                                          \
    X(flash_input_window)                                                                          \
                                                                                                   \
    /* The map's menu entries: docked or floating, and its three fixed sizes. */                   \
    X(toggle_automap_docked)                                                                       \
    X(automap_size_big)                                                                            \
    X(automap_size_medium)                                                                         \
    X(automap_size_small)                                                                          \
                                                                                                   \
    /* Software update: the menu command "&Check for Updates". */                                  \
    X(check_for_updates)                                                                           \
                                                                                                   \
    /* The menu bar's own commands. The set_* actions take the value as their */                   \
    /* argument ("2"); open_web_page takes the page's name ("forum"). */                           \
    X(menu_connect)                                                                                \
    X(save_logfile)                                                                                \
    X(clear_scrollback)                                                                            \
    X(save_and_quit)                                                                               \
    X(quit_with_confirmation)                                                                      \
    X(disconnect_with_confirmation)                                                                \
    X(toggle_status_bar)                                                                           \
    X(toggle_sky_bar)                                                                              \
    X(toggle_color_flash)                                                                          \
    X(toggle_channel_window)                                                                       \
    X(toggle_channel_dupe)                                                                         \
    X(toggle_direction_buttons)                                                                    \
    X(toggle_hint_buttons)                                                                         \
    X(toggle_command_pushthrough)                                                                  \
    X(toggle_local_echo)                                                                           \
    X(toggle_command_separator)                                                                    \
    X(toggle_keypad_walking)                                                                       \
    X(toggle_locking_scrollback)                                                                   \
    X(toggle_url_linking)                                                                          \
    X(toggle_sound)                                                                                \
    X(toggle_compact_font)                                                                         \
    X(use_default_prefs)                                                                           \
    X(set_layout)                                                                                  \
    X(set_group_display)                                                                           \
    X(set_button_theme)                                                                            \
    X(set_background_color)                                                                        \
    X(set_background_style)                                                                        \
    X(default_theme)                                                                               \
    X(set_font_colors)                                                                             \
    X(change_font)                                                                                 \
    X(change_button_font)                                                                          \
    X(open_web_page)                                                                               \
    X(help_basic)                                                                                  \
    X(help_more)                                                                                   \
    X(toggle_speech)                                                                               \
    X(speech_stop)                                                                                 \
    X(speech_repeat)                                                                               \
    X(speech_previous_line)                                                                        \
    X(speech_next_line)                                                                            \
    X(speech_vitals)                                                                               \
    X(speech_map)                                                                                  \
    X(speech_group)                                                                                \
    X(find)                                                                                        \
    X(toggle_speak_diverted)                                                                       \
    /* The player's automation: history search (a command line action), */                         \
    /* notifications in the background, the dialog of aliases and triggers. */                     \
    X(search_history)                                                                              \
    X(toggle_notifications)                                                                        \
    X(automation_dialog)

// The underlying type is int, so the table code can cast ids to array indexes and back, and any
// int converts to an action_id without undefined behaviour. The enumerators take consecutive
// values in list order, starting from none at 0, so copy_or_break is 1 and toggle_popup_1 is 26.
// count follows the last action and is therefore one more than the number of actions; action_table
// sizes its entries array with it and treats every value from count up as invalid.
enum class action_id : int {
    // none is the zero value that menu_item, key_binding and a value-initialised action_id start
    // from, meaning no action. action_table never stores or runs it, key_of never returns a
    // binding for it, and action_name gives "none" both for it and for any value outside
    // 0..count-1, so the name "none" alone does not tell which case occurred.
    none = 0,
// Each X(name) becomes the enumerator name followed by a comma, so the entry before count needs no
// special case. The list order is the numeric order: a line inserted in the middle renumbers every
// action after it, so a number written by one build may name another action in a build with a
// changed list. action_table.cpp expands the same list after a leading "none" with #name, so
// names[int(id)] is the enumerator's own spelling for every id.
#define VARNHOLM_ACTION_ID(name) name,
    // Expands to the whole list of enumerators; the comments inside the list are removed before
    // macro expansion, so only the X entries produce ids. The ten toggle_popup entries sit back to
    // back, which popup_toggle_action depends on.
    VARNHOLM_PLAYER_ACTIONS(VARNHOLM_ACTION_ID)
#undef VARNHOLM_ACTION_ID
        count
};

// A stable lower-case name for each id ("toggle_hp_bar"), for menus,
// diagnostics and tests.
const char *action_name(action_id id);

// Maps a popup window number to its toggle action by its offset from toggle_popup_1, relying on
// the ten popup toggles being consecutive. n must be 1..10: outside it the result is a
// neighbouring id in the list, 0 giving decr_chan_window_size and 11 giving help_commands.
inline action_id popup_toggle_action(int n) {
    // Example: n = 3 gives 26 + 3 - 1 = 28, which is toggle_popup_3; n = 10 gives 35,
    // toggle_popup_10.
    return action_id(int(action_id::toggle_popup_1) + n - 1);
}
