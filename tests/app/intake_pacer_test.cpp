// The pacing of the main loop against a clock the test moves: reads stop at
// their budget, a flood refreshes the main display at a steady pace, and the
// main tick rests only when nothing needs it.
#include "app/intake_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_type = intake_pacer::clock;

struct fake_clock {
    // Far from the clock's epoch, like a machine that has been up a while.
    clock_type::time_point t = clock_type::time_point(10s);
    intake_pacer::now_fn fn() {
        return [this] { return t; };
    }
};

TEST(IntakePacer, ReadStopsAtItsBudget) {
    struct {
        clock_type::duration elapsed;
        bool spent;
    } cases[] = {{0ms, false}, {3999us, false}, {4ms, true}, {25ms, true}};
    for (const auto &c : cases) {
        fake_clock clk;
        intake_pacer p(clk.fn());
        p.start_read();
        clk.t += c.elapsed;
        EXPECT_EQ(p.read_budget_spent(), c.spent)
            << std::chrono::duration_cast<std::chrono::microseconds>(c.elapsed).count() << " us";
    }

    // Each read has a budget of its own.
    fake_clock clk;
    intake_pacer p(clk.fn());
    p.start_read();
    clk.t += 10ms;
    ASSERT_TRUE(p.read_budget_spent());
    p.start_read();
    EXPECT_FALSE(p.read_budget_spent());

    // Where the read stopped tells whether a flood is on.
    p.read_ended(false);
    EXPECT_TRUE(p.flooding());
    p.read_ended(true);
    EXPECT_FALSE(p.flooding());
}

// A flood as the main window sees it: batches of text every 7 ms, reads
// ending at their budget, and a tick every 20 ms in between. The display is
// refreshed as soon as 50 ms have passed, never sooner; when the server
// pauses the last text is shown at once.
TEST(IntakePacer, FloodRefreshesTheDisplayAtASteadyPace) {
    fake_clock clk;
    intake_pacer p(clk.fn());
    const clock_type::time_point begin = clk.t;
    std::vector<clock_type::time_point> refreshes;
    p.start_read();
    for (clock_type::duration at = 0ms; at < 1s; at += 1ms) {
        clk.t = begin + at;
        if (at % 7ms == 0ms) {
            p.display_changed();
            if (p.refresh_display_now(true))
                refreshes.push_back(clk.t);
            if (p.read_budget_spent()) {
                p.read_ended(false);
                p.start_read();
            }
        }
        if (at % 20ms == 0ms && p.refresh_display_now(p.flooding()))
            refreshes.push_back(clk.t);
    }
    ASSERT_GE(refreshes.size(), 2u);
    EXPECT_EQ(refreshes.front(), begin) << "the first text of a flood is shown at once";
    for (size_t i = 1; i < refreshes.size(); i++) {
        const auto gap = refreshes[i] - refreshes[i - 1];
        EXPECT_GE(gap, 50ms) << "refresh " << i;
        EXPECT_LT(gap, 57ms) << "refresh " << i;
    }
    EXPECT_TRUE(p.display_refresh_due());

    // The server pauses: the read drains the socket 1 ms after a refresh.
    ASSERT_FALSE(p.refresh_display_now(true));
    p.read_ended(true);
    EXPECT_TRUE(p.refresh_display_now(p.flooding()));
    EXPECT_FALSE(p.display_refresh_due());
    // Nothing new, nothing to refresh, flood or not.
    clk.t += 1s;
    EXPECT_FALSE(p.refresh_display_now(false));
    EXPECT_FALSE(p.refresh_display_now(true));
}

TEST(IntakePacer, TickRestsUnlessSomethingNeedsIt) {
    intake_pacer quiet;
    EXPECT_FALSE(quiet.tick_needed({}));

    struct {
        const char *name;
        bool tick_causes::*cause;
    } causes[] = {
        {"connecting", &tick_causes::connecting},
        {"focus return", &tick_causes::focus_return},
        {"exit countdown", &tick_causes::exiting},
        {"reconnect", &tick_causes::reconnect},
        {"delayed output", &tick_causes::delayed_output},
        {"delayed link", &tick_causes::delayed_url},
        {"trigger line", &tick_causes::trigger_pending},
        {"animation", &tick_causes::animations},
        {"subsystem", &tick_causes::subsystem},
    };
    for (const auto &c : causes) {
        tick_causes in;
        in.*c.cause = true;
        EXPECT_TRUE(quiet.tick_needed(in)) << c.name;
    }

    // The status report waits for the login.
    tick_causes report;
    report.status_report = true;
    EXPECT_FALSE(quiet.tick_needed(report));
    report.logged_in = true;
    EXPECT_TRUE(quiet.tick_needed(report));
    report.status_report = false;
    EXPECT_FALSE(quiet.tick_needed(report)) << "being logged in alone needs no tick";

    // Text that arrived outside a tick asks for one; the tick meets it.
    intake_pacer p;
    p.request_tick();
    EXPECT_TRUE(p.tick_needed({}));
    p.tick_started();
    EXPECT_FALSE(p.tick_needed({}));

    // Text not yet shown keeps the tick coming until it is refreshed, also
    // while a flood paces the refreshes.
    fake_clock clk;
    intake_pacer shown(clk.fn());
    shown.display_changed();
    ASSERT_TRUE(shown.refresh_display_now(true));
    shown.display_changed();
    EXPECT_FALSE(shown.refresh_display_now(true));
    EXPECT_TRUE(shown.tick_needed({}));
    clk.t += 50ms;
    EXPECT_TRUE(shown.refresh_display_now(true));
    EXPECT_FALSE(shown.tick_needed({}));
}

} // namespace
