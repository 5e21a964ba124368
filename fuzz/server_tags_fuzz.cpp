// libFuzzer target: the payloads of the server's display tags through the
// code that takes them in; see server_tags.h for the input layout and the
// checks.
#include "fuzz_support.h"
#include "server_tags.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("server tags", run_server_tags(data, size));
    return 0;
}
