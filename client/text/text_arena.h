// Append-only byte storage kept in fixed 64 KiB blocks. Text never moves once
// written, growing never copies what is already there, and the only slack is
// the unused tail of the last block, so a long scrollback costs one byte per
// byte of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class text_arena {
  public:
    static constexpr int kBlockBits = 16;
    static constexpr uint64_t kBlockSize = uint64_t(1) << kBlockBits;
    static constexpr uint64_t kBlockMask = kBlockSize - 1;

    uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void append(const char *p, size_t n);
    void append(char c) {
        if ((size_ & kBlockMask) == 0 && (size_ >> kBlockBits) >= blocks_.size())
            add_block();
        blocks_[size_ >> kBlockBits][size_ & kBlockMask] = c;
        size_++;
    }

    unsigned char at(uint64_t offset) const {
        return static_cast<unsigned char>(blocks_[offset >> kBlockBits][offset & kBlockMask]);
    }

    // Calls f(const char *piece, int length) for each contiguous piece of
    // [begin, end); pieces break only at block boundaries.
    template <class F> void for_each_piece(uint64_t begin, uint64_t end, F &&f) const {
        while (begin < end) {
            uint64_t block_end = (begin | kBlockMask) + 1;
            uint64_t stop = end < block_end ? end : block_end;
            f(&blocks_[begin >> kBlockBits][begin & kBlockMask], static_cast<int>(stop - begin));
            begin = stop;
        }
    }

    void copy_out(uint64_t begin, uint64_t end, std::string &out) const;

    // Drops all text and gives the blocks back to the system.
    void clear();

    // Heap bytes held, for the memory benchmark.
    size_t heap_bytes() const {
        return blocks_.size() * kBlockSize + blocks_.capacity() * sizeof(blocks_[0]);
    }

  private:
    void add_block();

    std::vector<std::unique_ptr<char[]>> blocks_;
    uint64_t size_ = 0;
};
