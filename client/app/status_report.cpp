/*
 * Turns the client's display settings into the one-line status report.
 * current_status_report_values gathers the settings from the profile, and the voting reminder from
 * its global. build_status_report encodes them as twenty single characters after "vylstatus ",
 * followed by three space-padded numbers. The order of fields is fixed by the order of the appends
 * in build_status_report.
 */
#include "app/status_report.h"

#include "config/vyconfig.h"

#include <cstdio>

namespace {

// Any nonzero value counts as on, so a setting stored as 2 still reports '1'.
char flag(int v) {
    return v ? '1' : '0';
}

// Only the two accepted values become their digit; anything else reports '0'. For example, a
// layout of 2 gives '2' and a layout of 3 gives '0'.
char one_of(int v, int a, int b) {
    return (v == a || v == b) ? static_cast<char>('0' + v) : '0';
}

// Out-of-range values report '9', so they cannot be mistaken for the valid choice 0.
char font_colors_field(int v) {
    return (v >= 0 && v <= 3) ? static_cast<char>('0' + v) : '9';
}

} // namespace

void build_status_report(Buffer &out, const status_report_values &v) {
    // The buffer is emptied first, so passing a Buffer that already holds text replaces its
    // contents.
    out.clear();
    out.append("vylstatus ");
    const int flags[] = {v.sound,        v.separator,  v.direction_buttons, v.hint_buttons,
                         v.fkey_buttons, v.status_bar, v.sky_bar,           v.exp_bar,
                         v.hp_bar,       v.enemy_bar,  v.popup_buttons};
    for (int f : flags)
        out.append(flag(f));
    out.append(one_of(v.group_status, 1, 2));
    out.append(one_of(v.layout, 1, 2));
    out.append(flag(v.map_enabled));
    out.append(flag(v.map_docked));
    out.append(flag(v.channel_window));
    out.append(flag(v.channel_dupe));
    out.append(flag(v.colorflash));
    out.append(font_colors_field(v.font_colors));
    out.append(flag(v.voting_reminder));
    char numbers[64];
    // Each number takes at least two columns after its space, so 3, 12 and 0 give "  3 12  0".
    // Wider numbers simply take more columns, and 64 bytes hold three ints with room to spare.
    std::snprintf(numbers, sizeof numbers, " %2d %2d %2d", v.button_theme, v.background_color,
                  v.background_style);
    out.append(numbers);
}

status_report_values current_status_report_values() {
    status_report_values v{};
    v.sound = VyConfig::GetSystemAudio();
    v.separator = VyConfig::GetCommandSeparator();
    v.direction_buttons = VyConfig::GetDirectionButton();
    v.hint_buttons = VyConfig::GetHintButton();
    v.fkey_buttons = VyConfig::GetFkeyButton();
    v.status_bar = VyConfig::GetStatusBar();
    v.sky_bar = VyConfig::GetSkyBar();
    v.exp_bar = VyConfig::GetExpDisplay();
    v.hp_bar = VyConfig::GetHpbarEnable();
    v.enemy_bar = VyConfig::GetEnemyHpbarEnable();
    v.popup_buttons = VyConfig::GetPopupDisplay();
    v.group_status = VyConfig::GetGroupStatus();
    v.layout = VyConfig::GetLayout();
    v.map_enabled = VyConfig::GetAutomapEnable();
    v.map_docked = VyConfig::GetAutomapDocked();
    v.channel_window = VyConfig::GetChannelWindow();
    v.channel_dupe = VyConfig::GetChannelDupe();
    v.colorflash = VyConfig::GetColorFlash();
    v.font_colors = VyConfig::GetFontColors();
    v.voting_reminder = global_voting_reminder_enable;
    v.button_theme = VyConfig::GetButtonTheme();
    v.background_color = VyConfig::GetBackgroundColor();
    v.background_style = VyConfig::GetBackgroundStyle();
    return v;
}
