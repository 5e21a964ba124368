// A sequence of runs of text, each a length and a 32-bit colour, in four
// bytes a run: 16 bits of length and 16 bits naming the colour in a table of
// the colours seen. A run longer than 65,535 bytes is kept as several, and
// appending in the colour of the last run lengthens it. Every 64th run also
// has its start offset kept, so the run holding an offset is found by a
// binary search and a walk of at most 64 runs.
//
// A window rarely shows more than a few hundred colours; past 65,535
// different ones (a developer fill in random colours) the colour of each
// further run is kept beside it in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "text/paged_array.h"

class color_runs {
  public:
    uint64_t total() const { return total_; }
    bool empty() const { return runs_.empty(); }
    size_t run_count() const { return runs_.size(); }

    // Adds `length` bytes in `color`; nothing for a length of 0.
    void append(uint32_t color, uint64_t length) {
        // Text appended in the colour of the last run, or in a colour seen
        // lately, is the usual case, and is kept apart from the rest so that
        // it costs a few instructions (the whole of it, inlined, made every
        // call save and restore a row of registers first).
        if (length == 0)
            return;
        if (color == last_color_ && !runs_.empty()) {
            uint32_t &last = runs_.back();
            if (length <= kMaxLength - (last >> 16)) {
                last += static_cast<uint32_t>(length) << 16;
                total_ += length;
                return;
            }
        } else if (length <= kMaxLength && runs_.size() % kBlock != 0) {
            uint32_t index = recent_index(color);
            if (index != kWide) {
                runs_.push_back(static_cast<uint32_t>(length) << 16 | index);
                total_ += length;
                last_color_ = color;
                return;
            }
        }
        append_rest(color, length);
    }

    // f(uint64_t from, uint64_t to, uint32_t color) for each run that
    // overlaps [begin, end), cut to that range. Runs of the same colour
    // that follow each other are given as one.
    template <class F> void for_each(uint64_t begin, uint64_t end, F &&f) const {
        if (begin >= end || begin >= total_)
            return;
        // The last block that starts at or before `begin`.
        size_t block = blocks_.last_not_after(begin, [](const block_start &b) { return b.start; });
        size_t i = block * kBlock;
        uint64_t at = blocks_[block].start;
        uint64_t wide = blocks_[block].wide_before;
        bool open = false;
        uint64_t open_from = 0;
        uint32_t open_color = 0;
        for (; i < runs_.size() && at < end; i++) {
            uint32_t r = runs_[i];
            uint64_t length = r >> 16;
            uint32_t color = (r & 0xFFFF) == kWide ? wide_[wide++] : colors_[r & 0xFFFF];
            uint64_t next = at + length;
            if (next > begin) {
                uint64_t from = at > begin ? at : begin;
                if (open && color != open_color) {
                    f(open_from, from, open_color);
                    open = false;
                }
                if (!open) {
                    open = true;
                    open_from = from;
                    open_color = color;
                }
            }
            at = next;
        }
        if (open)
            f(open_from, at < end ? at : end, open_color);
    }

    void clear() {
        runs_.clear();
        blocks_.clear();
        wide_.clear();
        colors_.clear();
        colors_.shrink_to_fit();
        index_.clear();
        for (cached &c : cache_)
            c = cached();
        total_ = 0;
    }

    size_t heap_bytes() const {
        return runs_.heap_bytes() + blocks_.heap_bytes() + wide_.heap_bytes() +
               colors_.capacity() * sizeof(uint32_t) +
               index_.size() * (sizeof(uint32_t) + sizeof(uint16_t) + 2 * sizeof(void *));
    }

    void swap(color_runs &o) {
        runs_.swap(o.runs_);
        blocks_.swap(o.blocks_);
        wide_.swap(o.wide_);
        colors_.swap(o.colors_);
        index_.swap(o.index_);
        std::swap(cache_, o.cache_);
        std::swap(total_, o.total_);
        std::swap(last_color_, o.last_color_);
        std::swap(last_index_, o.last_index_);
        std::swap(last_index_color_, o.last_index_color_);
    }

  private:
    static constexpr uint64_t kMaxLength = 0xFFFF;
    static constexpr uint32_t kWide = 0xFFFF;
    static constexpr size_t kBlock = 64;
    static constexpr int kCacheBits = 5;
    struct cached {
        uint32_t color = 0;
        uint16_t index = kWide; // kWide: empty
    };
    struct block_start {
        uint64_t start;
        uint64_t wide_before; // runs before this block whose colour is in wide_
    };

    __attribute__((noinline)) void append_rest(uint32_t color, uint64_t length) {
        if (!runs_.empty() && color == last_color_) {
            uint32_t &last = runs_.back();
            uint64_t room = kMaxLength - (last >> 16);
            uint64_t take = length < room ? length : room;
            last += static_cast<uint32_t>(take) << 16;
            total_ += take;
            length -= take;
        }
        if (length > 0) {
            uint32_t index = index_of(color);
            while (length > 0) {
                uint64_t take = length < kMaxLength ? length : kMaxLength;
                push_run(static_cast<uint32_t>(take) << 16 | index, color);
                length -= take;
            }
        }
        last_color_ = color;
    }

    // The index of a colour of the last run or the small table; kWide
    // when it is in neither.
    uint32_t recent_index(uint32_t color) {
        if (!colors_.empty() && color == last_index_color_)
            return last_index_;
        const cached &slot = cache_[(color * 2654435761u) >> (32 - kCacheBits)];
        if (slot.index == kWide || slot.color != color)
            return kWide;
        last_index_ = slot.index;
        last_index_color_ = color;
        return slot.index;
    }

    uint32_t index_of(uint32_t color) {
        if (!colors_.empty() && color == last_index_color_)
            return last_index_;
        // Text switches between a handful of colours: a small table in
        // front of the map answers nearly every look-up.
        cached &slot = cache_[(color * 2654435761u) >> (32 - kCacheBits)];
        if (slot.index != kWide && slot.color == color) {
            last_index_ = slot.index;
            last_index_color_ = color;
            return slot.index;
        }
        uint32_t index;
        auto found = index_.find(color);
        if (found != index_.end()) {
            index = found->second;
        } else if (colors_.size() < kWide) {
            index = static_cast<uint32_t>(colors_.size());
            colors_.push_back(color);
            index_.emplace(color, static_cast<uint16_t>(index));
        } else {
            return kWide; // not remembered as the last index: each wide run needs its colour
        }
        slot = {color, static_cast<uint16_t>(index)};
        last_index_ = index;
        last_index_color_ = color;
        return index;
    }

    void push_run(uint32_t run, uint32_t color) {
        if (runs_.size() % kBlock == 0)
            blocks_.push_back({total_, wide_.size()});
        if ((run & 0xFFFF) == kWide)
            wide_.push_back(color);
        runs_.push_back(run);
        total_ += run >> 16;
    }

    paged_array<uint32_t> runs_; // length << 16 | colour index
    paged_array<block_start> blocks_;
    paged_array<uint32_t> wide_;
    std::vector<uint32_t> colors_;
    std::unordered_map<uint32_t, uint16_t> index_;
    cached cache_[1 << kCacheBits];
    uint64_t total_ = 0;
    uint32_t last_color_ = 0;
    uint32_t last_index_ = 0;
    uint32_t last_index_color_ = 0;
};
