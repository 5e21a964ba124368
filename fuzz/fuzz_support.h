// Shared by the fuzz targets and the tests that replay their findings.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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
