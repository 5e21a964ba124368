// Every input in tests/inputs (captured streams and fuzz findings) replayed
// through the whole display-free text pipeline and the 7-bit conversion, with
// the fuzz targets' checks.
#include "fuzz_support.h"
#include "plain_text.h"
#include "text_pipeline.h"

#include <gtest/gtest.h>

TEST(TextPipelineReplay, ReplaysCapturedInputs) {
    for (const auto &[path, bytes] : captured_inputs(CAPTURED_INPUTS_DIR)) {
        const uint8_t *data = reinterpret_cast<const uint8_t *>(bytes.data());
        EXPECT_EQ(run_text_pipeline(data, bytes.size()), "") << path;
        EXPECT_EQ(run_plain_text(data, bytes.size()), "") << path;
    }
}
