// The "sound" and "autoupdate" tags through the pack and the update session, with the checks of the download_tags fuzz
// target: its seeds, and every input in tests/inputs (captured streams and
// fuzz findings).
#include "fuzz_support.h"
#include "download_tags.h"

#include <gtest/gtest.h>

TEST(DownloadTagsReplay, ReplaysSeedsAndCapturedInputs) {
    EXPECT_EQ(replay_folders({SEEDS_DIR, CAPTURED_INPUTS_DIR}, run_download_tags), "");
}
