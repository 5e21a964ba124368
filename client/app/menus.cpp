/*
 * Builds the client's menu bar as plain data and registers the setting actions that its items run.
 * build_menu_bar lists the shell's items for each menu. register_shell_menus hands them to the
 * feature registry with spaced places, and menu_bar_layout later reads the registered entries
 * back, orders menus and items, and attaches key texts. Check marks come from the action table;
 * radio marks come from comparing a config getter with the item's value, while the choice actions
 * parse the item's argument text and write it through the config setters. The file also holds the
 * web page table with its address builder, and the font size stepping rules.
 */
#include "app/menus.h"

#include "config/vyconfig.h"
#include "net/connect_settings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

using a = action_id;
// Wraps menu_normal so the argument text can be left out; the other builders are only bound to
// shorter names.
menu_item normal(int id, const char *label, action_id action, const char *arg = nullptr) {
    return menu_normal(id, label, action, arg);
}
const auto &check = menu_check;
const auto &radio = menu_radio;
const auto &separator = menu_separator;
const auto &submenu = menu_submenu;

// One colour offered twice, with separate item ids for the button submenu and the background
// submenu. As in every radio item here, the value and its argument text travel together and must
// agree: the action writes the parsed arg, while the mark compares the setting with the value.
struct colour_entry {
    const char *label;
    int code;
    const char *arg;
    int button_id, background_id;
};
// The codes are not consecutive and not in table order; each lies within the 0 to 90 range that
// register_setting_actions accepts for both colour choices.
const colour_entry kColours[] = {
    {"Red", 2, "2", 12388, 12379},     {"Brown", 40, "40", 12389, 12380},
    {"Yellow", 0, "0", 12390, 12381},  {"YGreen", 50, "50", 12391, 12382},
    {"Green", 60, "60", 12392, 12383}, {"Cyan", 70, "70", 12393, 12384},
    {"Blue", 1, "1", 12394, 12385},    {"Purple", 80, "80", 12395, 12386},
    {"Grey", 90, "90", 12396, 12387},
};

// Items come out in table order; button picks the button ids, set_button_theme and button_theme,
// otherwise the background ids, action and setting.
std::vector<menu_item> colour_items(bool button) {
    std::vector<menu_item> out;
    for (const colour_entry &c : kColours)
        out.push_back(button ? radio(c.button_id, c.label, a::set_button_theme,
                                     radio_setting::button_theme, c.code, c.arg)
                             : radio(c.background_id, c.label, a::set_background_color,
                                     radio_setting::background_color, c.code, c.arg));
    return out;
}

// Builds a fresh vector on each call; it sits in the anonymous namespace, so register_shell_menus
// is its only user, and the written order of items becomes their place order.
std::vector<menu_def> build_menu_bar() {
    std::vector<menu_def> bar;
    // Places here run 100 to 800, so Clear Scrollback is 600 and the separator after it 700,
    // leaving 650 free for a feature's item between them.
    bar.push_back({"&File",
                   {
                       normal(12345, "&Connect", a::menu_connect),
                       normal(12346, "&Disconnect", a::disconnect_with_confirmation),
                       separator(),
                       normal(12347, "&Save Logfile", a::save_logfile),
                       separator(),
                       normal(12350, "C&lear Scrollback", a::clear_scrollback),
                       separator(),
                       normal(12348, "Save and &Quit", a::save_and_quit),
                   }});
    // Short names so each radio row fits; the values 0 to 2 match the 0..2 range that both choices
    // accept in register_setting_actions.
    const radio_setting layout = radio_setting::layout, group = radio_setting::group_status;
    // The two trailing separators take places 2600 and 2700, so an item registered at 2650 falls
    // between them, just before Use Default Preferences at 2800.
    bar.push_back(
        {"&Preferences",
         {
             submenu("Layout", {radio(12351, "Embedded", a::set_layout, layout, 0, "0"),
                                radio(12352, "Left Top", a::set_layout, layout, 1, "1"),
                                radio(12353, "Left Bottom", a::set_layout, layout, 2, "2")}),
             submenu("Group Display",
                     {radio(12363, "Off", a::set_group_display, group, 0, "0"),
                      radio(12365, "Vertical", a::set_group_display, group, 1, "1"),
                      radio(12364, "Horizontal", a::set_group_display, group, 2, "2")}),
             check(12358, "&Status Bar", a::toggle_status_bar),
             check(12359, "S&ky Bar", a::toggle_sky_bar),
             check(12360, "HP Bar", a::toggle_hp_bar),
             check(12362, "Enemy HP Bar", a::toggle_enemy_hp_bar),
             check(12361, "E&xp Bar", a::toggle_exp_display),
             check(12368, "Show &Color Flash Events", a::toggle_color_flash),
             separator(),
             check(12366, "Tabbed &Channel Window", a::toggle_channel_window),
             check(12367, "D&uplicate Channel Sends in Main Window", a::toggle_channel_dupe),
             separator(),
             check(12354, "&Popup Buttons", a::toggle_popup_buttons),
             check(12357, "&Function Key Buttons", a::toggle_fkey_buttons),
             check(12356, "&Direction Buttons", a::toggle_direction_buttons),
             check(12355, "&Hint Buttons", a::toggle_hint_buttons),
             separator(),
             check(12369, "Select &Last Command", a::toggle_command_pushthrough),
             check(12371, "&Enable Local Echo", a::toggle_local_echo),
             check(12370, "Command Separator", a::toggle_command_separator),
             check(12372, "Move Using &Number Pad", a::toggle_keypad_walking),
             separator(),
             check(12373, "Main Scrollbar", a::toggle_mw_scrollbar),
             check(12374, "Locking Scrollback", a::toggle_locking_scrollback),
             check(12375, "Enable URL Linking", a::toggle_url_linking),
             separator(),
             separator(),
             normal(12378, "Use Default Preferences", a::use_default_prefs),
         }});
    // Style values 0 to 4 and font colour values 0 to 3 match their choices' ranges; the font
    // colour items are listed out of value order, which only changes what the submenu shows first.
    const radio_setting style = radio_setting::background_style, fonts = radio_setting::font_colors;
    bar.push_back(
        {"&Themes",
         {
             submenu("Button Colors", colour_items(true)),
             submenu("Background Colors", colour_items(false)),
             submenu("Background Styles",
                     {radio(12397, "None", a::set_background_style, style, 0, "0"),
                      radio(12398, "Solid", a::set_background_style, style, 1, "1"),
                      radio(12399, "Maze1", a::set_background_style, style, 2, "2"),
                      radio(12400, "Maze2", a::set_background_style, style, 3, "3"),
                      radio(12401, "Bubbles", a::set_background_style, style, 4, "4")}),
             normal(12402, "Default Color/Background", a::default_theme),
             separator(),
             submenu("Font Colors",
                     {radio(12403, "Default", a::set_font_colors, fonts, 0, "0"),
                      radio(12404, "ZMud Font Colors", a::set_font_colors, fonts, 2, "2"),
                      radio(12405, "GMud Font Colors", a::set_font_colors, fonts, 3, "3"),
                      radio(12406, "Bright Font Colors", a::set_font_colors, fonts, 1, "1")}),
             normal(12407, "Bigger Font", a::zoom_in),
             normal(12408, "Smaller Font", a::zoom_out),
             check(12376, "Compact Font", a::toggle_compact_font),
             separator(),
             normal(12409, "Change &Font", a::change_font),
             normal(12410, "Change &Button Font", a::change_button_font),
         }});
    // The link takes place 100 and the separator 200, so items registered at 300 follow the
    // separator.
    bar.push_back({"&Maps",
                   {
                       normal(12425, "&Online Maps", a::open_web_page, "maps"),
                       separator(),
                   }});
    // "&Maps" here is the same item (12425) as "&Online Maps" above.
    bar.push_back({"Online &Info",
                   {
                       normal(12421, "Varnholm &Web Site", a::open_web_page, "site"),
                       normal(12422, "Player &Forums", a::open_web_page, "forum"),
                       normal(12424, "&Help Search", a::open_web_page, "help"),
                       separator(),
                       normal(12425, "&Maps", a::open_web_page, "maps"),
                       normal(12428, "&Quests", a::open_web_page, "quests"),
                       normal(12427, "S&pells and Skills", a::open_web_page, "spells"),
                       normal(12426, "&Shops and Stores", a::open_web_page, "shops"),
                       separator(),
                       normal(12430, "Game &Rules", a::open_web_page, "rules"),
                       normal(12431, "All &Commands", a::open_web_page, "commands"),
                       normal(12432, "S&ocials", a::open_web_page, "socials"),
                       normal(12433, "F.A.&Q.", a::open_web_page, "faq"),
                       separator(),
                       normal(12434, "Recent &Changes", a::open_web_page, "changes"),
                   }});
    // Keys, Basic and More take 100 to 300 and the separators 400 and 500, so an item at 450 sits
    // between the separators and About stays last at 600.
    bar.push_back({"&Help",
                   {
                       normal(12418, "&Keyboard Shortcuts", a::help_keys),
                       normal(12419, "&Basic Commands", a::help_basic),
                       normal(12420, "&More Commands", a::help_more),
                       separator(),
                       separator(),
                       normal(12435, "&About", a::version),
                   }});
    return bar;
}

// Fills key_text of each item whose action has a key in ui, descending into submenu items; items
// whose action has no binding keep whatever key_text they already had.
void show_keys(std::vector<menu_item> &items, const feature_registry &ui) {
    for (menu_item &m : items) {
        if (const key_binding *k = ui.key_of(m.action))
            m.key_text = key_binding_text(*k);
        show_keys(m.items, ui);
    }
}

// Depth-first, so a submenu's items appear where the submenu stood; the submenu entry itself is
// never listed. The pointers point into the bar's vectors and stay valid only while that bar is
// unchanged.
void collect(const std::vector<menu_item> &items, std::vector<const menu_item *> &out) {
    for (const menu_item &m : items) {
        if (m.kind == menu_kind::submenu)
            collect(m.items, out);
        else if (m.id)
            out.push_back(&m);
    }
}

// A value written as decimal digits, or false. Menus pass their own values;
// anything else may come from a typed command.
bool parse_value(const char *arg, int &value) {
    // An item built without an argument passes null here.
    if (!arg)
        return false;
    char *end = nullptr;
    // strtol also accepts leading spaces and a sign, so " -3" parses to -3 and is left for the
    // callers' ranges to reject.
    long v = std::strtol(arg, &end, 10);
    // "12abc" fails on *end, "" fails on end == arg, and values beyond int fail the range check
    // where long is wider than int.
    if (end == arg || *end || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

// Places restart at 100 for each menu, and separators take places as well, so a feature's place
// can fall between any two neighbours.
void register_shell_menus(feature_registry &ui) {
    for (const menu_def &menu : build_menu_bar()) {
        int place = 0;
        for (const menu_item &m : menu.items)
            ui.add_menu_item(menu.title, place += 100, m);
    }
}

// Menus in titles that receive no entries are dropped, so "&Popups" appears only when something
// registers into it. Feature-only menus follow in the order their first entry appears in
// ui.menu_entries().
std::vector<menu_def> menu_bar_layout(const feature_registry &ui) {
    std::vector<std::string> titles = {"&File",   "&Preferences", "&Themes",
                                       "&Popups", "&Maps",        "Online &Info"};
    for (const menu_entry &e : ui.menu_entries())
        if (e.menu != "&Help" && std::find(titles.begin(), titles.end(), e.menu) == titles.end())
            titles.push_back(e.menu);
    titles.push_back("&Help");

    std::vector<menu_def> bar;
    for (const std::string &title : titles) {
        std::vector<const menu_entry *> entries;
        for (const menu_entry &e : ui.menu_entries())
            if (e.menu == title)
                entries.push_back(&e);
        if (entries.empty())
            continue;
        // stable_sort keeps registration order among entries that share a place.
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const menu_entry *x, const menu_entry *y) { return x->place < y->place; });
        // The title comes from the registry's own string rather than from the local titles vector,
        // which is destroyed on return.
        menu_def menu{entries.front()->menu.c_str(), {}};
        for (const menu_entry *e : entries)
            menu.items.push_back(e->item);
        // Keys are looked up on each layout, so the texts follow the bindings ui holds at that
        // moment.
        show_keys(menu.items, ui);
        bar.push_back(std::move(menu));
    }
    return bar;
}

std::vector<const menu_item *> all_menu_items(const std::vector<menu_def> &bar) {
    std::vector<const menu_item *> out;
    for (const menu_def &menu : bar)
        collect(menu.items, out);
    return out;
}

// Reads the config value behind a radio group; none, or any value outside the enum, gives -1,
// which no radio value here uses.
int radio_setting_value(radio_setting setting) {
    switch (setting) {
    case radio_setting::layout:
        return VyConfig::GetLayout();
    case radio_setting::group_status:
        return VyConfig::GetGroupStatus();
    case radio_setting::button_theme:
        return VyConfig::GetButtonTheme();
    case radio_setting::background_color:
        return VyConfig::GetBackgroundColor();
    case radio_setting::background_style:
        return VyConfig::GetBackgroundStyle();
    case radio_setting::font_colors:
        return VyConfig::GetFontColors();
    case radio_setting::none:
        break;
    }
    return -1;
}

// Normal, separator and submenu items fall to the default and get -1; a radio item is marked only
// on an exact match with its value.
int menu_item_mark(const menu_item &item, const action_table &actions) {
    switch (item.kind) {
    case menu_kind::check:
        return actions.checked(item.action);
    case menu_kind::radio:
        return radio_setting_value(item.radio) == item.value ? 1 : 0;
    default:
        return -1;
    }
}

// An inclusive range of five ids.
bool menu_item_needs_map(int id) {
    return id >= 12413 && id <= 12417;
}

void register_setting_actions(action_table &actions) {
    struct setting_switch {
        action_id id;
        int (*get)();
        void (*set)(int);
    };
    // Static, so the table is built once on the first call; each row registers its getter and
    // setter pair for one action.
    static const setting_switch switches[] = {
        {a::toggle_color_flash, &VyConfig::GetColorFlash, &VyConfig::SetColorFlash},
        {a::toggle_command_pushthrough, &VyConfig::GetCommandPushthrough,
         &VyConfig::SetCommandPushthrough},
        {a::toggle_local_echo, &VyConfig::GetLocalEcho, &VyConfig::SetLocalEcho},
        {a::toggle_command_separator, &VyConfig::GetCommandSeparator,
         &VyConfig::SetCommandSeparator},
        {a::toggle_keypad_walking, &VyConfig::GetKeypadWalking, &VyConfig::SetKeypadWalking},
        {a::toggle_locking_scrollback, &VyConfig::GetLockingScrollback,
         &VyConfig::SetLockingScrollback},
        {a::toggle_url_linking, &VyConfig::GetUrlHotlinking, &VyConfig::SetUrlHotlinking},
        {a::toggle_compact_font, &VyConfig::GetCompactMode, &VyConfig::SetCompactMode},
    };
    for (const setting_switch &s : switches)
        actions.set_switch(s.id, s.get, s.set);

    struct setting_choice {
        action_id id;
        void (*set)(int);
        int low, high; // the values the setting may take
    };
    // The colour codes are checked by the themes, which fall back for codes
    // they do not know; the others are small ranges.
    static const setting_choice choices[] = {
        {a::set_layout, &VyConfig::SetLayout, 0, 2},
        {a::set_group_display, &VyConfig::SetGroupStatus, 0, 2},
        {a::set_button_theme, &VyConfig::SetButtonTheme, 0, 90},
        {a::set_background_color, &VyConfig::SetBackgroundColor, 0, 90},
        {a::set_background_style, &VyConfig::SetBackgroundStyle, 0, 4},
        {a::set_font_colors, &VyConfig::SetFontColors, 0, 3},
    };
    // Each runner copies its row. An argument that does not parse, or that falls outside
    // low..high, is dropped without writing anything: set_layout with "3" does nothing, while
    // set_button_theme with "90" writes 90.
    for (const setting_choice &c : choices)
        actions.set(c.id, action_table::runner([c](const char *arg) {
                        int v;
                        if (parse_value(arg, v) && v >= c.low && v <= c.high)
                            c.set(v);
                    }));
    // Writes the three theme settings one at a time, through the same setters that the menu
    // choices use.
    actions.set(a::default_theme, [] {
        VyConfig::SetButtonTheme(1);
        VyConfig::SetBackgroundColor(2);
        VyConfig::SetBackgroundStyle(3);
    });
    actions.set(a::use_default_prefs, [] { VyConfig::UseDefaultPrefs(); });
}

// ---- web pages

const std::vector<web_page> &web_pages() {
    // Built on first use and kept for the program's life, so pointers returned by find_web_page
    // stay valid; names must be unique, because lookup returns the first match.
    static const std::vector<web_page> pages = {
        {"site", "/?vy", false, "Opening the main Varnholm web page in your browser..."},
        {"forum", "/forum", false, "Opening the Varnholm Player Forums in your browser..."},
        {"help", "/help", true, "Opening the help page search engine in your browser..."},
        {"maps", "/maps?vy", false, "Opening the Varnholm Maps page in your web browser..."},
        {"quests", "/quests?vy", false, "Opening the Varnholm Quest Guides in your web browser..."},
        {"spells", "/spells", true,
         "Opening the Varnholm Spells and Skills page in your web browser..."},
        {"shops", "/shops", true,
         "Opening the Varnholm Stores and Shops page in your web browser..."},
        {"rules", "/rules", true, "Opening the Varnholm Rules in your web browser..."},
        {"commands", "/commands", true, "Opening the Varnholm Command list in your web browser..."},
        {"socials", "/socials", true, "Opening the Varnholm Social list in your web browser..."},
        {"faq", "/faq", true, "Opening the Varnholm FAQ in your web browser..."},
        {"changes", "/changes", true, "Opening the Varnholm Changelog in your web browser..."},
    };
    return pages;
}

// Linear search by exact name; null or an unlisted name gives nullptr.
const web_page *find_web_page(const char *name) {
    if (!name)
        return nullptr;
    for (const web_page &p : web_pages())
        if (!std::strcmp(p.name, name))
            return &p;
    return nullptr;
}

std::string web_page_url(const web_page &page, const host_setting &web, const host_setting &help) {
    const host_setting &h = page.help_server ? help : web;
    std::string url = "http://" + h.host;
    const int port = h.port ? h.port : (page.help_server ? 8080 : 0);
    if (port)
        url += ":" + std::to_string(port);
    url += page.path;
    // The limit applies to the finished address, path included; exactly 1023 characters still
    // passes.
    if (url.size() > 1023)
        return {};
    return url;
}

// ---- font sizes

int zoomed_font_size(int size, int step) {
    // Worked cases: 150 with +1 gives 151 and is refused; 3 with -1 gives 2 and is refused, so
    // stepping down stops at 3; a step of 0 returns size unchanged.
    const int next = size + step;
    if (step > 0 && next > kMaxFontSize)
        return 0;
    if (step < 0 && next <= kMinFontSize)
        return 0;
    return next;
}

// Unlike zoomed_font_size, this allows 2 itself: 1 becomes 2, and 200 becomes 150.
int clamped_font_size(int size) {
    return std::clamp(size, kMinFontSize, kMaxFontSize);
}
