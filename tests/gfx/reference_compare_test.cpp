// The clipped, fast-forwarding walks must draw exactly the pixels of the
// plain walks, wherever the shapes lie relative to the raster.
#include <random>

#include <gtest/gtest.h>

#include "raster_text.h"
#include "reference_raster.h"

namespace {

constexpr int W = 40, H = 30;

orvo_bitmap cleared() {
    orvo_bitmap b(W, H);
    b.Clear(orvo_DARK_GREY);
    return b;
}

struct random_coords {
    std::mt19937 rng{20260216};
    // Mostly near the raster, sometimes far outside it.
    int coord(int size, int far = 100000) {
        if (rng() % 8 == 0)
            return int(rng() % (2 * far + 1)) - far;
        return int(rng() % (size * 3)) - size;
    }
    orvo_color color() { return orvo_color(rng() % 256, rng() % 256, rng() % 256); }
};

TEST(reference_compare, lines_match_the_plain_walk) {
    random_coords r;
    for (int i = 0; i < 3000; i++) {
        const int x1 = r.coord(W), y1 = r.coord(H), x2 = r.coord(W), y2 = r.coord(H);
        const orvo_color c = r.color();
        orvo_bitmap fast = cleared(), slow = cleared();
        fast.DrawLine(x1, y1, x2, y2, c);
        reference::line(slow, x1, y1, x2, y2, c);
        ASSERT_EQ(to_text(fast, {{'.', orvo_DARK_GREY}}), to_text(slow, {{'.', orvo_DARK_GREY}}))
            << x1 << "," << y1 << " - " << x2 << "," << y2;
        ASSERT_EQ(0, memcmp(fast.row(0), slow.row(0), sizeof(std::uint32_t) * W * H));
    }
}

TEST(reference_compare, gradient_lines_match_the_plain_walk) {
    random_coords r;
    for (int i = 0; i < 3000; i++) {
        const int x1 = r.coord(W), y1 = r.coord(H), x2 = r.coord(W), y2 = r.coord(H);
        const orvo_color from = r.color(), to = r.color();
        orvo_bitmap fast = cleared(), slow = cleared();
        fast.DrawGradientLine(x1, y1, x2, y2, from, to);
        reference::gradient_line(slow, x1, y1, x2, y2, from, to);
        ASSERT_EQ(0, memcmp(fast.row(0), slow.row(0), sizeof(std::uint32_t) * W * H))
            << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST(reference_compare, polygons_match_the_plain_scan) {
    random_coords r;
    for (int i = 0; i < 1500; i++) {
        const int count = 3 + int(r.rng() % 9);
        orvo_point p[12];
        for (int k = 0; k < count; k++)
            p[k] = orvo_point{r.coord(W, 3000), r.coord(H, 3000)};
        const int xo = int(r.rng() % 11) - 5, yo = int(r.rng() % 11) - 5;
        orvo_bitmap fast = cleared(), slow = cleared();
        fast.DrawPolygon(count, p, xo, yo, orvo_WHITE, orvo_RED);
        reference::polygon(slow, count, p, xo, yo, orvo_WHITE, orvo_RED);
        ASSERT_EQ(to_text(fast), to_text(slow)) << "polygon " << i << " of " << count;
    }
}

} // namespace
