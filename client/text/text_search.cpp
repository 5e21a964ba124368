#include "text/text_search.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/orvo_text_store.h"

namespace {

unsigned char fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Bit k is set when (a[k] | or_a) == want_a and (b[k] | or_b) == want_b, for
// the 64 positions of a block. Where the processor has SSE2 this is sixteen
// positions per instruction and a byte mask taken straight into bits; a
// single letter found millions of times then costs little more per match
// than visiting it.
inline uint64_t candidates(const unsigned char *a, const unsigned char *b, unsigned char or_a,
                           unsigned char want_a, unsigned char or_b, unsigned char want_b) {
#if defined(__SSE2__)
    const __m128i oa = _mm_set1_epi8(static_cast<char>(or_a)),
                  wa = _mm_set1_epi8(static_cast<char>(want_a));
    const __m128i ob = _mm_set1_epi8(static_cast<char>(or_b)),
                  wb = _mm_set1_epi8(static_cast<char>(want_b));
    uint64_t bits = 0;
    for (int k = 0; k < 64; k += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + k));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + k));
        __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(x, oa), wa),
                                    _mm_cmpeq_epi8(_mm_or_si128(y, ob), wb));
        bits |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(hit))) << k;
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int k = 0; k < 64; k++)
        bits |= static_cast<uint64_t>(((a[k] | or_a) == want_a) & ((b[k] | or_b) == want_b)) << k;
    return bits;
#endif
}

} // namespace

// ---------------------------------------------------------------- query

void text_search::set_query(const std::string &query, bool match_case) {
    query_.clear();
    for (unsigned char c : query) {
        if (c >= 0x80)
            query_ += '.';
        else if (c == '\t')
            query_ += ' ';
        else if (c >= 0x20 && c != 0x7F)
            query_ += static_cast<char>(c);
    }
    match_case_ = match_case;
    folded_ = query_;
    if (!match_case_)
        for (char &c : folded_)
            c = static_cast<char>(fold(static_cast<unsigned char>(c)));
}

void text_search::reset() {
    window_.clear();
    window_.shrink_to_fit();
    first_ = 0;
    total_ = 0;
    current_ = -1;
    searched_end_ = 0;
    next_allowed_ = 0;
}

// ---------------------------------------------------------------- scanning

template <class F>
void text_search::scan(const orvo_text_store &store, uint64_t begin, uint64_t end,
                       uint64_t *next_allowed, F &&found) const {
    size_t m = folded_.size();
    if (m == 0 || end < begin || end - begin < m)
        return;
    uint64_t at = begin;
    bool go = true;
    std::string seam;
    store.for_each_text_piece(begin, end, [&](const char *p, int n) {
        if (!go)
            return;
        go = scan_buffer(p, static_cast<size_t>(n), at, begin, next_allowed, found);
        at += static_cast<uint64_t>(n);
        // The store keeps its text in pages: look for matches that cross
        // from this page into the next.
        if (go && m > 1 && at < end) {
            uint64_t from = at - std::min<uint64_t>(at - begin, m - 1);
            uint64_t to = std::min<uint64_t>(end, at + (m - 1));
            seam.clear();
            store.for_each_text_piece(from, to, [&](const char *q, int k) { seam.append(q, k); });
            go = scan_buffer(seam.data(), seam.size(), from, begin, next_allowed, found);
        }
    });
}

// Scans one contiguous buffer whose first byte is the store's byte `at`;
// false when found() ended the scan.
template <class F>
bool text_search::scan_buffer(const char *p, size_t n, uint64_t at, uint64_t begin_floor,
                              uint64_t *next_allowed, F &&found) const {
    size_t m = folded_.size();
    if (n < m)
        return true;
    const unsigned char *text = reinterpret_cast<const unsigned char *>(p);
    const unsigned char *pat = reinterpret_cast<const unsigned char *>(folded_.data());
    size_t start = 0;
    uint64_t floor = std::max(*next_allowed, begin_floor);
    if (floor > at)
        start = static_cast<size_t>(std::min<uint64_t>(floor - at, n));
    // Where the next match may begin is written back once, at the end: a
    // store through the pointer per match costs more than the match itself
    // when a single letter is searched.
    bool any = false;
    auto hit = [&](size_t i) {
        start = i + m;
        any = true;
        return found(at + i);
    };
    auto finish = [&](bool go) {
        if (any)
            *next_allowed = at + start;
        return go;
    };
    // A block of 64 positions at a time is filtered on the first and last
    // query byte, in a loop the compiler makes vector code of; only the few
    // positions left are compared in full. Ignoring case, a letter is
    // compared with the 0x20 bit set, which makes 'E' and 'e' alike and no
    // other byte like them. (The library's memmem is slower than this once
    // matches are frequent: it starts over after each one.)
    const bool any_case = !match_case_;
    auto filter = [any_case](unsigned char c) -> unsigned char {
        return any_case && c >= 'a' && c <= 'z' ? 0x20 : 0;
    };
    const unsigned char or_first = filter(pat[0]), first = pat[0];
    const unsigned char or_last = filter(pat[m - 1]), last = pat[m - 1];
    auto full_match = [&](size_t i) {
        for (size_t k = 1; k + 1 < m; k++)
            if ((any_case ? fold(text[i + k]) : text[i + k]) != pat[k])
                return false;
        return true;
    };
    size_t i = start;
    while (i + m + 63 <= n) {
        // One bit per position of the block whose first and last bytes fit.
        uint64_t bits = candidates(text + i, text + i + m - 1, or_first, first, or_last, last);
        for (; bits != 0; bits &= bits - 1) {
            size_t c = i + static_cast<size_t>(__builtin_ctzll(bits));
            if (c >= start && (m < 3 || full_match(c)) && !hit(c))
                return finish(false);
        }
        i += 64;
    }
    for (i = std::max(i, start); i + m <= n; i++) {
        if (i >= start && ((text[i] | or_first) == first) &&
            ((text[i + m - 1] | or_last) == last) && full_match(i) && !hit(i))
            return finish(false);
    }
    return finish(true);
}

// ---------------------------------------------------------------- searching

void text_search::run(const orvo_text_store &store) {
    bool had_current = kept(current_);
    uint64_t was_at = had_current ? window_[size_t(current_) - first_] : UINT64_MAX;
    reset();
    uint64_t size = store.text_size();
    searched_end_ = size;
    // Keep the newest matches up to the old current one (the newest of all
    // when there was none), in a ring, and a few after it.
    std::vector<uint64_t> ring, after;
    size_t up_to_current = 0;
    size_t ring_next = 0; // up_to_current % kept_, without a division per match
    size_t total = 0;
    scan(store, 0, size, &next_allowed_, [&](uint64_t at) {
        total++;
        if (at <= was_at) {
            if (ring.size() < kept_)
                ring.push_back(at);
            else
                ring[ring_next] = at;
            if (++ring_next == kept_)
                ring_next = 0;
            up_to_current++;
        } else if (after.size() < kept_) {
            after.push_back(at);
        }
        return true;
    });
    total_ = total;
    // Oldest first: the ring's oldest entry is where the next would go.
    size_t oldest = ring.size() < kept_ ? 0 : up_to_current % kept_;
    window_.assign(ring.begin() + static_cast<long>(oldest), ring.end());
    window_.insert(window_.end(), ring.begin(), ring.begin() + static_cast<long>(oldest));
    window_.insert(window_.end(), after.begin(), after.end());
    first_ = up_to_current - ring.size();
    if (!had_current || total_ == 0)
        return;
    // On the same text or the nearest older match; the newest when the old
    // one was older than every match.
    size_t now = up_to_current > 0 ? up_to_current - 1 : total_ - 1;
    if (!kept(static_cast<long>(now)))
        load_around(store, now);
    current_ = static_cast<long>(now);
}

void text_search::update(const orvo_text_store &store) {
    uint64_t size = store.text_size();
    if (size < searched_end_) {
        // The store was cleared under us: its offsets mean other text now.
        reset();
        run(store);
        return;
    }
    if (size == searched_end_ || query_.empty())
        return;
    // A match may begin in the last bytes searched and end in the new ones.
    uint64_t m = query_.size();
    uint64_t from = searched_end_ >= m - 1 ? searched_end_ - (m - 1) : 0;
    searched_end_ = size;
    scan(store, std::max(from, next_allowed_), size, &next_allowed_, [&](uint64_t at) {
        keep_new(at, total_++);
        return true;
    });
}

void text_search::keep_new(uint64_t offset, size_t index) {
    if (first_ + window_.size() != index)
        return; // the kept stretch ends before the newest matches
    if (window_.size() >= 2 * kept_) {
        // Full: drop the oldest half, unless the current match is in it;
        // then newer matches are only counted.
        if (current_ >= 0 && size_t(current_) < first_ + kept_)
            return;
        window_.erase(window_.begin(), window_.begin() + static_cast<long>(kept_));
        first_ += kept_;
    }
    window_.push_back(offset);
}

void text_search::load_around(const orvo_text_store &store, size_t index) {
    size_t low = index > kept_ / 2 ? index - kept_ / 2 : 0;
    size_t high = low + kept_;
    window_.clear();
    first_ = low;
    size_t n = 0;
    uint64_t next_allowed = 0;
    // The same scan from the start finds the same matches in the same order.
    scan(store, 0, searched_end_, &next_allowed, [&](uint64_t at) {
        if (n >= low)
            window_.push_back(at);
        return ++n < high;
    });
}

// ---------------------------------------------------------------- moving

bool text_search::step(const orvo_text_store &store, direction dir) {
    update(store);
    long n = static_cast<long>(total_);
    if (n == 0) {
        current_ = -1;
        return false;
    }
    long next;
    if (current_ < 0 || current_ >= n)
        next = dir == older ? n - 1 : 0;
    else if (dir == older)
        next = current_ == 0 ? n - 1 : current_ - 1;
    else
        next = current_ == n - 1 ? 0 : current_ + 1;
    if (!kept(next))
        load_around(store, static_cast<size_t>(next));
    current_ = next;
    return true;
}

uint64_t text_search::current_offset() const {
    return kept(current_) ? window_[size_t(current_) - first_] : UINT64_MAX;
}

std::string text_search::status() const {
    if (query_.empty())
        return "";
    if (total_ == 0)
        return "not found";
    std::string out;
    if (current_ >= 0)
        out = std::to_string(current_ + 1) + " of ";
    return out + std::to_string(total_) + (current_ >= 0 ? "" : " found");
}

int text_search::current_line(const orvo_text_store &store) const {
    uint64_t at = current_offset();
    if (at == UINT64_MAX || at >= store.text_size())
        return -1;
    return store.line_of_offset(at);
}

bool text_search::select_current(orvo_text_store &store) const {
    if (current_line(store) < 0)
        return false;
    uint64_t begin = current_offset();
    return select_text_range(store, begin, begin + query_.size());
}

bool text_search::current_logical_line(const orvo_text_store &store, uint64_t *begin,
                                       uint64_t *end) const {
    if (current_line(store) < 0)
        return false;
    logical_line_range_at(store, current_offset(), begin, end);
    return true;
}

// ---------------------------------------------------------------- words and lines

bool is_word_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/' || c == ':';
}

void word_range_at(const orvo_text_store &store, uint64_t offset, uint64_t *begin, uint64_t *end) {
    *begin = *end = offset;
    uint64_t size = store.text_size();
    if (offset >= size || !is_word_byte(store.text_at(offset)))
        return;
    // A line feed is no word byte, so a word never leaves its logical line.
    uint64_t b = offset, e = offset + 1;
    while (b > 0 && is_word_byte(store.text_at(b - 1)))
        b--;
    while (e < size && is_word_byte(store.text_at(e)))
        e++;
    *begin = b;
    *end = e;
}

void logical_line_range_at(const orvo_text_store &store, uint64_t offset, uint64_t *begin,
                           uint64_t *end) {
    int line = store.line_of_offset(offset);
    int first = line, last = line;
    while (first > 0 && !store.line_hard_newline(first - 1))
        first--;
    while (store.line_exists(last + 1) && !store.line_hard_newline(last))
        last++;
    *begin = store.line_start_offset(first);
    *end = store.line_start_offset(last) + static_cast<uint64_t>(store.line_length(last));
}

bool select_text_range(orvo_text_store &store, uint64_t begin, uint64_t end) {
    store.clear_mouse_selection();
    if (end <= begin || end > store.text_size())
        return false;
    int first = store.line_of_offset(begin);
    int last = store.line_of_offset(end - 1);
    store.anchor_line = first;
    store.anchor_offset = static_cast<int>(begin - store.line_start_offset(first));
    store.cursor_line = last;
    store.cursor_offset = static_cast<int>(end - 1 - store.line_start_offset(last));
    store.selection_active = 1;
    store.sync_selection();
    return true;
}

namespace {

// The store offset of a display position, or false when it is past the
// line's end (a click in the empty space right of the text).
bool offset_of(const orvo_text_store &store, int line, int offset, uint64_t *out) {
    if (!store.line_exists(line) || offset < 0 || offset >= store.line_length(line))
        return false;
    *out = store.line_start_offset(line) + static_cast<uint64_t>(offset);
    return true;
}

} // namespace

bool select_word_at(orvo_text_store &store, int line, int offset) {
    uint64_t at = 0, begin = 0, end = 0;
    if (!offset_of(store, line, offset, &at))
        return false;
    word_range_at(store, at, &begin, &end);
    return select_text_range(store, begin, end);
}

bool select_logical_line_at(orvo_text_store &store, int line, int offset) {
    if (!store.line_exists(line))
        return false;
    uint64_t at = store.line_start_offset(line) +
                  static_cast<uint64_t>(std::max(0, std::min(offset, store.line_length(line))));
    uint64_t begin = 0, end = 0;
    logical_line_range_at(store, at, &begin, &end);
    return select_text_range(store, begin, end);
}
