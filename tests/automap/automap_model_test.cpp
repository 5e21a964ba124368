// The map's data side: payload to grid, the queue of maps and the slide,
// zoom and bump transitions driven tick by tick, the exit mask and the
// compass sectors under the pointer.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "automap/automap_model.h"
#include "map_text.h"
#include "model_driver.h"

namespace {

// ---- Payload syntax.

TEST(map_payload, every_block_fills_its_role) {
    automap_grid g;
    put_room(g, 11, 11, 3, 2 | 8, 1);
    g.at_mut(11, 11).spare = 7;
    put_room(g, 1, 21, 32, 31, 191);
    g.at_mut(1, 0).code = 4;   // horizontal edge, first of block 1
    g.at_mut(21, 22).code = 3; // horizontal edge, last
    g.at_mut(0, 1).code = 2;   // vertical edge, first of block 2
    g.at_mut(22, 21).code = 1; // vertical edge, last
    g.at_mut(0, 0).code = 4 | (2 << 16);
    g.at_mut(22, 22).code = 63 | (63 << 16);
    automap_grid parsed;
    const parsed_map m = parse_map_payload(parsed, map_payload('C', g, 'B').c_str());
    EXPECT_EQ(m.direction, 'C');
    EXPECT_EQ(m.zoom_char, 'B');
    for (int x = 0; x < 23; x++)
        for (int y = 0; y < 23; y++) {
            const map_cell &a = g.at(x, y), &b = parsed.at(x, y);
            EXPECT_TRUE(a.terrain == b.terrain && a.flags == b.flags && a.seed == b.seed &&
                        a.spare == b.spare && a.code == b.code)
                << x << "," << y;
        }
}

// Cells of the first rows of block 1, and what ends up where.
TEST(map_payload, rows_short_long_and_empty) {
    struct {
        const char *text;
        int row0_first, row0_last, row2_first;
        int zoom;
    } cases[] = {
        // 15 characters: the first 11 are stored, the rest of the row skipped.
        {"AABCDEFGHIJKLMNO\nB", 1, 11, 2, 0},
        // A newline right after the direction leaves row 0 empty.
        {"A\nC", 0, 0, 3, 0},
        // A run of newlines ends one row only.
        {"AD\n\n\nE", 4, 0, 5, 0},
        // A short row leaves the rest of its cells 0.
        {"AAB\nC", 1, 0, 3, 0},
        // A NUL ends the payload: nothing after it, no zoom character.
        {"AA", 1, 0, 0, 0},
    };
    for (const auto &c : cases) {
        automap_grid g;
        const parsed_map m = parse_map_payload(g, c.text);
        EXPECT_EQ(g.at(1, 0).code, c.row0_first) << c.text;
        EXPECT_EQ(g.at(21, 0).code, c.row0_last) << c.text;
        EXPECT_EQ(g.at(1, 2).code, c.row2_first) << c.text;
        EXPECT_EQ(m.zoom_char, c.zoom) << c.text;
    }
}

TEST(map_payload, ends_inside_a_room_group) {
    automap_grid g;
    put_room(g, 1, 1, 5, 2, 9);
    std::string text = map_payload('A', g, 'A');
    // Cut after the first room's terrain and flags characters.
    const size_t rooms = text.size() - 1 - 11 * (44 + 1);
    text.resize(rooms + 2);
    automap_grid parsed;
    const parsed_map m = parse_map_payload(parsed, text.c_str());
    EXPECT_EQ(parsed.at(1, 1).terrain, 5);
    EXPECT_EQ(parsed.at(1, 1).flags, 2);
    EXPECT_EQ(parsed.at(1, 1).seed, 0);
    EXPECT_FALSE(parsed.has_room(1, 1));
    EXPECT_EQ(m.zoom_char, 0);
}

// ---- Maps, queue and transitions.

TEST(automap_model, a_direction_letter_alone_clears_and_slides) {
    automap_model m = steady_model(7);
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    m.display_socket_data(map_payload('Z', g).c_str(), 0);
    EXPECT_TRUE(m.grid().has_room(11, 11));
    struct {
        const char *text;
        int slide_x, slide_y;
    } cases[] = {{"A", 0, 14},    {"B", -14, 0},  {"C", 0, -14}, {"D", 14, 0}, {"E", -14, 14},
                 {"F", -14, -14}, {"G", 14, -14}, {"H", 14, 14}, {"Q", 0, 0},  {"", 0, 0}};
    for (const auto &c : cases) {
        m.clear_map_data();
        m.parse_socket_data(c.text, int(std::strlen(c.text)));
        EXPECT_FALSE(m.grid().has_room(11, 11));
        EXPECT_EQ(m.slide_x, c.slide_x) << c.text;
        EXPECT_EQ(m.slide_y, c.slide_y) << c.text;
        EXPECT_EQ(m.animating, 1);
    }
}

TEST(automap_model, slide_runs_home_then_the_queued_map_follows) {
    automap_model m = steady_model(7); // step (7 + 0) >> 2 = 1 pixel
    m.display_socket_data("A", 1);
    EXPECT_EQ(m.slide_y, 14);
    m.display_socket_data("B", 1); // arrives mid-slide: waits
    EXPECT_EQ(m.queued_maps(), 1);
    for (int i = 0; i < 13; i++)
        EXPECT_TRUE(m.periodic_update());
    EXPECT_EQ(m.slide_y, 1);
    EXPECT_EQ(m.queued_maps(), 1);
    m.periodic_update(); // the slide ends, the waiting map is parsed
    EXPECT_EQ(m.queued_maps(), 0);
    EXPECT_EQ(m.slide_x, -14);
    EXPECT_EQ(m.slide_y, 0);
    EXPECT_EQ(run_out(m), 14); // the tick that ends the slide finds nothing waiting
    EXPECT_FALSE(m.periodic_update());
}

TEST(automap_model, a_long_queue_plays_faster) {
    automap_model m = steady_model(7);
    m.display_socket_data("A", 1);
    for (int i = 0; i < 4; i++)
        m.display_socket_data("A", 1);
    run_out(m, 14);
    EXPECT_EQ(m.queued_maps(), 3);
    EXPECT_EQ(m.catch_up_pixels(), 1); // three waited after the first took one
    EXPECT_EQ(m.slide_y, 14);
    m.periodic_update();
    EXPECT_EQ(m.slide_y, 12); // 1 + 1 extra pixel
    // 2-pixel steps to the end of this slide, then 3 (two waited), 2 (one
    // waited, catch-up eased) and 2 again (none waited, no change).
    EXPECT_EQ(run_out(m), 6 + 5 + 7 + 7);
    EXPECT_EQ(m.catch_up_pixels(), 0);
}

TEST(automap_model, queued_payloads_are_cut_at_4079_bytes) {
    automap_model m = steady_model(5);
    m.display_socket_data("A", 1);
    std::string text(6000, 'A');
    m.queue_socket_data(text.c_str(), int(text.size()));
    m.queue_socket_data(text.c_str(), -3); // a nonsense length takes nothing
    EXPECT_EQ(m.queued_maps(), 2);
    EXPECT_EQ(m.dequeue_socket_data(), 1);
    EXPECT_EQ(m.dequeue_socket_data(), 1);
    EXPECT_EQ(m.dequeue_socket_data(), 0);
}

TEST(automap_model, zoom_counts_nine_ticks) {
    for (char zoom : {'A', 'B'}) {
        automap_model m = steady_model(5);
        m.display_socket_data(map_payload('Q', automap_grid(), zoom).c_str(), 0);
        EXPECT_EQ(m.zoom_step, zoom == 'A' ? 1 : 9);
        EXPECT_TRUE(m.map_in_transition());
        int ticks = 0;
        while (m.zoom_step) {
            m.periodic_update();
            ticks++;
        }
        EXPECT_EQ(ticks, 9) << zoom;
    }
    automap_model m = steady_model(5);
    m.display_socket_data(map_payload('Q', automap_grid(), 'C').c_str(), 0);
    EXPECT_EQ(m.zoom_mode, 3);
    EXPECT_EQ(m.zoom_step, 0);
}

TEST(automap_model, walk_fail_bumps_two_thirds_of_a_cell) {
    struct {
        const char *text;
        bool bumps;
        int x, y;
    } cases[] = {{"0", true, 0, -4},    {"1", true, 4, 0},   {"2", true, 0, 4},
                 {"3", true, -4, 0},    {"4", true, 4, -4},  {"5", true, 4, 4},
                 {"6", true, -4, 4},    {"7", true, -4, -4}, {"8", false, 0, 0},
                 {"-1", false, 0, 0},   {"x", false, 0, 0},  {"", false, 0, 0},
                 {nullptr, false, 0, 0}};
    for (const auto &c : cases) {
        automap_model m = steady_model(7);
        m.animating = 0;
        EXPECT_EQ(m.walk_fail(c.text, 1), c.bumps) << (c.text ? c.text : "null");
        EXPECT_EQ(m.slide_x, c.x);
        EXPECT_EQ(m.slide_y, c.y);
        EXPECT_EQ(m.animating, c.bumps ? 1 : 0);
    }
    automap_model m = steady_model(7);
    m.display_socket_data("A", 1);
    EXPECT_FALSE(m.walk_fail("2", 1)); // not during a slide
    EXPECT_EQ(m.slide_y, 14);
}

TEST(automap_model, exit_mask_keeps_ten_bits) {
    automap_model m(5);
    for (auto [in, out] : {std::pair{258, 258u}, {-5, 0u}, {0xFFFF, 0x3FFu}, {0, 0u}}) {
        m.set_exits(in);
        EXPECT_EQ(m.exits(), out);
    }
}

TEST(automap_model, full_clear_forgets_everything) {
    automap_model m = steady_model(5);
    automap_grid g;
    put_room(g, 11, 11, 3, 0, 1);
    m.display_socket_data(map_payload('A', g).c_str(), 0);
    m.display_socket_data("A", 1);
    m.display_socket_data("A", 1);
    m.periodic_update();
    m.full_clear();
    EXPECT_EQ(m.queued_maps(), 0);
    EXPECT_FALSE(m.map_in_transition());
    EXPECT_FALSE(m.grid().has_room(11, 11));
    EXPECT_EQ(m.catch_up_pixels(), 0);
    EXPECT_EQ(m.map_picture().get_color(58, 58), orvo_BLACK);
}

// ---- Sizes.

TEST(automap_model, sizes_are_odd_and_bounded) {
    automap_model m(1);
    EXPECT_EQ(m.cell_size(), 5);
    EXPECT_EQ(m.view_size(), 93);
    EXPECT_EQ(m.map_size(), 115);
    EXPECT_EQ(m.map_picture().GetWidth(), 116);
    struct {
        int from;
        char op;
        int to;
    } cases[] = {{5, '-', 5}, {7, '-', 5}, {11, '+', 13},  {41, '+', 41}, {39, '+', 41},
                 {5, '=', 5}, {8, '=', 9}, {400, '=', 41}, {-7, '=', 5},  {11, '=', 11}};
    for (const auto &c : cases) {
        automap_model k(c.from);
        if (c.op == '+')
            k.incr_size();
        else if (c.op == '-')
            k.decr_size();
        else
            k.set_size(c.from);
        EXPECT_EQ(k.cell_size(), c.to) << c.from << c.op;
        EXPECT_EQ(k.view_size(), 18 * c.to + 3);
        EXPECT_EQ(k.map_picture().GetWidth(), 23 * c.to + 1);
    }
}

// ---- The pointer.

TEST(automap_model, compass_sectors) {
    automap_model m(7); // W = 129, centre 64, corners from 108 and up to 20
    struct {
        int x, y, sector;
    } cases[] = {
        {64, 64, 0},   {72, 56, 0},   {73, 64, 1},  {120, 64, 1}, {100, 100, 2}, {64, 100, 3},
        {20, 100, 4},  {10, 64, 5},   {20, 20, 6},  {64, 10, 7},  {100, 30, 8},  {120, 120, 9},
        {108, 108, 9}, {120, 20, 10}, {108, 0, 10}, {107, 0, 8},  {120, 21, 8},  {128, 64, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m.calc_mouseover_sector(c.x, c.y), c.sector) << c.x << "," << c.y;
}

TEST(automap_model, clicks_walk_only_while_playing) {
    int state = 2;
    automap_model m = steady_model(7, &state);
    using k = automap_model::mouse_kind;
    struct {
        int x, y;
        const char *command;
    } cases[] = {{120, 120, "down"},     {120, 10, "up"},        {64, 64, nullptr},
                 {120, 64, "east"},      {64, 10, "north"},      {10, 64, "west"},
                 {64, 120, "south"},     {20, 20, "northwest"},  {100, 30, "northeast"},
                 {20, 100, "southwest"}, {100, 100, "southeast"}};
    for (const auto &c : cases) {
        const auto r = m.mouse_event(k::left_down, c.x, c.y);
        EXPECT_STREQ(r.command, c.command) << c.x << "," << c.y;
    }
    EXPECT_TRUE(m.mouse_event(k::enter, 64, 64).repaint);
    EXPECT_EQ(m.mouse_inside, 1);
    EXPECT_FALSE(m.mouse_event(k::other, 65, 64).repaint); // same sector
    EXPECT_TRUE(m.mouse_event(k::other, 120, 64).repaint);
    EXPECT_EQ(m.hover_sector, 1);
    EXPECT_TRUE(m.mouse_event(k::leave, 0, 0).repaint);
    EXPECT_EQ(m.mouse_inside, 0);
    state = 0;
    const auto r = m.mouse_event(k::left_down, 120, 120);
    EXPECT_EQ(r.command, nullptr);
    EXPECT_FALSE(m.mouse_event(k::enter, 1, 1).repaint);
    EXPECT_EQ(m.mouse_inside, 0);
}

} // namespace
