// Sound files through the sound pack's decoder, with the checks of the
// ogg_files fuzz target: the sound pack we synthesise, and every input in
// tests/inputs (captured streams and fuzz findings).
#include "fuzz_support.h"
#include "ogg_files.h"

#include <gtest/gtest.h>

TEST(OggFilesReplay, ReplaysSeedsAndCapturedInputs) {
    ASSERT_FALSE(captured_inputs(SEEDS_DIR).empty()) << SEEDS_DIR;
    EXPECT_EQ(replay_folders({SEEDS_DIR, CAPTURED_INPUTS_DIR}, run_ogg_files), "");
}
