// The channel window's bookkeeping: tab order, the "(all)" tab, unread marks,
// pages, the tab limit and the layout arithmetic with its clamps.
#include <gtest/gtest.h>

#include <string>

#include "text/channel_tabs.h"

namespace {

std::string order(const channel_tabs &c) {
    std::string s;
    for (const auto &t : c.tabs())
        s += (s.empty() ? "" : ",") + t->name;
    return s;
}

std::string marks(const channel_tabs &c) {
    std::string s;
    for (const auto &t : c.tabs())
        s += char('0' + channel_tab_image_state(*t));
    return s;
}

TEST(channel_tabs, first_divert_makes_all_and_the_channel_and_marks_unread) {
    channel_tabs c;
    c.set_divert("gossip");
    EXPECT_EQ(order(c), "(all),gossip");
    ASSERT_NE(c.current, nullptr);
    EXPECT_EQ(c.current->name, "(all)");
    EXPECT_TRUE(c.all_tab->is_all);
    EXPECT_EQ(c.divert->name, "gossip");

    channel_tabs::delivery d = c.deliver();
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(d.tabs[0]->name, "gossip");
    EXPECT_EQ(d.tabs[1]->name, "(all)");
    c.update_active();
    EXPECT_EQ(marks(c), "01"); // (all) shown, gossip red

    c.click(c.find("gossip"));
    EXPECT_EQ(marks(c), "20"); // gossip shown and normal, (all) grey
    c.clear_divert();
    EXPECT_EQ(c.deliver().count, 0);
}

TEST(channel_tabs, byte_order_and_names_told_apart_by_39_characters) {
    channel_tabs c;
    for (const char *n : {"b", "a", "C"})
        c.set_divert(n);
    EXPECT_EQ(order(c), "(all),C,a,b");

    const std::string long_a = std::string(39, 'x') + "AAA", long_b = std::string(39, 'x') + "BBB";
    c.set_divert(long_a.c_str());
    c.set_divert(long_b.c_str());
    EXPECT_EQ(c.tabs().size(), 5u);
    EXPECT_EQ(c.divert->label, long_a); // labelled by the name that made it
    EXPECT_EQ(c.find(nullptr), nullptr);
    EXPECT_EQ(c.find_or_create(nullptr, false), nullptr);
}

TEST(channel_tabs, text_before_any_chdiv_or_diverted_to_all_itself) {
    channel_tabs c;
    EXPECT_EQ(c.deliver().count, 0); // nothing before a "chdiv"
    c.set_divert("(all)");
    channel_tabs::delivery d = c.deliver();
    EXPECT_EQ(d.count, 1); // once, not twice
    EXPECT_EQ(c.tabs().size(), 1u);
    for (const char *nameless : {"", static_cast<const char *>(nullptr)}) {
        c.set_divert(nameless);
        EXPECT_EQ(c.divert, c.all_tab);
        EXPECT_EQ(c.tabs().size(), 1u);
    }
}

TEST(channel_tabs, clear_drops_diverted_text_until_the_next_chdiv) {
    channel_tabs c;
    int destroyed = 0;
    c.on_destroy = [&](channel_tab &) { destroyed++; };
    c.set_divert("chat");
    c.page = 1;
    c.clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(c.deliver().count, 0);
    EXPECT_EQ(c.page, 1); // the page shown stays
    c.set_divert("chat");
    EXPECT_EQ(c.deliver().count, 2);
    EXPECT_EQ(c.all_tab->page, 1); // made on the page shown
}

TEST(channel_tabs, moving_a_tab_and_flipping_pages) {
    channel_tabs c;
    c.set_divert("chat");
    c.set_divert("trade");
    channel_tab *trade = c.find("trade");
    c.move_to_other_page(trade);
    EXPECT_EQ(c.count_on_page(0), 2u);
    EXPECT_EQ(c.count_on_page(1), 1u);
    c.flip_page();
    EXPECT_EQ(c.page, 1);
    EXPECT_EQ(c.current, trade);
    EXPECT_EQ(trade->active, 1);
    // The only tab of page 1 goes back: the page is empty.
    c.move_to_other_page(trade);
    EXPECT_EQ(c.count_on_page(1), 0u);
    EXPECT_EQ(c.find_default(), nullptr);
    for (const auto &t : c.tabs())
        EXPECT_EQ(t->active, 0);
    c.flip_page();
    EXPECT_NE(c.find_default(), nullptr);
    EXPECT_EQ(c.find_default()->page, 0);
}

TEST(channel_tabs, a_flood_of_channel_names_stops_at_the_limit_and_goes_to_all) {
    channel_tabs c;
    for (int i = 0; i < 10000; i++)
        c.set_divert(("ch" + std::to_string(i)).c_str());
    EXPECT_EQ(c.tabs().size(), channel_tabs::max_tabs);
    EXPECT_EQ(c.divert, c.all_tab);
    EXPECT_EQ(c.deliver().count, 1);
    EXPECT_NE(c.find("ch1"), nullptr); // early channels keep their tabs
}

TEST(channel_tabs, layout_sizes_never_drop_below_one) {
    struct row {
        int w, h, tw, th, n;
        int tab_w, tab_h, paging_x, display_y, display_h;
    } rows[] = {
        // Wide: every tab gets the width of 18 characters plus th.
        {800, 200, 126, 14, 3, 140, 18, 783, 19, 181},
        // Six tabs on a narrow window: A / 6 - 2.
        {400, 100, 126, 14, 6, 61, 18, 383, 19, 81},
        // Many tabs or no room at all: still one pixel.
        {100, 10, 126, 14, 64, 1, 18, 83, 19, 1},
        {0, 0, 126, 14, 1, 1, 18, 3, 19, 1},
        {-50, -5, 0, 0, 0, 1, 5, 3, 6, 1},
    };
    for (const row &r : rows) {
        channel_layout l = compute_channel_layout(0, 0, r.w, r.h, r.tw, r.th, r.n);
        SCOPED_TRACE(r.w);
        EXPECT_EQ(l.tab_w, r.tab_w);
        EXPECT_EQ(l.tab_h, r.tab_h);
        EXPECT_EQ(l.paging_x, r.paging_x);
        EXPECT_EQ(l.display_y, r.display_y);
        EXPECT_EQ(l.display_h, r.display_h);
        EXPECT_GE(l.display_w, 1);
        EXPECT_GE(l.paging_side, 1);
    }
    EXPECT_EQ(channel_square_for(60, 18, false).side, 12);
    EXPECT_EQ(channel_square_for(60, 18, true).side, 15);
    EXPECT_EQ(channel_square_for(60, 18, true).x, 44);
    EXPECT_EQ(channel_square_for(1, 1, true).side, 1);
}

} // namespace
