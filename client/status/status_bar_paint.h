// The status bar without a window: the ping average, the "icons" flags, the
// time text, the layout of its parts, the picture and the tooltips.
#pragma once

#include <string>

#include "gfx/orvo_bitmap.h"

class orvo_glyph_table;

constexpr int status_icon_count = 5;

// The mean of the last four round trips.
struct ping_average {
    int average = 0;
    int count = 0; // stored samples, 0..4
    int next = 0;  // ring position of the next sample, 0..3
    int samples[4] = {};

    // Stores ms and returns the new average.
    int record(int ms);
    void reset() { *this = ping_average(); }
};

struct status_bar_state {
    ping_average ping;
    std::string time_text; // at most 7999 bytes
    orvo_color time_colour{191, 191, 191};
    int icons[status_icon_count] = {};

    void reset() { *this = status_bar_state(); }
    // "icons": flag i is set exactly when character i of the payload is '1'.
    void update_icons(const char *payload);
};

struct status_bar_layout {
    int text_y = 0;
    int ping_x = 0, ping_right = 0;
    int time_left = 0, time_right = 0;
    int lock_x = 0, right_end = 0;
    // Where the sky bar goes.
    int sky_x = 100, sky_y = 1, sky_w = 21, sky_h = 1;
};

// w x h is the inside of the bar; lock_width the padlock picture's width.
void layout_status_bar(status_bar_layout &l, int w, int h, const orvo_glyph_table *font,
                       int lock_width);

// The pictures the bar shows; any may be null (then nothing is drawn there).
struct status_bar_images {
    const orvo_bitmap *lock = nullptr;
    const orvo_bitmap *icons[status_icon_count] = {};
};
// Everything but the sky (a window of its own on top). locked: scrolling of
// the main text is held.
void paint_status_bar(orvo_bitmap &bmp, const status_bar_state &s, const status_bar_layout &l,
                      const orvo_glyph_table *font, bool locked, const status_bar_images &images,
                      int border_sides, int flash_count);

// The tooltip for the pointer at column px, or null for none.
const char *status_bar_tooltip(const status_bar_state &s, const status_bar_layout &l, int px,
                               bool locked);
// Whether column px is on the padlock's place (a click there while the main
// text is held releases it).
bool status_bar_on_lock(const status_bar_layout &l, int px);

extern const char *const status_icon_tooltips[status_icon_count];
