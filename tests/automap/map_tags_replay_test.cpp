// The map tags through the map model, with the checks of the map_tags fuzz
// target: its seeds, and every input in tests/inputs (captured streams and
// fuzz findings).
#include "fuzz_support.h"
#include "map_tags.h"

#include <gtest/gtest.h>

TEST(MapTagsReplay, ReplaysSeedsAndCapturedInputs) {
    ASSERT_FALSE(captured_inputs(SEEDS_DIR).empty()) << SEEDS_DIR;
    EXPECT_EQ(replay_folders({SEEDS_DIR, CAPTURED_INPUTS_DIR}, run_map_tags), "");
}
