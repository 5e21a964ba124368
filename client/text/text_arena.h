// Append-only byte storage for text: the text of every run lies back to back
// and is addressed by its offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "text/paged_array.h"

class text_arena {
  public:
    uint64_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    void append(const char *p, size_t n) { bytes_.append(p, n); }
    void append(char c) { bytes_.push_back(c); }
    // Room at the end for writing in place, then commit() what was written.
    char *tail_room(size_t *room) { return bytes_.tail_room(room); }
    void commit(size_t n) { bytes_.commit(n); }
    unsigned char at(uint64_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }

    // Calls f(const char *piece, int length) for each contiguous piece of
    // [begin, end).
    template <class F> void for_each_piece(uint64_t begin, uint64_t end, F &&f) const {
        bytes_.for_each_piece(begin, end,
                              [&](const char *p, size_t n) { f(p, static_cast<int>(n)); });
    }

    // As for_each_piece, stopping after the first piece for which f
    // returns true.
    template <class F> bool for_each_piece_until(uint64_t begin, uint64_t end, F &&f) const {
        return bytes_.for_each_piece_until(
            begin, end, [&](const char *p, size_t n) { return f(p, static_cast<int>(n)); });
    }

    // The offset of the first byte c in [begin, end), or end.
    uint64_t find(uint64_t begin, uint64_t end, char c) const {
        uint64_t at = begin, found = end;
        bytes_.for_each_piece_until(begin, end, [&](const char *p, size_t n) {
            if (const void *hit = std::memchr(p, c, n)) {
                found = at + static_cast<uint64_t>(static_cast<const char *>(hit) - p);
                return true;
            }
            at += n;
            return false;
        });
        return found;
    }

    void copy_out(uint64_t begin, uint64_t end, std::string &out) const {
        for_each_piece(begin, end, [&](const char *p, int n) { out.append(p, n); });
    }

    void clear() { bytes_.clear(); }
    void swap(text_arena &o) { bytes_.swap(o.bytes_); }
    size_t heap_bytes() const { return bytes_.heap_bytes(); }

  private:
    paged_array<char> bytes_;
};
