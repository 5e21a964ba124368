// Server streams through the tag router and the text router with the checks
// of the tag routing fuzz target: its seed, and every input in tests/inputs
// (captured streams and fuzz findings).
#include "fuzz_support.h"
#include "tag_routing.h"

#include <gtest/gtest.h>

TEST(TagRoutingReplay, ReplaysSeedsAndCapturedInputs) {
    for (const char *dir : {ROUTING_SEEDS_DIR, CAPTURED_INPUTS_DIR}) {
        for (const auto &[path, bytes] : captured_inputs(dir))
            EXPECT_EQ(
                run_tag_routing(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), "")
                << path;
    }
}
