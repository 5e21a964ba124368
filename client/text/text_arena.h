// Append-only byte storage for text: the text of every run lies back to back
// and is addressed by its offset.
#pragma once

#include <cstdint>
#include <string>

#include "text/paged_array.h"

class text_arena {
  public:
    uint64_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    void append(const char *p, size_t n) { bytes_.append(p, n); }
    void append(char c) { bytes_.push_back(c); }
    unsigned char at(uint64_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }

    // Calls f(const char *piece, int length) for each contiguous piece of
    // [begin, end).
    template <class F> void for_each_piece(uint64_t begin, uint64_t end, F &&f) const {
        bytes_.for_each_piece(begin, end,
                              [&](const char *p, size_t n) { f(p, static_cast<int>(n)); });
    }

    void copy_out(uint64_t begin, uint64_t end, std::string &out) const {
        for_each_piece(begin, end, [&](const char *p, int n) { out.append(p, n); });
    }

    void clear() { bytes_.clear(); }
    size_t heap_bytes() const { return bytes_.heap_bytes(); }

  private:
    paged_array<char> bytes_;
};
