// A plain-text copy of everything written to the main display, for players
// who want a running log and for automated tests that read what the client
// showed. Text is collected in memory and written out once per main tick.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class orvo_transcript {
  public:
    orvo_transcript() = default;
    ~orvo_transcript();
    orvo_transcript(const orvo_transcript &) = delete;
    orvo_transcript &operator=(const orvo_transcript &) = delete;

    // Opens `path` for appending; false (and no transcript) if it cannot be
    // opened.
    bool open(const char *path);
    // Opens the file named by VARNHOLM_TRANSCRIPT, if that is set.
    bool open_from_environment();
    bool is_open() const { return file_ != nullptr; }

    void append(const char *text, size_t length) {
        if (file_)
            pending_.append(text, length);
    }
    void flush();

  private:
    FILE *file_ = nullptr;
    std::string pending_;
};
