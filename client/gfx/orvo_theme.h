// Colour themes: nine button themes of 26 colours (slots T0..T25) and nine
// background themes of three (B0 brightest .. B2 darkest), and the two
// current selections every themed widget paints with. The tables are plain
// data; the settings decide which theme is current (gfx/orvo_theme_select.cpp).
#pragma once

#include "gfx/orvo_color.h"

// Slot roles: T0 the outer frame line of the main window, T1 panel borders,
// then border/background/text triples for the button pictures:
// T2..T4 highlighted, T5..T7 highlighted hover, T8..T10 plain, T11..T13
// plain hover, T14..T16 pressed, T17..T19 toggled on, T20..T22 toggled on
// hover, T23..T25 disabled. T3 is also the main window's inner frame line.
struct orvo_button_theme {
    static constexpr int slot_count = 26;
    orvo_color slot[slot_count];
    const orvo_color &operator[](int i) const { return slot[i]; }
};

struct orvo_background_theme {
    orvo_color b0, b1, b2;
};

extern orvo_button_theme button_theme_yellow, button_theme_red, button_theme_brown,
    button_theme_ygreen, button_theme_green, button_theme_cyan, button_theme_blue,
    button_theme_purple, button_theme_grey;
extern orvo_background_theme background_theme_yellow, background_theme_red, background_theme_brown,
    background_theme_ygreen, background_theme_green, background_theme_cyan, background_theme_blue,
    background_theme_purple, background_theme_grey;

// Never null once initialize_themes() ran (blue and red before any setting
// is applied).
extern const orvo_button_theme *current_button_theme;
extern const orvo_background_theme *current_background_theme;

void theme_setup_buttons_red();
void theme_setup_buttons_brown();
void theme_setup_buttons_yellow();
void theme_setup_buttons_ygreen();
void theme_setup_buttons_green();
void theme_setup_buttons_cyan();
void theme_setup_buttons_blue();
void theme_setup_buttons_purple();
void theme_setup_buttons_grey();
void theme_setup_backgrounds();
// Fills all eighteen themes; once at start-up, before any window exists.
void initialize_themes();

// The setting value to theme: 0 yellow, 2 red, 40 brown, 50 yellow-green,
// 60 green, 70 cyan, 80 purple, 90 grey, every other value blue.
const orvo_button_theme &button_theme_for_setting(int value);
const orvo_background_theme &background_theme_for_setting(int value);

// Menu entry "default theme": button theme blue, background red, maze 2.
constexpr int default_button_theme_setting = 1;
constexpr int default_background_color_setting = 2;
constexpr int default_background_style_setting = 3;
