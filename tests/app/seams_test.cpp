// The pane arithmetic and the action table.
#include "app/pane_layout.h"
#include "host/action_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Formats a rect as "x,y wxh", so a failing case shows the whole rect in one string, for example
// "600,0 200x580".
std::string str(const pane_rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

} // namespace

// In each case the input window takes the bottom strip first, then each wish cuts its side from
// what is left, in order, and the main display keeps the rest. Second case: 800x600 less 20 leaves
// 800x580; right 200 gives 600,0 200x580, top 50 gives 0,0 600x50, main 0,50 600x530.
TEST(PaneLayout, StripsAreTakenInOrderAndTheMainDisplayGetsTheRest) {
    const struct {
        int w, h, input;
        std::vector<pane_wish> wishes;
        const char *main, *input_rect;
        std::vector<const char *> panes;
    } cases[] = {
        {800, 600, 20, {}, "0,0 800x580", "0,580 800x20", {}},
        {800,
         600,
         20,
         {{pane_side::right, 200}, {pane_side::top, 50}},
         "0,50 600x530",
         "0,580 800x20",
         {"600,0 200x580", "0,0 600x50"}},
        {800,
         600,
         20,
         {{pane_side::none, 99}, {pane_side::bottom, 30}, {pane_side::left, 100}},
         "100,0 700x550",
         "0,580 800x20",
         {"0,0 0x0", "0,550 800x30", "0,0 100x550"}},
        // Too small: strips are cut, nothing goes negative.
        {100, 50, 80, {{pane_side::top, 10}}, "0,0 100x0", "0,0 100x50", {"0,0 0x0"}},
        {100,
         100,
         20,
         {{pane_side::left, 500}, {pane_side::right, 10}},
         "100,0 0x80",
         "0,80 100x20",
         {"0,0 100x80", "0,0 0x0"}},
        {-5, -5, 20, {{pane_side::top, -3}}, "0,0 0x0", "0,0 0x0", {"0,0 0x0"}},
    };
    for (const auto &c : cases) {
        pane_layout l = compute_pane_layout(c.w, c.h, c.input, c.wishes);
        EXPECT_EQ(str(l.main_display), c.main) << c.w << "x" << c.h;
        EXPECT_EQ(str(l.input_window), c.input_rect) << c.w << "x" << c.h;
        // Asserted, not expected, so the loop below never indexes past the panes that were
        // returned.
        ASSERT_EQ(l.panes.size(), c.panes.size());
        for (size_t i = 0; i < c.panes.size(); i++)
            EXPECT_EQ(str(l.panes[i]), c.panes[i]) << c.w << "x" << c.h << " pane " << i;
    }
}

TEST(ActionTable, RunsCheckedAndReplacedEntries) {
    action_table t;
    int on = 0;
    std::string arg;
    EXPECT_FALSE(t.run(action_id::zoom_in));
    // An entry with no check callable reports -1.
    EXPECT_EQ(t.checked(action_id::toggle_hp_bar), -1);
    // The second callable gives the checked state, read back by checked() after the toggle.
    t.set(
        action_id::toggle_hp_bar, [&] { on = !on; }, [&] { return on; });
    EXPECT_TRUE(t.run(action_id::toggle_hp_bar));
    EXPECT_EQ(t.checked(action_id::toggle_hp_bar), 1);
    // A runner takes the run argument; a run without one passes null, shown here as "(null)".
    t.set(action_id::echo, action_table::runner([&](const char *a) { arg = a ? a : "(null)"; }));
    t.run(action_id::echo, "hello there");
    EXPECT_EQ(arg, "hello there");
    t.run(action_id::echo);
    EXPECT_EQ(arg, "(null)");
    // The subsystem that owns an action replaces the stand-in.
    t.set(action_id::echo, [&] { arg = "owner"; });
    t.run(action_id::echo, "x");
    EXPECT_EQ(arg, "owner");
    // none and count bound the ids and run nothing.
    EXPECT_FALSE(t.run(action_id::none));
    EXPECT_FALSE(t.run(action_id::count));
    EXPECT_STREQ(action_name(action_id::toggle_popup_10), "toggle_popup_10");
    EXPECT_STREQ(action_name(popup_toggle_action(3)), "toggle_popup_3");
    // An id outside the table is named "none".
    EXPECT_STREQ(action_name(action_id(9999)), "none");
}
