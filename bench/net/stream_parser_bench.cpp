// Throughput of the stream parser alone on a realistic server stream: lines
// of 40-100 characters with several colour changes, doubled semicolons in
// the escapes, and a vitals tag every few lines.
#include "net/orvo_stream_parser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Only counts text bytes and tags; the other callbacks do nothing, so the timing is the parser's.
class counting_sink : public stream_parser_sink {
  public:
    long long text_bytes = 0, tags = 0;
    void display_socket_data(const char *, int len) override { text_bytes += len; }
    void process_tagged_data(const char *, const char *, int) override { tags++; }
    void ring_bell() override {}
    void enable_local_echo() override {}
    void disable_local_echo() override {}
};

std::string make_stream(size_t bytes) {
    static const char *const words[] = {"the",    "goblin", "swings", "at",   "you",   "and",
                                        "misses", "a",      "cold",   "wind", "howls", "north"};
    std::string s;
    unsigned seed = 7;
    int line = 0;
    while (s.size() < bytes) {
        int len = 0;
        // A linear congruential step; the target length is 40 plus 0 to 60, so 40 to 100
        // characters, and a line stops at the first word that reaches it.
        int target = 40 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 61;
        while (len < target) {
            seed = seed * 1103515245u + 12345u;
            // The top four bits are 0 to 15, so about 3 words in 16 get an escape before them,
            // with one of eight colours 30 to 37.
            if ((seed >> 28) < 3) {
                s += "\x1b[1;;3" + std::to_string((seed >> 20) % 8) + "m";
            }
            const char *w = words[(seed >> 12) % 12];
            s += w;
            s += ' ';
            len += static_cast<int>(std::char_traits<char>::length(w)) + 1;
        }
        s += "\x1b[0m\r\n";
        // After every fourth line's CR LF a vitals tag follows.
        if (++line % 4 == 0)
            s += ";shp;87 100 45 60 120 120;ehp;";
    }
    return s;
}

void BM_process_socket_data(benchmark::State &state) {
    // Generation stops at the first line past 1,048,576 bytes, so the stream is slightly longer.
    const std::string stream = make_stream(1 << 20);
    counting_sink sink;
    orvo_stream_parser parser(sink);
    // Reset only once: the parser's state carries from one iteration into the next.
    parser.reset();
    for (auto _ : state) {
        // Fed in 10000-byte chunks, as the connection hands them over.
        for (size_t off = 0; off < stream.size(); off += 10000) {
            size_t n = std::min<size_t>(10000, stream.size() - off);
            parser.process(stream.data() + off, static_cast<int>(n));
        }
        benchmark::DoNotOptimize(sink.text_bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_process_socket_data);

} // namespace

BENCHMARK_MAIN();
