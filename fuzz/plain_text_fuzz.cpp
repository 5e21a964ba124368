// libFuzzer target: the 7-bit conversions on arbitrary bytes; see
// plain_text.h for the checks.
#include "fuzz_support.h"
#include "plain_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("plain text", run_plain_text(data, size));
    return 0;
}
