// The status report that tells the server the client's display preferences.
#pragma once

#include "util/buffer.h"

struct status_report_values {
    int sound, separator, direction_buttons, hint_buttons, fkey_buttons;
    int status_bar, sky_bar, exp_bar, hp_bar, enemy_bar, popup_buttons;
    int group_status, layout, map_enabled, map_docked, channel_window;
    int channel_dupe, colorflash, font_colors, voting_reminder;
    int button_theme, background_color, background_style;
};

// "vylstatus " followed by twenty one-character fields and three numbers.
void build_status_report(Buffer &out, const status_report_values &v);

// The values as the current settings have them.
status_report_values current_status_report_values();
