// The "sound" and "autoupdate" tags through the pack and the update session,
// with the checks of the download_tags fuzz target: its seeds, and every input
// in tests/inputs (captured streams and fuzz findings).
#include "download_tags.h"
#include "fuzz_support.h"

#include <gtest/gtest.h>

TEST(DownloadTagsReplay, ReplaysSeedsAndCapturedInputs) {
    ASSERT_FALSE(captured_inputs(SEEDS_DIR).empty()) << SEEDS_DIR;
    EXPECT_EQ(replay_folders({SEEDS_DIR, CAPTURED_INPUTS_DIR}, run_download_tags), "");
}
