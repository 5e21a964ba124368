// The parts of the window layer that need no display: the progress bar's
// picture and the layout rectangle.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/orvo_transparent_window.h"
#include "gfx/progress_bar_paint.h"
#include "raster_text.h"

namespace {

// The expected widths are the percentage of the width, truncated and clamped to 0..width: 37.9% of
// 100 gives 37, and 50% of 7 (3.5) gives 3. A NaN gives 0, infinity and 1e300 give the full width,
// and a width of 0 or less always gives 0.
TEST(progress_bar, fill_width_is_truncated_and_clamped) {
    struct {
        int width;
        double percent;
        int filled;
    } cases[] = {{100, 37.9, 37},
                 {100, 100.0, 100},
                 {100, 250.0, 100},
                 {100, -3.0, 0},
                 {100, 0.0, 0},
                 {7, 50.0, 3},
                 {0, 50.0, 0},
                 {-4, 50.0, 0},
                 {100, std::numeric_limits<double>::quiet_NaN(), 0},
                 {100, std::numeric_limits<double>::infinity(), 100},
                 {100, 1e300, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(progress_fill_width(c.width, c.percent), c.filled) << c.width << " " << c.percent;
}

// The bar is 5 wide inside a 6-wide bitmap. At 40% its first 2 columns are green and the other 3
// black, and column 5 lies outside the bar, so it keeps the red it was cleared to.
TEST(progress_bar, paints_green_then_black) {
    orvo_bitmap b(6, 2);
    b.Clear(orvo_RED);
    paint_progress_bar(b, 5, 2, 40.0);
    const palette p = {{'.', orvo_BLACK}, {'G', orvo_color(0, 204, 0)}, {'R', orvo_RED}};
    EXPECT_EQ(to_text(b, p), "GG...R\nGG...R\n");
}

// Each hook appends one number to the log: a resize appends width*1000+height, and a show appends
// 100+s. The order of the log then shows when each notification fired.
struct recording_rectangle : orvo_transparent_window {
    explicit recording_rectangle(std::vector<int> &log)
        : orvo_transparent_window(nullptr), log(log) {}
    void show_handler(int s) override { log.push_back(100 + s); }
    void resize() override { log.push_back(width * 1000 + height); }
    void change_theme() override {}
    std::vector<int> &log;
};

// The log {50007, 100} shows SetSize stores 50x7 before calling resize (50*1000+7), then Show(0)
// stores shown=0 before calling show_handler (100+0).
TEST(transparent_window, stores_then_notifies) {
    std::vector<int> log;
    recording_rectangle r(log);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.shown, 1);
    r.SetSize(3, 4, 50, 7);
    r.Show(0);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 4);
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(log, (std::vector<int>{50007, 100}));
}

} // namespace
