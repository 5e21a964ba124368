// A growing sequence of plain values kept in pages that never move. Small
// stores (a popup, a channel tab) use 16 KiB pages; once a store passes
// 2 MiB it continues in 2 MiB pages, so growing never copies. Only the
// touched part of the last page is resident, so a store wastes less than a
// system page. Past 32 MiB of large pages the kernel may back them with huge
// pages (fewer page faults); the up to 2 MiB that a huge page makes resident
// ahead of the text is then small beside what the store holds. Both bounds
// are parameters: storage that is written once in bulk and soon read back
// (a hidden channel tab's held text) takes huge pages much sooner, because
// on a virtual machine a fault for every 4 KiB page costs more than the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/mman.h>

template <class T, size_t SmallPages = 128, size_t PlainLargePages = 16> class paged_array {
    static_assert((sizeof(T) & (sizeof(T) - 1)) == 0, "element size must be a power of two");

  public:
    static constexpr size_t kSmallPageBytes = size_t(16) << 10;
    static constexpr size_t kSmallPages = SmallPages;
    static constexpr size_t kLargePageBytes = size_t(2) << 20;
    static constexpr size_t kSmallPer = kSmallPageBytes / sizeof(T);
    static constexpr size_t kLargePer = kLargePageBytes / sizeof(T);
    static constexpr size_t kSmallTotal = kSmallPer * kSmallPages;
    static constexpr size_t kPlainLargePages = PlainLargePages;

    paged_array() = default;
    paged_array(const paged_array &) = delete;
    paged_array &operator=(const paged_array &) = delete;
    ~paged_array() { clear(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T &operator[](size_t i) { return pages_[page_of(i)][index_in_page(i)]; }
    const T &operator[](size_t i) const { return pages_[page_of(i)][index_in_page(i)]; }
    T &back() { return (*this)[size_ - 1]; }
    const T &back() const { return (*this)[size_ - 1]; }

    void push_back(const T &v) {
        if (size_ == capacity_)
            add_page();
        (*this)[size_++] = v;
    }

    void append(const T *p, size_t n) {
        while (n > 0) {
            if (size_ == capacity_)
                add_page();
            size_t room = page_end(size_) - size_;
            size_t take = n < room ? n : room;
            std::memcpy(&(*this)[size_], p, take * sizeof(T));
            size_ += take;
            p += take;
            n -= take;
        }
    }

    // The free room at the end of the last page (a new page when it is
    // full), for writing in place; commit() then adds what was written.
    T *tail_room(size_t *room) {
        if (size_ == capacity_)
            add_page();
        *room = page_end(size_) - size_;
        return &(*this)[size_];
    }
    void commit(size_t n) { size_ += n; }

    void swap(paged_array &o) {
        pages_.swap(o.pages_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

    // Calls f(const T *piece, size_t count) for each contiguous piece of
    // [begin, end).
    template <class F> void for_each_piece(size_t begin, size_t end, F &&f) const {
        while (begin < end) {
            size_t stop = page_end(begin) < end ? page_end(begin) : end;
            f(&(*this)[begin], stop - begin);
            begin = stop;
        }
    }

    // As for_each_piece, stopping after the first piece for which f returns
    // true; returns whether one did.
    template <class F> bool for_each_piece_until(size_t begin, size_t end, F &&f) const {
        while (begin < end) {
            size_t stop = page_end(begin) < end ? page_end(begin) : end;
            if (f(&(*this)[begin], stop - begin))
                return true;
            begin = stop;
        }
        return false;
    }

    // The last index i with key((*this)[i]) <= k, for keys that never
    // decrease along the array; 0 when there is none.
    template <class Key> size_t last_not_after(uint64_t k, Key key) const {
        size_t low = 0, high = size_;
        while (low < high) {
            size_t mid = low + (high - low) / 2;
            if (key((*this)[mid]) <= k)
                low = mid + 1;
            else
                high = mid;
        }
        return low > 0 ? low - 1 : 0;
    }

    // Drops every element and gives the pages back.
    void clear() {
        for (size_t p = 0; p < pages_.size(); p++)
            std::free(pages_[p]);
        pages_.clear();
        pages_.shrink_to_fit();
        size_ = capacity_ = 0;
    }

    size_t heap_bytes() const {
        size_t small = pages_.size() < kSmallPages ? pages_.size() : kSmallPages;
        return small * kSmallPageBytes + (pages_.size() - small) * kLargePageBytes +
               pages_.capacity() * sizeof(T *);
    }

  private:
    static size_t page_of(size_t i) {
        return i < kSmallTotal ? i / kSmallPer : kSmallPages + (i - kSmallTotal) / kLargePer;
    }
    static size_t index_in_page(size_t i) {
        return i < kSmallTotal ? i % kSmallPer : (i - kSmallTotal) % kLargePer;
    }
    static size_t page_end(size_t i) {
        if (i < kSmallTotal)
            return (i / kSmallPer + 1) * kSmallPer;
        return kSmallTotal + ((i - kSmallTotal) / kLargePer + 1) * kLargePer;
    }

    void add_page() {
        bool large = pages_.size() >= kSmallPages;
        size_t bytes = large ? kLargePageBytes : kSmallPageBytes;
        void *page = large ? std::aligned_alloc(kLargePageBytes, bytes) : std::malloc(bytes);
        if (!page)
            std::exit(1); // out of memory: nothing sensible is left to do
        if (large && pages_.size() >= kSmallPages + kPlainLargePages)
            madvise(page, bytes, MADV_HUGEPAGE);
        pages_.push_back(static_cast<T *>(page));
        capacity_ += large ? kLargePer : kSmallPer;
    }

    std::vector<T *> pages_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
