// libFuzzer target: server bytes through the stream parser into the tag
// router and the text router; see tag_routing.h for the input layout and the
// checks.
#include "fuzz_support.h"
#include "tag_routing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("tag routing", run_tag_routing(data, size));
    return 0;
}
