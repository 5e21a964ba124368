// What a feature attaches to the shell: its menu items, its Control keys and
// its lines of the keyboard help. Each subsystem fills the registry once at
// start-up (client_subsystem::register_ui); the menu bar, the line editor's
// shortcuts and the "//help" text are then made from it, so a feature brings
// its entries in its own files. No toolkit types.
#pragma once

#include "host/player_action.h"

#include <string>
#include <vector>

enum class menu_kind { normal, check, radio, separator, submenu };

// The setting a group of radio items chooses from.
enum class radio_setting {
    none,
    layout,
    group_status,
    button_theme,
    background_color,
    background_style,
    font_colors,
};

struct menu_item {
    int id = 0; // 0 for separators and submenus
    const char *label = "";
    menu_kind kind = menu_kind::normal;
    action_id action = action_id::none;
    const char *arg = nullptr; // the action's argument: a value, a page name
    radio_setting radio = radio_setting::none;
    int value = 0;                // a radio item's value of its setting
    std::vector<menu_item> items; // a submenu's items
    bool enabled = true;          // false: shown greyed out when built
    // The Control key bound to the action ("Ctrl+M"), shown at the item's
    // right; filled in when the menu bar is put together.
    std::string key_text;
};

menu_item menu_normal(int id, const char *label, action_id action, const char *arg = nullptr);
menu_item menu_check(int id, const char *label, action_id action);
// The action receives the value as text, so that "//" commands and keys can
// run the same action with any value.
menu_item menu_radio(int id, const char *label, action_id action, radio_setting setting, int value,
                     const char *arg);
menu_item menu_separator();
menu_item menu_submenu(const char *label, std::vector<menu_item> items);

// An item of the menu titled `menu` ("&Preferences", as shown). Items are
// shown by place, lowest first; among equal places in the order they were
// added. The places of the shell's own items are written next to them in
// app/menus.cpp.
struct menu_entry {
    std::string menu;
    int place = 0;
    menu_item item;
};

// Control with `key` (an input_key: a letter upper case, a digit or a
// punctuation key as typed without Shift) and Shift or not.
struct key_binding {
    int key = 0;
    bool shift = false;
    action_id action = action_id::none;
};

// One line of the keyboard help ("Control F         - find ..."), shown by
// place like the menu items; the shell's own lines are in app/help_texts.cpp.
struct help_line {
    int place = 0;
    std::string text;
};

class feature_registry {
  public:
    void add_menu_item(const std::string &menu, int place, menu_item item);
    void bind_key(int key, bool shift, action_id action);
    // The same action with and without Shift.
    void bind_key(int key, action_id action);
    void add_help_line(int place, std::string text);
    // A line of a feature's "//" commands, listed after the keys under the
    // feature's heading (the first heading given wins for its lines).
    void add_command_help(const std::string &heading, std::string text);

    const std::vector<menu_entry> &menu_entries() const { return menus_; }
    const std::vector<key_binding> &key_bindings() const { return keys_; }
    // In place order.
    std::vector<help_line> help_lines() const;
    struct command_help {
        std::string heading;
        std::vector<std::string> lines;
    };
    // By feature, in the order they were added.
    const std::vector<command_help> &command_help_lines() const { return commands_; }

    // The action of Control-key (with Shift when shift is set): the first
    // binding made, none when there is none. A key bound only without
    // Shift is still taken with Shift (see key_bound).
    action_id key_action(int key, bool shift) const;
    bool key_bound(int key) const;
    // The first binding of an action, or null: what its menu item shows.
    const key_binding *key_of(action_id action) const;

  private:
    std::vector<menu_entry> menus_;
    std::vector<key_binding> keys_;
    std::vector<help_line> help_;
    std::vector<command_help> commands_;
};

// How a menu shows a binding: "Ctrl+M", "Ctrl+Shift+1". Empty for keys
// without a printable character.
std::string key_binding_text(const key_binding &binding);
