// libFuzzer target: the "sound" and "autoupdate" tags through the sound pack
// and the update session; see download_tags.h for the input layout and the
// checks.
#include "download_tags.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("download tags", run_download_tags(data, size));
    return 0;
}
