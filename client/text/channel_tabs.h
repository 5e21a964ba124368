// The bookkeeping of the tabbed channel window, without windows: the tabs in
// name order, the page each is on, which one is current, which receive
// diverted text and which carry an unread mark. The window shell keeps a
// button and a display for each tab and follows what this decides.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct channel_tab {
    std::string name;  // the key: the first 39 characters of the channel name
    std::string label; // the name that created the tab, as shown on it
    bool is_all = false;
    int page = 0;         // 0 or 1
    int notify = 0;       // unread text arrived while another tab was current
    int active = 0;       // the tab shown on the current page
    void *view = nullptr; // the shell's widgets for this tab
};

// The picture a tab shows: 0 normal (active), 1 new text, 2 idle.
inline int channel_tab_image_state(const channel_tab &t) {
    return t.active ? 0 : (t.notify ? 1 : 2);
}

class channel_tabs {
  public:
    static constexpr std::size_t max_name = 39;
    static constexpr std::size_t max_label = 400;
    // A server that names a new channel in every line must not fill the
    // window with thousands of tabs: past this, text goes to "(all)" only.
    static constexpr std::size_t max_tabs = 64;
    static constexpr const char *all_name = "(all)";

    // Told before a tab is freed (clear), so that its widgets go with it.
    std::function<void(channel_tab &)> on_destroy;
    // Told after a tab was made, so that widgets are made for it.
    std::function<void(channel_tab &)> on_create;

    ~channel_tabs() { clear(); }

    channel_tab *find(const char *name) const;
    // Null for a null name, and for a new name once max_tabs exist.
    channel_tab *find_or_create(const char *name, bool is_all);

    // "chdiv": makes "(all)" first, then the named tab (or only "(all)" when
    // the name is empty or the limit is reached). "chudiv": no tab receives text any more.
    void set_divert(const char *name);
    void clear_divert() { divert = nullptr; }

    // Which displays a run of diverted text goes to: the divert tab and
    // "(all)" (once when they are the same tab); none before a "chdiv". A
    // receiving tab that is not current gets its unread mark.
    struct delivery {
        channel_tab *tabs[2] = {nullptr, nullptr};
        int count = 0;
    };
    delivery deliver();

    // A click on a tab: it becomes current and loses its unread mark.
    void click(channel_tab *t);
    // Makes the named tab current (if it exists); true if it did.
    bool switch_tab(const char *name);
    // The page switch: the current tabs of the two pages change places.
    void flip_page();
    // The small square of a tab: the tab moves to the other page.
    void move_to_other_page(channel_tab *t);
    // current if it is on the page shown, else the first tab on that page
    // (which becomes current); null when the page is empty.
    channel_tab *find_default();
    // Brings the active flags in line with current (the show step).
    void update_active();
    // Every tab goes; the page shown stays.
    void clear();

    std::size_t count_on_page(int p) const;
    const std::vector<std::unique_ptr<channel_tab>> &tabs() const { return list; }

    channel_tab *current = nullptr;
    channel_tab *other_page_current = nullptr;
    channel_tab *divert = nullptr;
    channel_tab *all_tab = nullptr;
    int page = 0;

  private:
    std::vector<std::unique_ptr<channel_tab>> list; // ascending by strcmp of name
};

// Where the tab row and the displays go in a channel window of W x H at
// (x0, y0); tw x th is the text size of "123456789012345678" in the large
// button font and n the number of tabs on the page shown. Every size is at
// least 1, however narrow the window or many the tabs.
struct channel_layout {
    int tab_w = 1, tab_h = 1; // every tab, and the placeholder
    int tab_step = 3;         // from one tab's left edge to the next
    int paging_x = 0, paging_y = 2, paging_side = 1;
    int display_x = 0, display_y = 0, display_w = 1, display_h = 1;
};
channel_layout compute_channel_layout(int x0, int y0, int w, int h, int tw, int th, int n);

// The square on a tab of w x h: its left edge, top and side.
struct channel_square {
    int x = 0, y = 3, side = 1;
};
channel_square channel_square_for(int w, int h, bool placed);
