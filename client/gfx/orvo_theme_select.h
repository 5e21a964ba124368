// Picking the current themes from the settings (VyConfig).
#pragma once

// current_button_theme from GetButtonTheme.
void switch_button_theme();
// current_background_theme from GetBackgroundColor.
void switch_background_theme();
// Both, background first: at start-up after the settings are loaded, and on
// every theme change.
void reset_theme();
