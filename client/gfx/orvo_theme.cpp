/*
 * Defines the eighteen theme objects, fills them in initialize_themes, and maps a setting value to
 * a theme through one shared index. Because both lookups use that index, the button and background
 * lists must keep the same order. The current pointers are set statically, so they are never null,
 * but the themes they point at hold their colours only once initialize_themes has run.
 */
#include "gfx/orvo_theme.h"

#include <initializer_list>

// Filled only by the setup functions below; until then each holds default-constructed colours.
orvo_button_theme button_theme_yellow, button_theme_red, button_theme_brown, button_theme_ygreen,
    button_theme_green, button_theme_cyan, button_theme_blue, button_theme_purple,
    button_theme_grey;
orvo_background_theme background_theme_yellow, background_theme_red, background_theme_brown,
    background_theme_ygreen, background_theme_green, background_theme_cyan, background_theme_blue,
    background_theme_purple, background_theme_grey;

// Blue buttons and red background match the default setting values 1 and 2 through theme_index.
const orvo_button_theme *current_button_theme = &button_theme_blue;
const orvo_background_theme *current_background_theme = &background_theme_red;

namespace {

// Copies colours in order into slot 0 onward; colours past slot_count are ignored, and a shorter
// list leaves the remaining slots unchanged.
void set_slots(orvo_button_theme &theme, std::initializer_list<orvo_color> colours) {
    int i = 0;
    for (const orvo_color &c : colours)
        if (i < orvo_button_theme::slot_count)
            theme.slot[i++] = c;
}

} // namespace

// Each theme lists its slots T0..T25, four to a line.
void theme_setup_buttons_red() {
    // T0 and T1 are the same colour here, as in every theme, so the main frame line and the panel
    // borders match; T16 is always light grey and T25 always mid grey.
    set_slots(button_theme_red,
              {{192, 0, 0},     {192, 0, 0},     {255, 192, 0},   {80, 0, 0},      {255, 255, 255},
               {96, 96, 96},    {64, 0, 0},      {255, 255, 255}, {128, 96, 0},    {48, 0, 0},
               {255, 255, 255}, {128, 128, 128}, {64, 0, 0},      {255, 255, 255}, {64, 64, 64},
               {48, 0, 0},      {192, 192, 192}, {128, 128, 128}, {48, 0, 0},      {255, 255, 255},
               {96, 96, 96},    {32, 0, 0},      {255, 255, 255}, {48, 48, 48},    {32, 0, 0},
               {96, 96, 96}});
}

void theme_setup_buttons_brown() {
    // Same layout as red with brown borders and backgrounds; the text slots stay white.
    set_slots(button_theme_brown,
              {{160, 96, 64},   {160, 96, 64},   {160, 96, 64},   {80, 48, 32},    {255, 255, 255},
               {96, 96, 96},    {64, 48, 32},    {255, 255, 255}, {128, 96, 64},   {48, 32, 16},
               {255, 255, 255}, {128, 128, 128}, {64, 48, 32},    {255, 255, 255}, {64, 64, 64},
               {48, 32, 16},    {192, 192, 192}, {128, 128, 128}, {48, 32, 16},    {255, 255, 255},
               {96, 96, 96},    {32, 24, 16},    {255, 255, 255}, {48, 48, 48},    {32, 24, 16},
               {96, 96, 96}});
}

void theme_setup_buttons_yellow() {
    // The inner frame line T3 is grey here rather than a dark shade of the theme colour.
    set_slots(button_theme_yellow,
              {{192, 192, 0},   {192, 192, 0},   {255, 255, 0},   {96, 96, 96},    {255, 255, 255},
               {192, 192, 0},   {64, 64, 64},    {255, 255, 255}, {192, 192, 0},   {48, 48, 48},
               {255, 255, 255}, {255, 255, 0},   {64, 64, 64},    {255, 255, 255}, {128, 128, 0},
               {48, 48, 48},    {192, 192, 192}, {255, 255, 0},   {48, 48, 48},    {255, 255, 255},
               {192, 192, 0},   {32, 32, 32},    {255, 255, 255}, {96, 96, 48},    {32, 32, 32},
               {96, 96, 96}});
}

void theme_setup_buttons_ygreen() {
    // Yellow-green borders with dark olive backgrounds; the text slots are white.
    set_slots(button_theme_ygreen,
              {{144, 192, 0},   {144, 192, 0},   {192, 255, 0},   {72, 96, 0},     {255, 255, 255},
               {144, 192, 0},   {48, 64, 0},     {255, 255, 255}, {144, 192, 0},   {32, 48, 0},
               {255, 255, 255}, {192, 255, 0},   {48, 64, 0},     {255, 255, 255}, {96, 128, 0},
               {32, 48, 0},     {192, 192, 192}, {192, 255, 0},   {32, 48, 0},     {255, 255, 255},
               {144, 192, 0},   {16, 32, 0},     {255, 255, 255}, {72, 96, 48},    {16, 32, 0},
               {96, 96, 96}});
}

void theme_setup_buttons_green() {
    // Green counterpart of the red layout, with lighter green for the highlighted border T2.
    set_slots(button_theme_green,
              {{0, 192, 0},     {0, 192, 0},     {128, 255, 128}, {0, 80, 0},      {255, 255, 255},
               {48, 96, 48},    {0, 64, 0},      {255, 255, 255}, {0, 128, 0},     {0, 48, 0},
               {255, 255, 255}, {64, 128, 64},   {0, 64, 0},      {255, 255, 255}, {32, 64, 32},
               {0, 48, 0},      {192, 192, 192}, {64, 128, 64},   {0, 48, 0},      {255, 255, 255},
               {48, 96, 48},    {0, 32, 0},      {255, 255, 255}, {24, 48, 24},    {0, 32, 0},
               {96, 96, 96}});
}

void theme_setup_buttons_cyan() {
    // Cyan borders and dark teal backgrounds; T17, the toggled-on border, is a brighter cyan.
    set_slots(button_theme_cyan,
              {{48, 144, 192},  {48, 144, 192},  {64, 192, 255},  {0, 64, 80},     {255, 255, 255},
               {48, 144, 192},  {0, 48, 64},     {255, 255, 255}, {32, 96, 128},   {0, 32, 48},
               {255, 255, 255}, {64, 192, 255},  {0, 48, 64},     {255, 255, 255}, {0, 96, 128},
               {0, 32, 48},     {192, 192, 192}, {0, 192, 255},   {0, 32, 48},     {255, 255, 255},
               {0, 144, 192},   {0, 24, 32},     {255, 255, 255}, {24, 72, 96},    {0, 24, 32},
               {96, 96, 96}});
}

void theme_setup_buttons_blue() {
    // The only theme whose text slots T4, T7, T10, T13, T19 and T22 are yellow instead of white.
    set_slots(button_theme_blue,
              {{48, 48, 192}, {48, 48, 192},   {64, 64, 255}, {0, 0, 80},    {255, 255, 0},
               {48, 48, 192}, {0, 0, 64},      {255, 255, 0}, {32, 32, 128}, {0, 0, 48},
               {255, 255, 0}, {64, 64, 255},   {0, 0, 64},    {255, 255, 0}, {0, 0, 128},
               {0, 0, 48},    {192, 192, 192}, {0, 0, 255},   {0, 0, 48},    {255, 255, 0},
               {0, 0, 192},   {0, 0, 32},      {255, 255, 0}, {24, 24, 96},  {0, 0, 32},
               {96, 96, 96}});
}

void theme_setup_buttons_purple() {
    // Purple counterpart of the red layout; the hover and toggled borders share one mid purple.
    set_slots(button_theme_purple,
              {{192, 96, 192},  {192, 96, 192},  {255, 192, 255}, {80, 0, 80},     {255, 255, 255},
               {96, 48, 96},    {64, 0, 64},     {255, 255, 255}, {128, 64, 128},  {48, 0, 48},
               {255, 255, 255}, {128, 64, 128},  {64, 0, 64},     {255, 255, 255}, {64, 32, 64},
               {48, 0, 48},     {192, 192, 192}, {128, 64, 128},  {48, 0, 48},     {255, 255, 255},
               {96, 48, 96},    {32, 0, 32},     {255, 255, 255}, {48, 24, 48},    {32, 0, 32},
               {96, 96, 96}});
}

void theme_setup_buttons_grey() {
    // T0, T1 and T2 are one light grey, so the highlighted border blends with the frame lines.
    set_slots(button_theme_grey,
              {{192, 192, 192}, {192, 192, 192}, {192, 192, 192}, {80, 80, 80},    {255, 255, 255},
               {128, 128, 128}, {64, 64, 64},    {255, 255, 255}, {96, 96, 96},    {48, 48, 48},
               {255, 255, 255}, {128, 128, 128}, {64, 64, 64},    {255, 255, 255}, {64, 64, 64},
               {32, 32, 32},    {192, 192, 192}, {128, 128, 128}, {48, 48, 48},    {255, 255, 255},
               {96, 96, 96},    {32, 32, 32},    {255, 255, 255}, {64, 64, 64},    {32, 32, 32},
               {96, 96, 96}});
}
// Aggregate order fills b0, b1, b2; in each theme every channel falls from b0 to b2, so b0 is
// brightest.
void theme_setup_backgrounds() {
    background_theme_yellow = {{80, 80, 0}, {56, 56, 0}, {32, 32, 0}};
    background_theme_red = {{80, 0, 0}, {56, 0, 0}, {32, 0, 0}};
    background_theme_brown = {{80, 32, 16}, {56, 24, 16}, {32, 16, 8}};
    background_theme_ygreen = {{48, 80, 0}, {32, 56, 0}, {16, 32, 0}};
    background_theme_green = {{0, 80, 0}, {0, 48, 0}, {0, 32, 0}};
    background_theme_cyan = {{0, 56, 80}, {0, 40, 64}, {0, 24, 48}};
    background_theme_blue = {{0, 0, 96}, {0, 0, 64}, {0, 0, 32}};
    background_theme_purple = {{80, 0, 80}, {56, 0, 56}, {32, 0, 32}};
    background_theme_grey = {{64, 64, 64}, {32, 32, 32}, {16, 16, 16}};
}

// Each call writes only its own object, so the order does not matter; all must finish before any
// window paints.
void initialize_themes() {
    theme_setup_buttons_red();
    theme_setup_buttons_brown();
    theme_setup_buttons_yellow();
    theme_setup_buttons_ygreen();
    theme_setup_buttons_green();
    theme_setup_buttons_cyan();
    theme_setup_buttons_blue();
    theme_setup_buttons_purple();
    theme_setup_buttons_grey();
    theme_setup_backgrounds();
}

namespace {

// Position in the two lists below: the same nine settings pick both kinds.
int theme_index(int value) {
    // Index 6 (blue) is reached only through default: setting 1 gives blue, 2 gives red, 80 gives
    // index 7 (purple), and any unlisted value such as 35 falls back to blue.
    switch (value) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 40:
        return 2;
    case 50:
        return 3;
    case 60:
        return 4;
    case 70:
        return 5;
    case 80:
        return 7;
    case 90:
        return 8;
    default:
        return 6; // blue
    }
}

} // namespace

// theme_index returns only 0..8, so the lookup always stays inside the nine-entry array.
const orvo_button_theme &button_theme_for_setting(int value) {
    static const orvo_button_theme *const themes[] = {
        &button_theme_yellow, &button_theme_red,    &button_theme_brown,
        &button_theme_ygreen, &button_theme_green,  &button_theme_cyan,
        &button_theme_blue,   &button_theme_purple, &button_theme_grey};
    return *themes[theme_index(value)];
}

// Must list the backgrounds in the same order as the button list above, since both share the
// index.
const orvo_background_theme &background_theme_for_setting(int value) {
    static const orvo_background_theme *const themes[] = {
        &background_theme_yellow, &background_theme_red,    &background_theme_brown,
        &background_theme_ygreen, &background_theme_green,  &background_theme_cyan,
        &background_theme_blue,   &background_theme_purple, &background_theme_grey};
    return *themes[theme_index(value)];
}
