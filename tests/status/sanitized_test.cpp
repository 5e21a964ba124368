// Extreme values through the bar arithmetic, the tag parsers and the
// background patterns, built with AddressSanitizer and UBSan: an overflow
// in the bar lengths, the tick loop or the pattern seeds fails the test.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "gfx/backgrounds.h"
#include "gfx/orvo_theme.h"
#include "status/status_paint.h"
#include "status/vital_stats.h"

namespace {

TEST(sanitized, bars_with_extreme_values) {
    const char *const payloads[] = {
        "2147483647 1 2147483647 2147483647 -2147483648 2147483647",
        "-2147483648 -2147483648 0 0 2147483647 -1",
        "99999999999999999999 99999999999999999999 -99999999999999999999 5 5 5"};
    for (const char *p : payloads) {
        vital_stats s;
        s.hp_bars_enabled = s.exp_display_enabled = s.enemy_bar_enabled = 1;
        s.display_hp(p);
        s.display_xp_percentages(p);
        s.display_enemy_hp(p, status_options{});
        for (int w : {20, 800, 5000}) {
            status_layout l;
            layout_status(l, w, 42, s, nullptr);
            orvo_bitmap bmp(w, 42);
            paint_status(bmp, s, l, nullptr, 15, 3);
        }
    }
}

TEST(sanitized, bubbles_on_a_tall_picture) {
    // Rows past 108 wrap the seed arithmetic, which must stay unsigned.
    initialize_themes();
    orvo_bitmap pic(64, 4096);
    paint_circles_background(pic, background_theme_blue);
    int ink = 0;
    for (int y = 3000; y < 4096; y++)
        ink += pic.get_color(20, y) != orvo_BLACK;
    EXPECT_GT(ink, 0);
}

} // namespace
