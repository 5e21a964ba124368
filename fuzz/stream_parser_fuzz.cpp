// libFuzzer target: any byte stream, cut into chunks at fuzzer-chosen
// points, must leave the parser in a valid state and never read or write
// outside its buffers.
#include "net/orvo_stream_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class checking_sink : public stream_parser_sink {
  public:
    void display_socket_data(const char *run, int len) override {
        if (len <= 0 || len > orvo_stream_parser::kRunSize)
            std::abort();
        volatile char c = run[len - 1];
        (void)c;
    }
    void process_tagged_data(const char *name, const char *args, int len) override {
        if (std::strlen(name) > 63 || len < 0 || len > 14999 ||
            std::strlen(args) > static_cast<size_t>(len))
            std::abort();
    }
    void ring_bell() override {}
    void enable_local_echo() override {}
    void disable_local_echo() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static checking_sink sink;
    static orvo_stream_parser parser(sink);
    parser.reset();
    // The first byte picks the chunk size so that resumption is exercised.
    size_t chunk = size ? (data[0] % 64) + 1 : 1;
    const char *p = reinterpret_cast<const char *>(data);
    for (size_t off = 0; off < size; off += chunk) {
        size_t n = size - off < chunk ? size - off : chunk;
        parser.process(p + off, static_cast<int>(n));
    }
    return 0;
}
