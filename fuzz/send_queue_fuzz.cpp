// libFuzzer target: command lines and raw text queued, sent, read, aborted
// and cleared in any order over a real socket pair; see send_queue.h for the
// input layout and the checks.
#include "fuzz_support.h"
#include "send_queue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("send queue", run_send_queue(data, size));
    return 0;
}
