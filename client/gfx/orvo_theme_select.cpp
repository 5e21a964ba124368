/*
 * Points the two current-theme pointers at the themes that the settings' values select through the
 * shared mapping.
 */
#include "gfx/orvo_theme_select.h"

#include "config/vyconfig.h"
#include "gfx/orvo_theme.h"

void switch_button_theme() {
    current_button_theme = &button_theme_for_setting(VyConfig::GetButtonTheme());
}

void switch_background_theme() {
    current_background_theme = &background_theme_for_setting(VyConfig::GetBackgroundColor());
}

void reset_theme() {
    switch_background_theme();
    switch_button_theme();
}
