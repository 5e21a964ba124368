// Web server answers through the downloader, with the checks of the
// http_answers fuzz target: its seeds, and every input in tests/inputs
// (captured streams and fuzz findings).
#include "fuzz_support.h"
#include "http_answers.h"

#include <gtest/gtest.h>

TEST(HttpAnswersReplay, ReplaysSeedsAndCapturedInputs) {
    ASSERT_FALSE(captured_inputs(SEEDS_DIR).empty()) << SEEDS_DIR;
    EXPECT_EQ(replay_folders({SEEDS_DIR, CAPTURED_INPUTS_DIR}, run_http_answers), "");
}
