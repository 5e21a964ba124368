// Hostile "map" and "walkfail" payloads: random bytes, overlong rows and
// payloads, wrong block counts, out-of-range codes and a flood of maps. Built
// with AddressSanitizer and UBSan (see CMakeLists.txt), so any read outside
// the payload or write outside the grid or picture fails the test.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "automap/automap_model.h"
#include "map_text.h"
#include "model_driver.h"

namespace {

TEST(map_payload, hostile_bytes_stay_in_the_grid) {
    std::mt19937 rng(7);
    automap_grid g;
    for (int round = 0; round < 2000; round++) {
        std::string text(rng() % 3000, '\0');
        for (char &c : text)
            c = static_cast<char>(rng() % 4 == 0 ? '\n' : 1 + rng() % 255);
        parse_map_payload(g, text.c_str());
        for (int x = 0; x < 23; x++)
            for (int y = 0; y < 23; y++) {
                const map_cell &c = g.at(x, y);
                ASSERT_TRUE(c.terrain >= -64 && c.terrain <= 191 && c.seed >= -64 && c.seed <= 191);
            }
    }
    EXPECT_EQ(g.at(-1, 5).code, 0);
    EXPECT_EQ(g.at(23, 0).seed, 0);
    EXPECT_FALSE(g.has_room(-1, -1));
}

TEST(automap_model, a_burst_of_maps_is_bounded) {
    automap_model m = steady_model(7);
    const std::string big(5000, 'A');
    m.display_socket_data("A", 1);
    for (int i = 0; i < 1000; i++)
        m.display_socket_data(i == 999 ? "D" : big.c_str(), i == 999 ? 1 : int(big.size()));
    EXPECT_EQ(m.queued_maps(), automap_model::max_queued_maps);
    // The newest map is still the last one shown.
    run_out(m, 100000);
    EXPECT_EQ(m.queued_maps(), 0);
    EXPECT_EQ(m.animating, 0);
    EXPECT_EQ(m.slide_x, 0);
}

// Values from far below to far above every range, in every role, drawn at
// the smallest and the largest size: codes and terrains out of range draw
// as the defaults and nothing lands outside the picture.
TEST(map_payload, every_kind_of_character_in_every_role_draws) {
    for (int size : {5, automap_model::max_cell_size}) {
        automap_model m(size);
        for (int c : std::initializer_list<int>{1, 9, 13, '0', '?', '@', 'A', 'B', 'C', 'D', 'E',
                                                'G', 'H', '`', 127, 128, 200, 255}) {
            std::string text(1, 'A');
            for (int row = 0; row < 12 + 11 + 12 + 12 + 11; row++)
                text += std::string(row >= 47 ? 44 : 12, static_cast<char>(c)) + "\n";
            text += 'B';
            m.clear_map_data();
            m.parse_socket_data(text.c_str(), int(text.size()));
            EXPECT_EQ(m.zoom_step, 9);
            orvo_bitmap out(m.view_size(), m.view_size());
            m.paint(out, nullptr);
        }
    }
}

TEST(map_payload, wrong_block_counts) {
    automap_grid g;
    put_room(g, 11, 11, 3, 2, 1);
    const std::string good = map_payload('A', g, 'A');
    // A whole block missing: the room rows shift up into the corner
    // blocks and the rooms stay empty; a block too many: the extra row is
    // read as the zoom character's place.
    std::string missing = good;
    missing.erase(1, 12 * 12);
    std::string extra = good;
    extra.insert(1, std::string(11, 'D') + "\n");
    for (const std::string *text : {&missing, &extra}) {
        automap_model m = steady_model(7);
        m.parse_socket_data(text->c_str(), int(text->size()));
        orvo_bitmap out(m.view_size(), m.view_size());
        m.paint(out, nullptr);
    }
    automap_grid parsed;
    EXPECT_EQ(parse_map_payload(parsed, missing.c_str()).zoom_char, 0);
    EXPECT_FALSE(parsed.has_room(11, 11));
    // The last room row begins where the zoom character was read.
    EXPECT_EQ(parse_map_payload(parsed, extra.c_str()).zoom_char, '@');
}

TEST(map_payload, walk_fail_hostile_numbers) {
    for (const char *text :
         {"99999999999999999999", "-99999999999999999999", "+", "-", "7x", " 3"}) {
        automap_model m = steady_model(41);
        m.animating = 0;
        m.walk_fail(text, 3);
        run_out(m, 1000);
        EXPECT_EQ(m.slide_x, 0);
        EXPECT_EQ(m.slide_y, 0);
    }
}

} // namespace
