// What a player sees of the menus, the Control shortcuts and the keyboard
// help, written out line by line and compared with the tables recorded in
// ui_tables_expected.txt before the features brought their own entries.
// The two changes since are stated below: menu items show their key, and
// the help lists the keys the find bar attaches. (The automation's menu items,
// Control-R, Tab and its commands' help went into the recorded tables when
// it arrived.) Run with
// VH_WRITE_UI_TABLES=<file> to write the tables as they are now.
#include <gtest/gtest.h>

#include "client_ui.h"
#include "input/input_keys.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char *kind_name(menu_kind k) {
    switch (k) {
    case menu_kind::normal:
        return "normal";
    case menu_kind::check:
        return "check";
    case menu_kind::radio:
        return "radio";
    case menu_kind::separator:
        return "separator";
    case menu_kind::submenu:
        return "submenu";
    }
    return "?";
}

void dump_items(const std::string &path, const std::vector<menu_item> &items,
                std::vector<std::string> &out) {
    for (const menu_item &m : items) {
        std::ostringstream line;
        line << "menu " << path << " | " << m.id << " | " << m.label
             << (m.key_text.empty() ? "" : "\t" + m.key_text) << " | " << kind_name(m.kind) << " | "
             << action_name(m.action) << " | " << (m.arg ? m.arg : "-") << " | "
             << (m.enabled ? "enabled" : "disabled");
        if (m.kind == menu_kind::radio)
            line << " | radio " << int(m.radio) << "=" << m.value;
        out.push_back(line.str());
        if (m.kind == menu_kind::submenu)
            dump_items(path + " > " + m.label, m.items, out);
    }
}

std::vector<std::string> menu_lines() {
    std::vector<std::string> out;
    for (const menu_def &menu : client_menu_bar())
        dump_items(menu.title, menu.items, out);
    return out;
}

// Every key the line editor could see with Control, and its action with
// and without Shift.
std::vector<std::string> shortcut_lines() {
    std::vector<int> keys;
    for (int k = 32; k < 127; k++)
        keys.push_back(k);
    keys.push_back(key_kp_add);
    keys.push_back(key_kp_subtract);
    use_control_shortcuts(&client_ui());
    std::vector<std::string> out;
    for (int k : keys) {
        if (!control_shortcut_key(k))
            continue;
        out.push_back("key " + std::to_string(k) + " | " + action_name(control_shortcut(k, false)) +
                      " | " + action_name(control_shortcut(k, true)));
    }
    return out;
}

std::vector<std::string> help_lines(bool logged_in) {
    std::string all;
    for (const help_piece &p : keyboard_shortcuts_text(client_ui(), logged_in))
        all += p.text;
    std::vector<std::string> out;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);)
        out.push_back(std::string(logged_in ? "playing " : "help ") + line);
    return out;
}

std::vector<std::string> ui_tables() {
    std::vector<std::string> out = menu_lines();
    for (auto part : {shortcut_lines(), help_lines(false), help_lines(true)})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Items that show the Control key of their action now.
const std::pair<int, const char *> kKeysShownInMenus[] = {
    {12349, "Ctrl+F"},       {12360, "Ctrl+P"},       {12362, "Ctrl+Shift+4"},
    {12361, "Ctrl+Shift+5"}, {12354, "Ctrl+Shift+8"}, {12357, "Ctrl+Shift+7"},
    {12373, "Ctrl+Shift+9"}, {12423, "Ctrl+T"},       {12407, "Ctrl++"},
    {12408, "Ctrl+-"},       {12411, "Ctrl+M"},       {12416, "Ctrl+]"},
    {12417, "Ctrl+["},
};

void show_key(std::string &line) {
    for (const auto &[id, key] : kKeysShownInMenus) {
        const std::string at = " | " + std::to_string(id) + " | ";
        const size_t label = line.find(at);
        if (line.rfind("menu ", 0) != 0 || label == std::string::npos)
            continue;
        line.insert(line.find(" | ", label + at.size()), std::string("\t") + key);
    }
}

// The keys the find bar attaches, missing from the help before: after the
// scrolling keys, in both forms of the help.
const char *const kFindHelpAfter = "Control Q         - unfreeze screen scrolling";
const char *const kFindHelp[] = {
    "Control F         - find in the scrollback (again to close the find bar)",
    "Return/Shift-Ret. - in the find bar: the next older/newer match",
    "Escape            - in the find bar: close it",
};

std::vector<std::string> recorded_tables() {
    std::ifstream in(UI_TABLES_EXPECTED);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        show_key(line);
        out.push_back(line);
        for (const char *form : {"help ", "playing "})
            if (line == form + std::string(kFindHelpAfter))
                for (const char *added : kFindHelp)
                    out.push_back(form + std::string(added));
    }
    return out;
}

TEST(UiTables, MenusShortcutsAndHelpAreWhatTheyWere) {
    const std::vector<std::string> now = ui_tables();
    if (const char *path = std::getenv("VH_WRITE_UI_TABLES")) {
        std::ofstream out(path);
        for (const std::string &line : now)
            out << line << "\n";
    }
    const std::vector<std::string> expected = recorded_tables();
    ASSERT_FALSE(expected.empty()) << "no recorded tables at " << UI_TABLES_EXPECTED;
    for (size_t i = 0; i < std::max(now.size(), expected.size()); i++)
        ASSERT_EQ(i < now.size() ? now[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "line " << i + 1;
}

} // namespace
