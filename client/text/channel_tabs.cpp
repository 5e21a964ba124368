/*
 * Keeps the tabs in one list sorted by strcmp of their truncated names, and tracks the current tab
 * of each of two pages plus the divert and "(all)" targets as pointers into that list.
 * find_or_create inserts in sorted order and reports new tabs through on_create. deliver hands
 * back the tabs that receive diverted text and gives unread marks to those not current. Page
 * changes end in update_active, which picks a current tab on the shown page and resets every
 * active flag. The two layout functions are pure arithmetic, with each size kept at least 1.
 */
#include "text/channel_tabs.h"

#include <algorithm>
#include <cstring>

namespace {

// strnlen stops at max_name (39) bytes, so two names that differ only after their 39th character
// share one tab.
std::string key_of(const char *name) {
    return std::string(name, strnlen(name, channel_tabs::max_name));
}

} // namespace

channel_tab *channel_tabs::find(const char *name) const {
    if (!name)
        return nullptr;
    const std::string key = key_of(name);
    for (const auto &t : list)
        if (t->name == key)
            return t.get();
    return nullptr;
}

channel_tab *channel_tabs::find_or_create(const char *name, bool is_all) {
    if (!name)
        return nullptr;
    if (channel_tab *t = find(name))
        return t;
    // The limit applies only to new names, since existing ones were returned just above.
    if (list.size() >= max_tabs)
        return nullptr;
    auto t = std::make_unique<channel_tab>();
    t->name = key_of(name);
    t->label.assign(name, strnlen(name, max_label));
    t->is_all = is_all;
    // A new tab goes on the page shown now.
    t->page = page;
    channel_tab *made = t.get();
    // Before the first name that is greater or equal: byte order, so "(all)"
    // comes before every letter.
    auto at = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<channel_tab> &o) {
        return std::strcmp(o->name.c_str(), made->name.c_str()) >= 0;
    });
    list.insert(at, std::move(t));
    // current is null for the first tab, or after clear or move_to_other_page emptied it; the new
    // tab then becomes current and active.
    if (!current) {
        current = made;
        made->active = 1;
    }
    if (on_create)
        on_create(*made);
    return made;
}

void channel_tabs::set_divert(const char *name) {
    if (!all_tab)
        all_tab = find_or_create(all_name, true);
    // A "chdiv" without a name shows its text in "(all)" alone.
    channel_tab *t = name && *name ? find_or_create(name, false) : nullptr;
    // If the limit refused the named tab, text falls back to "(all)" alone.
    divert = t ? t : all_tab;
}

channel_tabs::delivery channel_tabs::deliver() {
    delivery d;
    if (!divert || !all_tab)
        return d;
    d.tabs[d.count++] = divert;
    // Text diverted to "(all)" itself is shown there once, not twice.
    if (all_tab != divert)
        d.tabs[d.count++] = all_tab;
    for (int i = 0; i < d.count; i++)
        if (d.tabs[i] != current)
            d.tabs[i]->notify = 1;
    return d;
}

void channel_tabs::click(channel_tab *t) {
    if (!t)
        return;
    switch_tab(t->name.c_str());
    t->notify = 0;
}

bool channel_tabs::switch_tab(const char *name) {
    channel_tab *t = find(name);
    if (t)
        current = t;
    update_active();
    return t != nullptr;
}

void channel_tabs::flip_page() {
    // The swap keeps the page just left remembered in other_page_current; find_default fills
    // current if the page shown had none.
    page ^= 1;
    std::swap(current, other_page_current);
    find_default();
    update_active();
}

void channel_tabs::move_to_other_page(channel_tab *t) {
    if (!t)
        return;
    // Clearing both pointers lets update_active choose the first tab left on the shown page.
    t->page ^= 1;
    // The tab shown on the page it left cannot stay that page's current one.
    if (t == current)
        current = nullptr;
    if (t == other_page_current)
        other_page_current = nullptr;
    update_active();
}

channel_tab *channel_tabs::find_default() {
    if (current && current->page == page)
        return current;
    for (const auto &t : list)
        if (t->page == page) {
            current = t.get();
            return current;
        }
    return nullptr;
}

void channel_tabs::update_active() {
    if (!current || current->page != page)
        find_default();
    for (const auto &t : list)
        t->active = (t->page == page && t.get() == current) ? 1 : 0;
}

void channel_tabs::clear() {
    // The pointers are cleared before the tabs are destroyed, so none of them outlives its tab;
    // page is kept.
    current = other_page_current = divert = all_tab = nullptr;
    for (auto &t : list)
        if (on_destroy)
            on_destroy(*t);
    list.clear();
}

std::size_t channel_tabs::count_on_page(int p) const {
    return std::size_t(
        std::count_if(list.begin(), list.end(),
                      [p](const std::unique_ptr<channel_tab> &t) { return t->page == p; }));
}

channel_layout compute_channel_layout(int x0, int y0, int w, int h, int tw, int th, int n) {
    channel_layout l;
    w = std::max(w, 1);
    h = std::max(h, 1);
    th = std::max(th, 1);
    n = std::max(n, 1);
    l.tab_h = th + 4;
    const int avail = std::max(w - th - 5, 1);
    // For example w=300, th=10, tw=80, n=4: avail = 285, tab_w = min(90, 285/4-2=69) = 69,
    // tab_step = 71, tab_h = 14, paging_x = x0+287.
    l.tab_w = std::max(std::min(tw + th, avail / n - 2), 1);
    l.tab_step = l.tab_w + 2;
    l.paging_x = x0 + avail + 2;
    l.paging_y = 2;
    l.paging_side = th;
    l.display_x = x0;
    l.display_y = y0 + l.tab_h + 1;
    l.display_w = w;
    l.display_h = std::max(h - l.tab_h - 1, 1);
    return l;
}

channel_square channel_square_for(int w, int h, bool placed) {
    channel_square s;
    s.x = w - h + 2;
    s.y = 3;
    // For example w=100, h=20 placed: x = 82 and side = 17; unplaced gives side 14.
    s.side = std::max(placed ? h - 3 : h - 6, 1);
    return s;
}
