// Finding text in a window's scrollback, and the word and line a double or
// triple click selects. Both read the store's text as one byte sequence, so
// a match or a word that wraps across display lines is found whole, and a
// match found before a re-wrap is still the same bytes afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class orvo_text_store;

class text_search {
  public:
    enum direction { older, newer };

    // How many match positions are kept at most at a time, per half: a
    // query like "e" over 100 MB of scrollback has millions of matches, so
    // only those around the current one are held (at most twice this many,
    // 8 bytes each); the others are counted, and found again by a scan when
    // stepping leaves the kept stretch.
    static constexpr size_t default_kept = size_t(1) << 16;
    explicit text_search(size_t kept = default_kept) : kept_(kept < 2 ? 2 : kept) {}

    // A new query; the matches are found again by the next run. The query is
    // taken as the store would show it: high bytes become '.', tabs spaces,
    // other control bytes are dropped.
    void set_query(const std::string &query, bool match_case);
    const std::string &query() const { return query_; }
    bool match_case() const { return match_case_; }

    // Searches the whole store afresh. The current match stays on the same
    // text when it still matches, else moves to the nearest older match
    // (the newest when there is none older).
    void run(const orvo_text_store &store);
    // Searches only what was appended since the last run or update; starts
    // over when the store has been cleared. Cheap enough for every tick.
    void update(const orvo_text_store &store);
    void reset();

    // Every match in the store, kept or not.
    size_t count() const { return total_; }
    // The kept stretch of match offsets in the store's text, oldest first;
    // matches do not overlap. matches()[0] is match number first_kept().
    const std::vector<uint64_t> &matches() const { return window_; }
    size_t first_kept() const { return first_; }
    size_t query_length() const { return query_.size(); }
    // Number of the current match among all (0 is the oldest), or -1.
    long current() const { return current_; }
    // Store offset of the current match, or UINT64_MAX.
    uint64_t current_offset() const;
    // Moves to the next older or newer match, going round at either end.
    // With no current match, older starts from the newest and newer from the
    // oldest, as if the search began below the last line. False when there
    // is no match.
    bool step(const orvo_text_store &store, direction dir);

    // "3 of 12", "not found", or "" for an empty query. Matches are counted
    // from the oldest.
    std::string status() const;

    // Selects the current match in the store (its display lines and
    // offsets); false when there is none or the store has lost it.
    bool select_current(orvo_text_store &store) const;
    // The display line where the current match begins, or -1.
    int current_line(const orvo_text_store &store) const;
    // The byte range of the logical line holding the current match (what
    // the window highlights); false when there is none.
    bool current_logical_line(const orvo_text_store &store, uint64_t *begin, uint64_t *end) const;

  private:
    // Calls found(offset) for each match in [begin, end) that starts at or
    // after *next_allowed, oldest first, and moves *next_allowed past it;
    // found returns false to end the scan.
    template <class F>
    void scan(const orvo_text_store &store, uint64_t begin, uint64_t end, uint64_t *next_allowed,
              F &&found) const;
    template <class F>
    bool scan_buffer(const char *p, size_t n, uint64_t at, uint64_t floor, uint64_t *next_allowed,
                     F &&found) const;
    // A match found by the incremental update: kept when the kept stretch
    // reaches the newest match, dropping its oldest half when it is full.
    void keep_new(uint64_t offset, size_t index);
    // Finds the matches around match number `index` again and keeps them.
    void load_around(const orvo_text_store &store, size_t index);
    bool kept(long index) const {
        return index >= 0 && size_t(index) >= first_ && size_t(index) < first_ + window_.size();
    }

    std::string query_;
    std::string folded_; // the query, lower case when not matching case
    bool match_case_ = false;
    size_t kept_;
    std::vector<uint64_t> window_; // offsets of matches first_ .. first_ + size - 1
    size_t first_ = 0;
    size_t total_ = 0;
    long current_ = -1;
    uint64_t searched_end_ = 0; // store text searched so far
    uint64_t next_allowed_ = 0; // matches may not start before this
};

// Bytes that belong to a word for double-click selection: letters, digits
// and "_-./:" so that links and names stay whole.
bool is_word_byte(unsigned char c);

// The byte range [*begin, *end) of the word at `offset` of the store's text,
// bounded by its logical line; empty when the byte there is no word byte.
void word_range_at(const orvo_text_store &store, uint64_t offset, uint64_t *begin, uint64_t *end);
// The byte range of the logical line (display lines joined across wraps,
// without the line feed) that holds `offset`.
void logical_line_range_at(const orvo_text_store &store, uint64_t offset, uint64_t *begin,
                           uint64_t *end);

// Selects the byte range [begin, end) in the store as a drag would; false
// (and nothing selected) when it is empty.
bool select_text_range(orvo_text_store &store, uint64_t begin, uint64_t end);
// Double and triple click at (line, offset) of the display: selects the word
// or the whole logical line. False when there is nothing to select.
bool select_word_at(orvo_text_store &store, int line, int offset);
bool select_logical_line_at(orvo_text_store &store, int line, int offset);
