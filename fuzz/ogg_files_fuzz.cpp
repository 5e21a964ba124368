// libFuzzer target: sound files of arbitrary bytes through the sound pack's
// decoder; see ogg_files.h for the checks.
#include "fuzz_support.h"
#include "ogg_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("ogg files", run_ogg_files(data, size));
    return 0;
}
