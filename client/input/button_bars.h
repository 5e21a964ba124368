// The button bars without windows: what the "b<n>" and "bf<n>" tags set,
// where each button of the three bars goes, how a function key's caption is
// broken into two lines, and the function-key buttons' pictures.
#pragma once

#include <functional>
#include <string>

#include "gfx/orvo_button_paint.h"

class orvo_glyph_table;
struct orvo_button_theme;

constexpr int hint_button_count = 12;
constexpr int fkey_button_count = 8;
constexpr int direction_button_count = 11;
constexpr std::size_t max_button_command = 400;

struct button_rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// ---- Direction buttons, in the order NW N NE W Out E SW S SE Up Down.

struct direction_button_spec {
    const char *label;
    const char *command;
    int exit_bit; // 0 for "Out", which no exit lights
};
extern const direction_button_spec direction_buttons_spec[direction_button_count];
constexpr int direction_out_index = 4;
constexpr int direction_bar_min_xsize = 97;
constexpr int direction_bar_min_ysize = 130;
// Up and Down on top, then the three rows of the compass, from (x, y).
void layout_direction_buttons(int x, int y, button_rect out[direction_button_count]);

// ---- Hint buttons.

// What a "b<n>" tag does to button number (1..12). False when the tag is
// to be ignored (number out of range, or followed by 't').
struct hint_button_setup {
    int number = 0;
    bool enabled = false;
    std::string label;   // the first line of the arguments
    std::string command; // what follows it, at most 400 bytes
};
bool parse_hint_tag(const char *tag_name, const char *args, hint_button_setup &out);
constexpr int hint_bar_min_xsize = 97;
// Enabled buttons one under the other from (x, y), groups separated by a
// gap of 16; a hidden button gets an empty rectangle.
void layout_hint_buttons(int x, int y, const bool enabled[hint_button_count],
                         button_rect out[hint_button_count]);

// ---- Function-key buttons.

// What a "bf<n>" tag does to button number (1..8); false when ignored.
struct fkey_button_setup {
    int number = 0;
    bool set = false;    // false: the button is cleared
    std::string caption; // the first line after any leading line feeds
};
bool parse_fkey_tag(const char *tag_name, const char *args, fkey_button_setup &out);
// Eight squares of side height - 5 (at least 1), 3 pixels apart.
void layout_fkey_buttons(int x, int y, int height, button_rect out[fkey_button_count]);
inline int fkey_bar_min_xsize(int height) {
    return 8 * height - 10;
}

// The caption in two lines for a button that fits max_chars(text) leading
// characters of text (0 for empty text). line2 is at most 98 characters.
struct caption_lines {
    std::string line1, line2;
};
caption_lines break_caption(const char *text, const std::function<int(const char *)> &max_chars);
// The same with the fitting of the caption's font at w x h.
caption_lines break_caption(const char *text, const orvo_glyph_table *font, int w, int h);

// The five pictures of a w x h function-key button: the key label in
// label_font, the caption lines under it in caption_font. A caption line
// that would run past the bottom border is left out rather than cut.
button_pictures render_fkey_pictures(int w, int h, const char *key_label,
                                     const caption_lines &caption, bool enabled_look,
                                     const orvo_button_theme &theme,
                                     const orvo_glyph_table *label_font,
                                     const orvo_glyph_table *caption_font);
