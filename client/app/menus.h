// The menu bar as data: every item with its fixed identifier, label, kind
// and the player action it runs. The window code builds the toolkit's menus
// from this table and keeps the marks in step; tests read it without a
// display. Also the switches and choices the Preferences and Themes menus
// set, registered as player actions, and the web pages of the link menus.
#pragma once

#include "host/action_table.h"
#include "host/feature_registry.h"

#include <string>
#include <vector>

struct host_setting;

struct menu_def {
    const char *title;
    std::vector<menu_item> items;
};

// The shell's own items. They take the places 100, 200, ... of their menu
// in the order they are written in menus.cpp; a feature puts its items
// between them: "&Find in Scrollback" at 650 of "&File", the sound and
// speech switches at 2650 of "&Preferences", the map's items at 300 of
// "&Maps", "&Check for Updates" at 450 of "&Help".
void register_shell_menus(feature_registry &ui);

// The menu bar of every registered item, left to right: "&File",
// "&Preferences", "&Themes", "&Popups", "&Maps", "Online &Info", then menus
// only features bring, then "&Help". Each item shows the key bound to its
// action. The titles point into ui, which must outlive the bar.
std::vector<menu_def> menu_bar_layout(const feature_registry &ui);

// Every item with an identifier, submenus walked, in menu order.
std::vector<const menu_item *> all_menu_items(const std::vector<menu_def> &bar);

// The mark an item shows now: 1 checked, 0 not, -1 for items without one.
// Check items read their action's checker; radio items compare the setting
// with their value.
int menu_item_mark(const menu_item &item, const action_table &actions);
int radio_setting_value(radio_setting setting);

// The items enabled only while the map is on ("Big Map" to "Decrease Map
// Size").
bool menu_item_needs_map(int id);

// Ids of the "&Popups" menu.
inline constexpr int kPopupsNotConnectedId = 12453;

// The shell's own switches and the value choices that only write settings:
// the setters tell every window, the menus and the server. The switches of
// a feature's panes are that feature's.
void register_setting_actions(action_table &actions);

// ---- web pages

struct web_page {
    const char *name; // the argument of open_web_page
    const char *path;
    bool help_server;    // on the help server rather than the web site
    const char *message; // written when the browser was started
};
const std::vector<web_page> &web_pages();
const web_page *find_web_page(const char *name);
// "http://host[:port]path"; the help server's port is 8080 unless the host
// setting names one. Empty when the address would not fit the link buffer
// (1023 characters): a cut address would open some other page. A host
// left unset gives an address without one, which no browser is asked to
// open.
std::string web_page_url(const web_page &page, const host_setting &web, const host_setting &help);

// ---- font sizes

inline constexpr int kMinFontSize = 2, kMaxFontSize = 150;
// The size after "Bigger Font" (+1) or "Smaller Font" (-1), or 0 when the
// font stays as it is: never above 150, and never down to 2 or less.
int zoomed_font_size(int size, int step);
// A size chosen in the font dialog, kept to what the settings accept.
int clamped_font_size(int size);
