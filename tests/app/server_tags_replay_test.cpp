// The payloads of the display tags through the code that takes them in, with
// the checks of the server_tags fuzz target: its seeds, and every input in
// tests/inputs (captured streams and fuzz findings).
#include "fuzz_support.h"
#include "server_tags.h"

#include <gtest/gtest.h>

TEST(ServerTagsReplay, ReplaysSeedsAndCapturedInputs) {
    ASSERT_FALSE(captured_inputs(SEEDS_DIR).empty()) << SEEDS_DIR;
    EXPECT_EQ(replay_folders({SEEDS_DIR, CAPTURED_INPUTS_DIR}, run_server_tags), "");
}
