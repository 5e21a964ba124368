// libFuzzer target: the map tags through the map model, painted as the
// window paints it; see map_tags.h for the input layout and the checks.
#include "fuzz_support.h"
#include "map_tags.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("map tags", run_map_tags(data, size));
    return 0;
}
