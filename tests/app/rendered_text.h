// What a log writer puts into a file, read back: the writers render into an
// open FILE.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

inline std::string rendered(const std::function<void(FILE *)> &render) {
    FILE *f = std::tmpfile();
    if (!f)
        return {};
    render(f);
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    std::fclose(f);
    return out;
}
