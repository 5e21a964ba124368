// libFuzzer target: the settings files and the XML reader on arbitrary
// bytes; see config_files.h for the input layout and the checks.
#include "config_files.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("config files", run_config_files(data, size));
    return 0;
}
