/*
 * Stores appended bytes in fixed-size blocks. The running size_ gives both the block, by its high
 * bits, and the place within it, by its masked low bits.
 */
#include "text/text_arena.h"

#include <cstring>

void text_arena::add_block() { blocks_.emplace_back(new char[kBlockSize]); }

void text_arena::append(const char *p, size_t n) {
    while (n > 0) {
        // A block is added only on a block boundary with no block there yet. For example, with
        // 4096-byte blocks an append at size 4096 adds the second.
        if ((size_ & kBlockMask) == 0 && (size_ >> kBlockBits) >= blocks_.size())
            add_block();
        uint64_t room = kBlockSize - (size_ & kBlockMask);
        size_t take = n < room ? n : static_cast<size_t>(room);
        std::memcpy(&blocks_[size_ >> kBlockBits][size_ & kBlockMask], p, take);
        size_ += take;
        p += take;
        n -= take;
    }
}

void text_arena::copy_out(uint64_t begin, uint64_t end, std::string &out) const {
    for_each_piece(begin, end, [&](const char *piece, int n) { out.append(piece, n); });
}

void text_arena::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    size_ = 0;
}
