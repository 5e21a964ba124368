// The "window_create" tag of the server, read without windows: five lines
// (name, title, size, refresh command, options), and the sizes a popup
// window may take on the screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct popup_definition {
    // A name is the key of the tags, the menu and the settings, which keep
    // 99 characters of it; longer names are told apart by those.
    static constexpr std::size_t max_name = 99;
    static constexpr std::size_t max_line = 7999;
    static constexpr std::size_t max_refresh = 400;
    // Text sizes the server asks for are held to this range.
    static constexpr int min_cells = 1;
    static constexpr int max_cells = 500;

    std::string name;
    std::string title;
    int columns = 1;
    int rows = 1;
    std::string refresh_command;
    bool noscroll = false;
    bool nowrap = false;
    bool menuonly = false;
};

// False (and out unchanged) for text that ends before the options line
// begins, and for an empty name. Lines are cut at max_line, a carriage
// return before a line feed is dropped, the name at max_name, the refresh
// command at max_refresh; columns and rows come from the size line ("40 12",
// missing numbers are 0) held to min_cells..max_cells.
bool parse_window_create(const char *text, std::size_t len, popup_definition &out);

// The key a name is stored and looked up by.
std::string popup_key(const char *name);

// The server's text as the toolkit shows it (a title, a tooltip): 7-bit,
// control characters as spaces, other bytes as '.'.
std::string popup_plain_text(const std::string &text);
// A menu label showing name as it is: '&' would otherwise mark a mnemonic,
// and a tab would start an accelerator (a name "x<TAB>Ctrl+Q" would take the
// player's Control-Q).
std::string popup_menu_label(const std::string &name);

struct popup_size {
    int width = 1;
    int height = 1;
};

// The client size for columns x rows characters of cw x ch pixels, no more
// than twice the screen (screen sizes of 0 or less put no bound).
popup_size popup_text_size(int columns, int rows, int cw, int ch, int screen_w, int screen_h);
// A size remembered in the profile: null (width 0 or less) means none, so
// false; otherwise held to 1..twice the screen.
bool popup_stored_size(int width, int height, int screen_w, int screen_h, popup_size &out);

// A monitor's place and size on the desktop.
struct screen_rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where a window of w x h remembered at (x, y) opens, on a desktop made of
// these monitors (the primary first). The window stays where it is when it
// starts on one of them: from half its width left of the monitor's left
// edge to half its width left of its right edge, and from the top edge to
// 20 pixels above the bottom. Otherwise the monitor where the most of the
// two holds (the first of those) takes it, and each axis that does not hold
// there comes back to 48 pixels inside that monitor. No monitors: no change.
void popup_open_position(int &x, int &y, int w, int h, const std::vector<screen_rect> &monitors);
