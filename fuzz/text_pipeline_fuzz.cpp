// libFuzzer target: server bytes through the stream parser, the ANSI
// interpreter and two text stores, then every view of the result (wrapping
// at two widths, selection, mouse positions, links, logs, colour flashes);
// see text_pipeline.h for the input layout and the checks.
#include "fuzz_support.h"
#include "text_pipeline.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    abort_on_failure("text pipeline", run_text_pipeline(data, size));
    return 0;
}
