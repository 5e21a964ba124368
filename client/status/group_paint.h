// The group display without a window: the "group" payload, the rows'
// heights, the bars of each member, and the tooltip under the pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/orvo_bitmap.h"

class orvo_glyph_table;

struct hpbar_display_data {
    int hp = 0, hp_max = 0;
    int mana = 0, mana_max = 0;
    int move = 0, move_max = 0;
    int kind = 0;     // 0 plain; 1 name given with a leading '.'; 2 with a leading '-'
    std::string name; // at most 7999 bytes
};

// More rows than any group could fill a screen with are not kept.
constexpr int max_group_members = 64;

// One member line (up to its line feed): six integers and a name. False for
// a null or empty line or a missing or non-numeric value.
bool parse_group_line(const char *line, hpbar_display_data &out);
// Every member up to the first line that does not parse (at most
// max_group_members). Empty when the first line does not parse.
std::vector<hpbar_display_data> parse_group(const char *payload);

struct group_rows {
    int plain = 24; // kind 0
    int small = 13; // kinds 1 and 2
};
// From the height of "Abcdefg" in the button font (rows of at least 1).
group_rows group_rows_for_text_height(int text_height);
// The height the list needs (1 without members).
int group_ysize(const std::vector<hpbar_display_data> &members, const group_rows &rows);

// Style is the group setting (1 vertical: thin bars beside the name; 2
// horizontal: name above three bars); direction 1 fills bars from the left,
// anything else from the right.
struct group_look {
    int style = 1;
    int direction = 1;
    orvo_color border; // T1 of the button theme
    group_rows rows;
};
void paint_group(orvo_bitmap &bmp, const std::vector<hpbar_display_data> &members,
                 const group_look &look, const orvo_glyph_table *font);
void draw_member_bars(orvo_bitmap &bmp, const hpbar_display_data &m, int x, int y, int w, int h,
                      const group_look &look, const orvo_glyph_table *font);
// One bar: value of maximum (below 1 counts as 1), limited to 0..w pixels.
void draw_group_bar(orvo_bitmap &bmp, const orvo_color &fill, const orvo_color &edge,
                    std::int64_t value, std::int64_t maximum, int x, int y, int w, int h,
                    int direction, bool framed);

// The member whose row holds pointer row py, or -1.
int group_member_at(const std::vector<hpbar_display_data> &members, const group_rows &rows, int py);
// "Status for group member '<name>'", at most 7999 bytes.
std::string group_tooltip(const hpbar_display_data &m);
