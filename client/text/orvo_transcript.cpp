/*
 * Writes the appended text to a file opened for appending whenever flush runs; reopening and
 * destruction flush and close the current file first.
 */
#include "text/orvo_transcript.h"

#include <cstdlib>

orvo_transcript::~orvo_transcript() {
    flush();
    if (file_)
        std::fclose(file_);
}

bool orvo_transcript::open(const char *path) {
    if (file_) {
        flush();
        std::fclose(file_);
    }
    // A null or empty path, such as an unset variable, leaves no file open, and append then
    // collects nothing.
    file_ = path && *path ? std::fopen(path, "ab") : nullptr;
    return file_ != nullptr;
}

bool orvo_transcript::open_from_environment() {
    return open(std::getenv("VARNHOLM_TRANSCRIPT"));
}

void orvo_transcript::flush() {
    if (!file_ || pending_.empty())
        return;
    std::fwrite(pending_.data(), 1, pending_.size(), file_);
    std::fflush(file_);
    // A flood leaves a large buffer behind; keep only a small one.
    if (pending_.capacity() > 65536)
        std::string().swap(pending_);
    else
        pending_.clear();
}
