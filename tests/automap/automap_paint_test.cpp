// The map's pictures, pixel for pixel: terrain colours, the road wobble,
// walls, doors and stubs, rooms with their blends and speckles, roads,
// marks, and the window picture with marker, zoom frames and compass.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "automap/automap_model.h"
#include "automap/automap_painter.h"
#include "automap/automap_palette.h"
#include "automap/automap_title.h"
#include "map_text.h"
#include "raster_text.h"

namespace {

orvo_bitmap crop(const orvo_bitmap &b, int x0, int y0, int w, int h) {
    orvo_bitmap out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            out.set_pixel(x, y, b.get_pixel(x0 + x, y0 + y));
    return out;
}

orvo_bitmap picture(const automap_grid &g, int s) {
    orvo_bitmap b(23 * s + 1, 23 * s + 1);
    draw_map_picture(b, g, s);
    return b;
}

int count_color(const orvo_bitmap &b, const orvo_color &c) {
    int n = 0;
    for (int y = 0; y < b.GetHeight(); y++)
        for (int x = 0; x < b.GetWidth(); x++)
            n += b.get_color(x, y) == c;
    return n;
}

bool same_pixels(const orvo_bitmap &a, const orvo_bitmap &b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int y = 0; y < a.GetHeight(); y++)
        for (int x = 0; x < a.GetWidth(); x++)
            if (a.get_color(x, y) != b.get_color(x, y))
                return false;
    return true;
}

const palette map_palette = {{'.', orvo_BLACK},         {'#', orvo_WHITE},
                             {'G', automap_door_green}, {'R', automap_door_red},
                             {'r', automap_road_dark},  {'l', automap_road_light}};

TEST(automap_palette, terrain_shades) {
    struct {
        int code;
        orvo_color dark, base, light;
    } cases[] = {
        {2, {115, 81, 30}, {128, 90, 34}, {153, 108, 40}},
        {31, {229, 229, 229}, {255, 255, 255}, {255, 255, 255}},
        {3, {0, 229, 0}, {0, 255, 0}, {0, 255, 0}},
        {19, {0, 192, 240}, {0, 240, 240}, {128, 255, 255}},
        {24, {160, 240, 255}, {255, 255, 255}, {192, 255, 255}},
        {25, {224, 0, 0}, {255, 32, 0}, {255, 160, 0}},
        {32, {0, 14, 144}, {0, 16, 160}, {0, 19, 192}},
        {0, {57, 57, 57}, {64, 64, 64}, {76, 76, 76}},
        {27, {57, 57, 57}, {64, 64, 64}, {76, 76, 76}},
        {33, {57, 57, 57}, {64, 64, 64}, {76, 76, 76}},
        {40, {57, 57, 57}, {64, 64, 64}, {76, 76, 76}},
        {-1, {57, 57, 57}, {64, 64, 64}, {76, 76, 76}},
    };
    for (const auto &c : cases) {
        orvo_color d, b, l;
        get_terrain_color(d, b, l, c.code);
        EXPECT_EQ(d, c.dark) << c.code;
        EXPECT_EQ(b, c.base) << c.code;
        EXPECT_EQ(l, c.light) << c.code;
    }
}

TEST(automap_palette, wobble_steps) {
    struct {
        int state, k, next;
    } cases[] = {{3, 0, 2},  {3, 3, 2},  {5, 1, 3},  {2, 2, 0},  {0, 0, 0},
                 {3, 12, 4}, {1, 15, 3}, {4, 13, 6}, {6, 15, 6}, {5, 12, 6},
                 {3, 4, 3},  {3, 11, 3}, {3, 16, 2}, {6, 3, 5},  {0, 12, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(o2_modify(c.state, c.k), c.next) << c.state << " " << c.k;
    // From 3 the walk never leaves 0..6.
    room_random rng(99);
    int state = 3;
    for (int i = 0; i < 10000; i++) {
        state = o2_modify(state, rng.next());
        ASSERT_TRUE(state >= 0 && state <= 6);
    }
}

TEST(automap_painter, wall_and_door_with_their_stubs) {
    automap_grid g;
    g.at_mut(11, 10).code = 4; // wall above the centre room's place
    g.at_mut(12, 11).code = 4; // and to its right
    g.at_mut(11, 12).code = 2; // green door below
    g.at_mut(10, 11).code = 3; // red door on the left
    const orvo_bitmap b = picture(g, 5);
    // s = 5: the corner cells are 50..54 and 60..64 on both axes.
    EXPECT_EQ(to_text(crop(b, 50, 50, 16, 16), map_palette), "................\n"
                                                             "................\n"
                                                             "...###########..\n"
                                                             "..#############.\n"
                                                             "..#############.\n"
                                                             "..###.......###.\n"
                                                             "...R........###.\n"
                                                             "...R........###.\n"
                                                             "...R........###.\n"
                                                             "...R........###.\n"
                                                             "...R........###.\n"
                                                             "..###.......###.\n"
                                                             "..####.....####.\n"
                                                             "..####GGGGG####.\n"
                                                             "...###.....###..\n"
                                                             "................\n");
}

TEST(automap_painter, lone_room_is_a_green_square_fading_out) {
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    for (int s : {5, 11}) {
        const orvo_bitmap b = picture(g, s);
        const int c = s * 11 + s / 2 + 1;
        const std::set<std::pair<int, int>> greens = {{255, 0}, {229, 0}};
        int dark = 0;
        // The core of the room: base green and its dark speckles only.
        for (int y = c - s + 4; y <= c + s - 3; y++)
            for (int x = c - s + 4; x <= c + s - 3; x++) {
                const orvo_color p = b.get_color(x, y);
                EXPECT_TRUE(p.red == 0 && p.blue == 0 && (p.green == 255 || p.green == 229))
                    << s << ": " << x << "," << y;
                dark += p.green == 229;
            }
        EXPECT_GE(dark, 1);
        // The strips fade: darker towards the outside on every side.
        for (int k = 0; k < 2; k++) {
            EXPECT_LT(b.get_color(c, c - s - 1 + k).green, b.get_color(c, c - s + k).green) << s;
            EXPECT_LT(b.get_color(c, c + s + 1 - k).green, b.get_color(c, c + s - k).green) << s;
            EXPECT_LT(b.get_color(c - s - 1 + k, c).green, b.get_color(c - s + k, c).green) << s;
            EXPECT_LT(b.get_color(c + s + 1 - k, c).green, b.get_color(c + s - k, c).green) << s;
        }
        EXPECT_EQ(b.get_color(c, c - 2 * s), orvo_BLACK);
        EXPECT_EQ(b.get_color(c + 2 * s, c), orvo_BLACK);
    }
}

TEST(automap_painter, same_seed_same_picture) {
    automap_grid g;
    put_room(g, 11, 11, 8, 2, 17);
    put_room(g, 13, 11, 2, 2, 5);
    put_room(g, 13, 13, 2, 4, 6);
    const orvo_bitmap first = picture(g, 11);
    put_room(g, 1, 1, 9, 0, 40); // another generator user elsewhere changes nothing here
    orvo_bitmap again = picture(g, 11);
    EXPECT_TRUE(same_pixels(crop(first, 110, 110, 60, 60), crop(again, 110, 110, 60, 60)));
    g.at_mut(11, 11).seed = 18;
    again = picture(g, 11);
    EXPECT_FALSE(same_pixels(crop(first, 110, 110, 60, 60), crop(again, 110, 110, 60, 60)));
}

// Road colours in the strip between two rooms (x across, the edge at 12).
TEST(automap_painter, roads_between_rooms) {
    struct {
        int flags_a, flags_b, edge;
        bool dark, light;
    } cases[] = {
        {2, 2, 0, true, true},   // paved
        {2, 4, 0, true, false},  // trail
        {4, 4, 1, true, false},  // trail through an opening
        {2, 0, 0, false, false}, // one side has no road
        {2, 2, 4, false, false}, // a wall blocks it
    };
    for (int s : {5, 9})
        for (const auto &c : cases) {
            automap_grid g;
            put_room(g, 11, 11, 23, c.flags_a, 3); // black rooms: only roads show
            put_room(g, 13, 11, 23, c.flags_b, 4);
            g.at_mut(12, 11).code = c.edge;
            const orvo_bitmap strip = crop(picture(g, s), 12 * s - s, 11 * s, 3 * s, s + 2);
            EXPECT_EQ(count_color(strip, automap_road_dark) > 0, c.dark) << s << " " << c.flags_b;
            EXPECT_EQ(count_color(strip, automap_road_light) > 0, c.light) << s;
            // A wall still lets the colours blend (the rooms would not be black).
        }
}

TEST(automap_painter, paved_road_stays_near_its_centre_line) {
    automap_grid g;
    for (int seed = 1; seed < 60; seed++) {
        put_room(g, 11, 11, 23, 2, seed);
        put_room(g, 11, 13, 23, 2, seed + 100);
        const int s = 7, c = 11 * s + s / 2 + 1;
        const orvo_bitmap b = picture(g, s);
        for (int y = 12 * s + s / 2 + 1 - s; y < 12 * s + s / 2 + 1 + s; y++)
            for (int x = 0; x < b.GetWidth(); x++)
                if (b.get_color(x, y) == automap_road_dark)
                    ASSERT_LE(std::abs(x - c), 1) << seed << " " << x << "," << y;
    }
}

TEST(automap_painter, blocked_corner_has_no_diagonal) {
    automap_grid g;
    put_room(g, 11, 11, 23, 2, 1); // NW of the corner (12, 12)
    put_room(g, 13, 13, 23, 2, 2); // SE
    put_room(g, 13, 11, 23, 2, 3); // NE
    put_room(g, 11, 13, 23, 2, 4); // SW
    g.at_mut(12, 11).code = 4;     // walls on the four edges of the corner
    g.at_mut(12, 13).code = 4;
    g.at_mut(11, 12).code = 4;
    g.at_mut(13, 12).code = 4;
    const int s = 7;
    const int c = 12 * s + s / 2 + 1;
    g.at_mut(12, 12).code = 4 | (4 << 16);
    const orvo_bitmap b = picture(g, s);
    // Only the stubs: a white cross through the corner cell, nothing brown.
    EXPECT_EQ(count_color(crop(b, c - s, c - s, 2 * s + 1, 2 * s + 1), automap_road_dark), 0);
    EXPECT_EQ(b.get_color(c, c), orvo_WHITE);
    EXPECT_EQ(b.get_color(c - 3, c - 3).red, 0);
    // Open one corner code: the first lets the NE-SW road through, the
    // second the NW-SE one (the server's maps are drawn for this pairing).
    struct {
        int code;
        bool nesw, nwse;
    } cases[] = {{0 | (4 << 16), true, false}, {4 | (0 << 16), false, true}};
    for (const auto &k : cases) {
        g.at_mut(12, 12).code = k.code;
        const orvo_bitmap b = picture(g, s);
        // Each road has its own upper quadrant of the corner cell.
        const int ne = count_color(crop(b, c + 1, c - s, s, s - 1), automap_road_dark);
        const int nw = count_color(crop(b, c - s, c - s, s - 1, s - 1), automap_road_dark);
        EXPECT_EQ(ne > 0, k.nesw) << std::hex << k.code;
        EXPECT_EQ(nw > 0, k.nwse) << std::hex << k.code;
    }
}

// Two roads meet in a room: the NW-SE road of the corner above it and the
// NE-SW road of the corner below it. Every NW-SE road is drawn after every
// NE-SW road, so where they overlap the NW-SE road's pixels show.
TEST(automap_painter, nwse_roads_lie_over_nesw_roads) {
    for (int s : {5, 9}) {
        int overlaps = 0;
        for (int seed = 1; seed <= 8; seed++) { // where the roads' dots fall
            automap_grid g;
            put_room(g, 11, 11, 23, 2, 5);        // NW of the corner (12, 12)
            put_room(g, 13, 13, 23, 2, seed);     // its SE, and the NE of the corner (12, 14)
            put_room(g, 11, 15, 23, 2, 3 * seed); // SW of the corner (12, 14)
            auto with_codes = [&](int upper, int lower) {
                g.at_mut(12, 12).code = upper;
                g.at_mut(12, 14).code = lower;
                return picture(g, s);
            };
            // Each corner closes only its road; the passages stay as they are.
            const int upper_closed = 4 << 16, lower_closed = 4;
            const orvo_bitmap none = with_codes(upper_closed, lower_closed);
            const orvo_bitmap nesw = with_codes(upper_closed, 0); // the lower corner's road
            const orvo_bitmap nwse = with_codes(0, lower_closed); // the upper corner's road
            const orvo_bitmap both = with_codes(0, 0);
            int wrong = 0;
            for (int y = 0; y < both.GetHeight(); y++)
                for (int x = 0; x < both.GetWidth(); x++) {
                    const orvo_color a = nesw.get_color(x, y), b = nwse.get_color(x, y);
                    const bool on_nwse = b != none.get_color(x, y);
                    overlaps += on_nwse && a != none.get_color(x, y) && a != b;
                    wrong += both.get_color(x, y) != (on_nwse ? b : a);
                }
            EXPECT_EQ(wrong, 0) << s << " " << seed;
        }
        EXPECT_GT(overlaps, 0) << s; // the roads do meet in differing pixels
    }
}

TEST(automap_painter, marks) {
    const int s = 9, c = 11 * s + s / 2 + 1;
    auto marks_of = [&](int flags) {
        automap_grid g;
        put_room(g, 11, 11, 23, flags, 1);
        return crop(picture(g, s), c - s + 1, c - s + 1, 2 * s, 2 * s);
    };
    EXPECT_TRUE(same_pixels(marks_of(1 | 8), marks_of(1)));
    EXPECT_TRUE(same_pixels(marks_of(1 | 16), marks_of(1)));
    // Black marks on a black room do not show; use a light room instead.
    automap_grid g;
    put_room(g, 11, 11, 24, 8 | 16, 1);
    orvo_bitmap b = picture(g, s);
    // Up chevron tip at (c, c - s + 2) and one pixel lower; down at the bottom.
    for (int dy : {0, 1}) {
        EXPECT_EQ(b.get_color(c, c - s + 2 + dy), orvo_BLACK);
        EXPECT_EQ(b.get_color(c - s / 3, c - s + 2 + s / 3 + dy), orvo_BLACK);
        EXPECT_EQ(b.get_color(c + s / 3, c - s + 2 + s / 3 + dy), orvo_BLACK);
        EXPECT_EQ(b.get_color(c, c + s - 2 - dy), orvo_BLACK);
        EXPECT_EQ(b.get_color(c + s / 3, c + s - 2 - s / 3 - dy), orvo_BLACK);
    }
    put_room(g, 11, 11, 24, 1, 1);
    b = picture(g, s);
    EXPECT_EQ(b.get_color(c, c - (s - 2)), orvo_BLACK); // the star's first point
}

// ---- The window picture.

TEST(automap_view, marker_takes_the_contrasting_colour) {
    automap_model m(5);
    m.jitter = [](int) { return 0; };
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    m.display_socket_data(map_payload('Q', g).c_str(), 0);
    orvo_bitmap out(m.view_size(), m.view_size());
    m.paint(out, nullptr);
    const int d = m.view_size() / 2; // 46: the room's centre pixel 58 lands here
    EXPECT_EQ(out.get_color(d, d - 2), orvo_PURPLE);
    EXPECT_EQ(out.get_color(d + 2, d), orvo_PURPLE);
    EXPECT_EQ(out.get_color(d - 1, d), orvo_PURPLE);
    // Without a room the marker is white, and the picture is empty.
    m.display_socket_data("Q", 1);
    m.paint(out, nullptr);
    EXPECT_EQ(to_text(crop(out, d - 3, d - 3, 7, 7), map_palette), ".......\n"
                                                                   "...#...\n"
                                                                   "..###..\n"
                                                                   ".##.##.\n"
                                                                   "..###..\n"
                                                                   "...#...\n"
                                                                   ".......\n");
}

TEST(automap_view, slide_shifts_the_picture) {
    automap_model m(5);
    m.jitter = [](int) { return 0; };
    automap_grid g;
    g.at_mut(11, 10).code = 4;
    m.display_socket_data(map_payload('A', g).c_str(), 0); // slide_y = 10
    orvo_bitmap out(m.view_size(), m.view_size());
    m.paint(out, nullptr);
    const int d = 46;
    // The picture is drawn at d - 57 - 1 - slide_y: the wall's rows 52..54
    // show at 30..32 with the slide at 10 and at 31..33 one tick later.
    EXPECT_EQ(out.get_color(d, 29), orvo_BLACK);
    EXPECT_EQ(out.get_color(d, 30), orvo_WHITE);
    EXPECT_EQ(out.get_color(d, 32), orvo_WHITE);
    EXPECT_EQ(out.get_color(d, 33), orvo_BLACK);
    m.periodic_update(); // one pixel home
    m.paint(out, nullptr);
    EXPECT_EQ(out.get_color(d, 30), orvo_BLACK);
    EXPECT_EQ(out.get_color(d, 33), orvo_WHITE);
}

TEST(automap_view, zoom_frames_and_logged_out_black) {
    int state = 2;
    automap_model m(5, [&state] { return state; });
    m.display_socket_data(map_payload('Q', automap_grid(), 'A').c_str(), 0);
    orvo_bitmap out(m.view_size(), m.view_size());
    m.paint(out, nullptr);
    // zoom_step 1: three squares from d - 5 + i to d + 5 - i, i = 0..2,
    // each one pixel inside the last.
    EXPECT_EQ(to_text(crop(out, 46 - 6, 46 - 6, 14, 5), map_palette), "..............\n"
                                                                      ".###########..\n"
                                                                      ".###########..\n"
                                                                      ".###########..\n"
                                                                      ".###.....###..\n");
    EXPECT_EQ(out.get_color(46 - 4, 46 - 4), orvo_WHITE);
    EXPECT_EQ(out.get_color(46 - 3, 46 - 3), orvo_WHITE);
    EXPECT_EQ(out.get_color(46 - 2, 46 - 2), orvo_BLACK);
    EXPECT_EQ(out.get_color(46 + 6, 46 + 5), orvo_WHITE); // the bottom line's extra pixel
    state = 0;
    m.paint(out, nullptr);
    EXPECT_EQ(count_color(out, orvo_BLACK), out.GetWidth() * out.GetHeight());
}

// The map picture is drawn only when asked for, but always as it was when
// the map arrived: a map received while nobody looked is all there, one
// received while not playing stays black, and a size change drops nothing.
TEST(automap_view, picture_drawn_late_is_the_one_that_arrived) {
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    put_room(g, 12, 11, 17, 0, 9);
    const std::string map = map_payload('Q', g);
    struct {
        int state_on_arrival, state_when_asked, size_after;
        bool black;
    } cases[] = {{2, 2, 0, false}, {2, 0, 0, false}, {0, 2, 0, true}, {2, 2, 7, false}};
    for (const auto &c : cases) {
        int state = c.state_on_arrival;
        automap_model m(5, [&state] { return state; });
        m.display_socket_data(map.c_str(), 0);
        if (c.size_after)
            m.set_size(c.size_after);
        state = c.state_when_asked;
        const int s = c.size_after ? c.size_after : 5;
        orvo_bitmap black(23 * s + 1, 23 * s + 1);
        black.Clear(orvo_BLACK);
        EXPECT_TRUE(same_pixels(m.map_picture(), c.black ? black : picture(g, s)))
            << c.state_on_arrival << c.state_when_asked << c.size_after;
    }
}

TEST(automap_view, compass_only_while_the_pointer_is_inside) {
    automap_model m(11);
    m.set_exits(1 | 4 | 256);
    orvo_bitmap out(m.view_size(), m.view_size());
    m.paint(out, nullptr);
    const orvo_color present_fill{32, 64, 32}, absent_fill{32, 32, 32}, hovered_fill{64, 160, 64};
    EXPECT_EQ(count_color(out, present_fill), 0);
    m.mouse_event(automap_model::mouse_kind::enter, 190, 100); // east
    m.paint(out, nullptr);
    const int v = m.view_size(), d = v / 2, r = v * 41 / 100;
    EXPECT_EQ(out.get_color(d, d - r), present_fill); // north: exit
    EXPECT_EQ(out.get_color(d + r, d), hovered_fill); // east: exit under the pointer
    EXPECT_EQ(out.get_color(d, d + r), absent_fill);  // south: none
    EXPECT_EQ(out.get_color(v * 92 / 100, v * 8 / 100), present_fill); // up
    EXPECT_GT(count_color(out, absent_fill), 0);
}

TEST(automap_view, arrow_shape) {
    // Size 8: q = 2; pointing up the tip is 8 pixels above the centre, the
    // head 16 wide, the shaft 8 wide and 6 long.
    orvo_bitmap b(30, 30);
    b.Clear(orvo_GREY);
    draw_arrow(b, 15, 15, 0, 8, orvo_WHITE, orvo_RED);
    EXPECT_EQ(b.get_color(15, 7), orvo_WHITE);
    EXPECT_EQ(b.get_color(15, 6), orvo_BLACK); // shadow
    EXPECT_EQ(b.get_color(7, 15), orvo_WHITE);
    EXPECT_EQ(b.get_color(23, 15), orvo_WHITE);
    EXPECT_EQ(b.get_color(15, 12), orvo_RED);
    EXPECT_EQ(b.get_color(15, 18), orvo_RED);
    EXPECT_EQ(b.get_color(11, 21), orvo_WHITE);
    EXPECT_EQ(b.get_color(15, 21), orvo_WHITE);
    EXPECT_EQ(b.get_color(15, 22), orvo_BLACK);
    EXPECT_EQ(b.get_color(15, 25), orvo_GREY);
}

} // namespace
