// The popup windows the server made, without windows: the button row and the
// menu-only list (each newest first), which window a Control-digit reaches,
// and the "&Popups" menu entries with their ids. B is what the shell keeps
// per window (its button); the registry owns it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "text/popup_definition.h"

template <class B> class popup_registry {
  public:
    // Every window is a top-level frame: a server that sends thousands of
    // "window_create" tags gets this many and no more.
    static constexpr std::size_t max_windows = 100;
    static constexpr int max_menu_entries = 16;
    static constexpr int first_menu_id = 12437;

    struct entry {
        std::string name; // the key (popup_key)
        bool menu_only = false;
        int menu_id = 0; // 0: no menu entry
        std::unique_ptr<B> item;
    };

    // The entry of that name (its first 99 characters), or null.
    entry *find(const char *name) {
        const std::string key = popup_key(name);
        for (auto *list : {&row, &menu_only})
            for (auto &e : *list)
                if (e->name == key)
                    return e.get();
        return nullptr;
    }

    // False when a window of that name exists or the limit is reached.
    bool can_add(const popup_definition &s) {
        return size() < max_windows && !find(s.name.c_str());
    }
    // Adds at the head of its list; the first 16 get a menu id.
    entry &add(const popup_definition &s, std::unique_ptr<B> item) {
        auto e = std::make_unique<entry>();
        e->name = popup_key(s.name.c_str());
        e->menu_only = s.menuonly;
        e->item = std::move(item);
        if (menu_entries < max_menu_entries)
            e->menu_id = first_menu_id + menu_entries++;
        auto &list = s.menuonly ? menu_only : row;
        list.insert(list.begin(), std::move(e));
        return *list.front();
    }

    // Control-1 is the newest of the row; past the row the count goes on in
    // the menu-only list. Null for n <= 0 or past the end.
    entry *nth(int n) {
        if (n <= 0)
            return nullptr;
        std::size_t i = std::size_t(n - 1);
        if (i < row.size())
            return row[i].get();
        i -= row.size();
        return i < menu_only.size() ? menu_only[i].get() : nullptr;
    }

    entry *by_menu_id(int id) {
        for (auto *list : {&row, &menu_only})
            for (auto &e : *list)
                if (e->menu_id && e->menu_id == id)
                    return e.get();
        return nullptr;
    }

    // Row first, then menu-only, each newest first.
    template <class F> void each(F f) {
        for (auto *list : {&row, &menu_only})
            for (auto &e : *list)
                f(*e);
    }

    // Everything goes; the items are destroyed newest first.
    void clear() {
        row.clear();
        menu_only.clear();
        menu_entries = 0;
    }

    std::size_t size() const { return row.size() + menu_only.size(); }
    int menu_entry_count() const { return menu_entries; }

    std::vector<std::unique_ptr<entry>> row;
    std::vector<std::unique_ptr<entry>> menu_only;

  private:
    int menu_entries = 0;
};
