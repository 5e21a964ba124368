// The popup windows the server made, without windows: the button row and the
// menu-only list (each newest first), which window a Control-digit reaches,
// and the "&Popups" menu entries with their ids. B is what the shell keeps
// per window (its button); the registry owns it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "text/popup_definition.h"

template <class B> class popup_registry {
  public:
    // Every window is a top-level frame: a server that sends thousands of
    // "window_create" tags gets this many and no more. The newest still
    // wins: it takes the place of an old one (make_room).
    static constexpr std::size_t max_windows = 100;
    static constexpr int max_menu_entries = 16;
    static constexpr int first_menu_id = 12437;

    struct entry {
        std::string name; // the key (popup_key)
        bool menu_only = false;
        int menu_id = 0;             // 0: no menu entry
        unsigned long long made = 0; // counts up in the order of creation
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

    // False when a window of that name exists.
    bool can_add(const popup_definition &s) { return !find(s.name.c_str()); }
    bool full() const { return size() >= max_windows; }
    // Adds at the head of its list; while fewer than 16 windows have a menu
    // entry, the new one gets the first free id.
    entry &add(const popup_definition &s, std::unique_ptr<B> item) {
        auto e = std::make_unique<entry>();
        e->name = popup_key(s.name.c_str());
        e->menu_only = s.menuonly;
        e->made = ++made_count;
        e->item = std::move(item);
        for (int i = 0; i < max_menu_entries; i++)
            if (!menu_id_used[size_t(i)]) {
                menu_id_used[size_t(i)] = true;
                e->menu_id = first_menu_id + i;
                menu_entries++;
                break;
            }
        auto &list = s.menuonly ? menu_only : row;
        list.insert(list.begin(), std::move(e));
        return *list.front();
    }

    // The window a new one replaces once the registry is full: the oldest
    // for which on_screen(item) is false, else (every one open) the oldest.
    // Null when the registry is empty.
    template <class F> entry *oldest(F on_screen) {
        entry *closed = nullptr, *any = nullptr;
        each([&](entry &e) {
            if (!any || e.made < any->made)
                any = &e;
            if (!on_screen(*e.item) && (!closed || e.made < closed->made))
                closed = &e;
        });
        return closed ? closed : any;
    }

    // Takes e out of its list (and frees its menu id) and gives its item
    // back; null when e is not one of this registry's.
    std::unique_ptr<B> remove(const entry *e) {
        for (auto *list : {&row, &menu_only})
            for (auto it = list->begin(); it != list->end(); ++it)
                if (it->get() == e) {
                    std::unique_ptr<B> item = std::move((*it)->item);
                    if ((*it)->menu_id) {
                        menu_id_used[size_t((*it)->menu_id - first_menu_id)] = false;
                        menu_entries--;
                    }
                    list->erase(it);
                    return item;
                }
        return nullptr;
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
        menu_id_used.fill(false);
    }

    std::size_t size() const { return row.size() + menu_only.size(); }
    int menu_entry_count() const { return menu_entries; }

    std::vector<std::unique_ptr<entry>> row;
    std::vector<std::unique_ptr<entry>> menu_only;

  private:
    int menu_entries = 0;
    std::array<bool, max_menu_entries> menu_id_used{};
    unsigned long long made_count = 0;
};
