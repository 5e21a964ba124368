// How settings changes reach the windows and menus. The settings code knows
// nothing of windows: it tells one listener what happened, and the main
// window implements the listener. Without a listener every call is a no-op.
#pragma once

// The options that have a setter, named after their key in the profile.
enum class vyconfig_option {
    keypad_walking,
    url_hotlinking,
    compact_mode,
    local_echo,
    cmd_separator,
    cmd_pushthrough,
    hint_button_enable,
    direction_button_enable,
    fkey_button_display,
    button_tooltips,
    status_bar,
    sky_bar,
    exp_display,
    hpbar_enable,
    enemy_hpbar_enable,
    group_status_display,
    popup_display,
    locking_scrollback_enable,
    mw_scrollbar_enable,
    current_layout,
    current_theme,
    current_background_theme,
    font_colors_setting,
    theme_bg_setting,
    automap_docked,
    automap_display,
    automap_size,
    input_height,
    channel_window_enable,
    channel_window_height,
    channel_window_dupe,
    colorflash_enable,
    system_audio,
    speak_incoming,
    speak_diverted,
    notify_background,
    none,
};

class vyconfig_listener {
  public:
    virtual ~vyconfig_listener() = default;

    // The check mark (or, for a multi-valued option, the radio item of
    // `value`) of the option's menu entry shows the new value.
    virtual void menu_check(vyconfig_option, int /*value*/) {}
    // The main window re-lays out its children and repaints.
    virtual void relayout() {}
    // The next main tick sends a status report to the server.
    virtual void request_status_report() {}
    // The main scroll bar setting changed: reset the scroll bars, repaint.
    virtual void scrollbars_changed() {}
    // Compact mode changed the main text's line height.
    virtual void main_font_resync() {}
    // Re-apply the colour theme; with the background picture when asked.
    virtual void change_theme(int /*repaint_background*/) {}
    // The layout (or the whole profile) changed: re-dock and re-lay out.
    virtual void layout_changed() {}
    // Audio output; start_audio returns 0 when no device could be opened.
    virtual int start_audio() { return 1; }
    virtual void stop_audio() {}
    // After the menus were refreshed from a profile: show or hide the bars,
    // channel window and map as the profile says and resize the map.
    virtual void prefs_refreshed() {}
    // Apply a profile's fonts. A description the platform cannot parse keeps
    // the face and only applies the size.
    virtual void apply_fonts(const char * /*font*/, int /*font_size*/, const char * /*button_font*/,
                             int /*button_font_size*/) {}
    // A new profile became current: hand the fonts to every window again.
    virtual void fonts_resync() {}
    // The settings files were written; other data files can be saved now.
    virtual void system_config_saved() {}
    // A login named a new player after the connection's new profiles were
    // used up; the current profile stays.
    virtual void profile_limit_reached() {}
};
