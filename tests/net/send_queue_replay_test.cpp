// The send queue fuzz target's seed and every input in tests/inputs, read
// as its operations, replayed with its checks over a real socket pair.
#include "fuzz_support.h"
#include "send_queue.h"

#include <gtest/gtest.h>

TEST(SendQueueReplay, ReplaysSeedsAndCapturedInputs) {
    for (const char *dir : {SEND_QUEUE_SEEDS_DIR, CAPTURED_INPUTS_DIR}) {
        for (const auto &[path, bytes] : captured_inputs(dir))
            EXPECT_EQ(run_send_queue(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                      "")
                << path;
    }
}
