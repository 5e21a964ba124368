// Shared by the fuzz targets and the tests that replay their findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Collects the first broken check of a run.
class fuzz_checker {
  public:
    std::string failure;
    void fail(const std::string &what) {
        if (failure.empty())
            failure = what;
    }
};

// A stream target's input starts with N header bytes that choose how it is
// run (an input shorter than that is all stream, under a zero header).
template <size_t N> const uint8_t *input_header(const uint8_t *data, size_t size) {
    static const uint8_t zero[N] = {};
    return size >= N ? data : zero;
}

// Feeds the stream behind the header to the parser in chunks of
// header[0] % 64 + 1 bytes, so that every state is also resumed midway.
template <size_t N, class Parser> void feed_stream(Parser &parser, const uint8_t *data, size_t size) {
    const uint8_t *header = input_header<N>(data, size);
    const uint8_t *stream = size >= N ? data + N : data;
    size_t length = size >= N ? size - N : size;
    size_t chunk = header[0] % 64 + 1;
    parser.reset();
    for (size_t off = 0; off < length; off += chunk) {
        size_t n = length - off < chunk ? length - off : chunk;
        parser.process(reinterpret_cast<const char *>(stream) + off, static_cast<int>(n));
    }
}

// Ends the fuzz run when a check failed, naming the check.
inline void abort_on_failure(const char *target, const std::string &failure) {
    if (failure.empty())
        return;
    std::fprintf(stderr, "%s: %s\n", target, failure.c_str());
    std::abort();
}

// The files of `dir` (tests/inputs: captured server streams and fuzz
// findings) as (path, bytes); empty when there is no such directory.
inline std::vector<std::pair<std::string, std::string>> captured_inputs(const char *dir) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return inputs;
    for (const auto &entry : fs::directory_iterator(dir, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(entry.path().string(),
                            std::string((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>()));
    }
    return inputs;
}
