/*
 * Collects menu items, Control-key bindings, keyboard help lines and command help into vectors in
 * the order they arrive. The menu_* builders only fill menu_item fields. The key lookups scan the
 * bindings front to back, so for any key or action the earliest binding wins over later ones.
 */
#include "host/feature_registry.h"

#include <algorithm>

menu_item menu_normal(int id, const char *label, action_id action, const char *arg) {
    menu_item m;
    m.id = id;
    m.label = label;
    m.action = action;
    m.arg = arg;
    return m;
}

menu_item menu_check(int id, const char *label, action_id action) {
    menu_item m = menu_normal(id, label, action);
    m.kind = menu_kind::check;
    return m;
}

menu_item menu_radio(int id, const char *label, action_id action, radio_setting setting, int value,
                     const char *arg) {
    menu_item m = menu_normal(id, label, action, arg);
    m.kind = menu_kind::radio;
    m.radio = setting;
    m.value = value;
    return m;
}

menu_item menu_separator() {
    menu_item m;
    m.kind = menu_kind::separator;
    return m;
}

menu_item menu_submenu(const char *label, std::vector<menu_item> items) {
    menu_item m;
    m.kind = menu_kind::submenu;
    m.label = label;
    m.items = std::move(items);
    return m;
}

void feature_registry::add_menu_item(const std::string &menu, int place, menu_item item) {
    menus_.push_back({menu, place, std::move(item)});
}

void feature_registry::bind_key(int key, bool shift, action_id action) {
    keys_.push_back({key, shift, action});
}

// Two bindings are pushed, unshifted first, so key_action finds the action with either Shift
// state.
void feature_registry::bind_key(int key, action_id action) {
    bind_key(key, false, action);
    bind_key(key, true, action);
}

void feature_registry::add_help_line(int place, std::string text) {
    help_.push_back({place, std::move(text)});
}

std::vector<help_line> feature_registry::help_lines() const {
    // Works on a copy: stable_sort keeps lines of equal place in the order they were added, and
    // the stored order stays as added.
    std::vector<help_line> out = help_;
    std::stable_sort(out.begin(), out.end(),
                     [](const help_line &a, const help_line &b) { return a.place < b.place; });
    return out;
}

action_id feature_registry::key_action(int key, bool shift) const {
    for (const key_binding &k : keys_)
        if (k.key == key && k.shift == shift)
            return k.action;
    return action_id::none;
}

// Ignores Shift: true when any binding for key exists, shifted or not.
bool feature_registry::key_bound(int key) const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [key](const key_binding &k) { return k.key == key; });
}

const key_binding *feature_registry::key_of(action_id action) const {
    for (const key_binding &k : keys_)
        if (k.action == action && action != action_id::none)
            return &k;
    return nullptr;
}

std::string key_binding_text(const key_binding &binding) {
    // Only printable ASCII from '!' to '~' gets text; a space, control codes and keys from 127 up
    // give an empty string, so such a binding shows no key beside its menu item.
    if (binding.key <= ' ' || binding.key >= 127)
        return {};
    // Example: {'1', shift true} gives "Ctrl+Shift+1", {'M', shift false} gives "Ctrl+M".
    return std::string(binding.shift ? "Ctrl+Shift+" : "Ctrl+") + char(binding.key);
}

void feature_registry::add_command_help(const std::string &heading, std::string text) {
    // A heading seen before gets the line appended under its first entry; a new heading goes to
    // the end, which keeps features in the order they first added lines.
    for (command_help &c : commands_)
        if (c.heading == heading) {
            c.lines.push_back(std::move(text));
            return;
        }
    commands_.push_back({heading, {std::move(text)}});
}
