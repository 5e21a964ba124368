// Shared by the fuzz targets and the tests that replay their findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>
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
template <size_t N, class Parser>
void feed_stream(Parser &parser, const uint8_t *data, size_t size) {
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

// The bytes of the file at path; false when it cannot be opened.
inline bool read_whole_file(const std::string &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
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
        std::string bytes;
        read_whole_file(entry.path().string(), bytes);
        inputs.emplace_back(entry.path().string(), bytes);
    }
    return inputs;
}

// Every file of the folders through run (a target's run_<name>); the broken
// checks, one "path: failure" line each, or the empty string.
template <class Run> std::string replay_folders(std::initializer_list<const char *> dirs, Run run) {
    std::string failures;
    for (const char *dir : dirs)
        for (const auto &[path, bytes] : captured_inputs(dir)) {
            std::string failure =
                run(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            if (!failure.empty())
                failures += path + ": " + failure + "\n";
        }
    return failures;
}

// A record target's input: records separated by NUL bytes (a tag's payload
// is terminated text and never holds one), each a byte that picks what
// happens and the payload. Calls each(which, payload) for every record that
// is not empty.
template <class Each> void for_each_record(const uint8_t *data, size_t size, Each each) {
    const char *text = reinterpret_cast<const char *>(data);
    size_t start = 0;
    while (start < size) {
        const void *nul = std::memchr(text + start, 0, size - start);
        const size_t end = nul ? size_t(static_cast<const char *>(nul) - text) : size;
        if (end > start)
            each(uint8_t(text[start]), std::string(text + start + 1, end - start - 1));
        start = end + 1;
    }
}

// A new folder for a target's files, in memory where /dev/shm exists,
// removed with everything in it when the process ends.
inline std::string private_folder(const char *name) {
    static std::vector<std::string> made;
    std::string dir = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                      "/varnholm-" + name + "-XXXXXX";
    if (!mkdtemp(&dir[0]))
        std::abort();
    if (made.empty())
        std::atexit([] {
            for (const std::string &d : made) {
                std::error_code error;
                std::filesystem::remove_all(d, error);
            }
        });
    made.push_back(dir);
    return dir;
}
