// libFuzzer target: web server answers through the downloader; see
// http_answers.h for the checks.
#include "fuzz_support.h"
#include "http_answers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("http answers", run_http_answers(data, size));
    return 0;
}
