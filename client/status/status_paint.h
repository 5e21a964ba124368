// Layout, picture and tooltips of the vital statistics display, computed
// from the values and the button font without a window.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/orvo_bitmap.h"
#include "status/vital_stats.h"

class orvo_glyph_table;

struct status_layout {
    int label_style = 0; // 0..2 labels getting shorter, 3 no labels
    int label_y = 0;     // text row of the hit-point, mana and move labels
    int hp_x = 0, mana_x = 0, move_x = 0, exp_x = 0;
    int bar_height = 0, bar_width = 0;
    int bars_y = 0;             // the hit-point, mana and move bars
    int second_row_y = 0;       // the enemy and experience bars
    int second_row_label_y = 0; // the enemy name (and the experience label)
};

// W x H is the inside of the window. The label style is kept when only the
// experience is shown.
void layout_status(status_layout &l, int w, int h, const vital_stats &s,
                   const orvo_glyph_table *font);
// The height the main layout gives the display: two rows when both the
// enemy bar and the hit-point bars are on.
int status_display_height(const status_options &options);

// A bar's length for value of maximum in a bar of width pixels: 64-bit
// arithmetic, a maximum below 1 counts as 1, limited to 0..width.
int scaled_bar_length(std::int64_t value, std::int64_t maximum, int width);

// End brackets and middle line in white, then value pixels filled with
// fill and edged with edge (the leading end rounded off on a partial bar).
void draw_large_bar(orvo_bitmap &bmp, int x, int y, int w, int h, int value, const orvo_color &fill,
                    const orvo_color &edge);
void draw_large_bar_bounds(orvo_bitmap &bmp, int x, int y, int w, int h);
// The edge border on the given sides; while flashing (flash_count > 0) the
// top too, white on odd counts and black on even ones.
void draw_bottom_mode_border(orvo_bitmap &bmp, int width, int height, int sides, int flash_count);

// The label texts for a label style (0..2): hit points, mana, move, and the
// experience label (" exp: 42%", " xp: FULL").
enum class status_label { hp, mana, move, exp };
std::string status_label_text(status_label which, const vital_stats &s, int style);

void paint_status(orvo_bitmap &bmp, const vital_stats &s, const status_layout &l,
                  const orvo_glyph_table *font, int border_sides, int flash_count);

// The tooltip for the pointer at (px, py), or null for none.
const char *status_tooltip(const vital_stats &s, const status_layout &l, int px, int py);
