// Finds which of many patterns a line may match in one pass. Every pattern
// goes into one Hyperscan database that reports, in a single scan, the
// patterns that matched; a regular expression Hyperscan cannot take exactly
// goes in as a prefilter (it may report more, never less), and one it cannot
// take at all is kept on a short list that is always a candidate. The caller
// confirms each candidate with PCRE2, which also gives the captures.
// Without Hyperscan, or on a processor it cannot run on, every regular
// expression is a candidate and PCRE2 alone decides; plain text is looked
// for with memmem first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "automation/automation_defs.h"

struct matcher_pattern {
    std::string text;
    pattern_kind kind;
};

class trigger_matcher {
  public:
    trigger_matcher();
    ~trigger_matcher();
    trigger_matcher(const trigger_matcher &) = delete;
    trigger_matcher &operator=(const trigger_matcher &) = delete;

    // Replaces the set. Patterns must already compile in PCRE2. With
    // `use_hyperscan` false (or when Hyperscan is unusable) no database is
    // made.
    void build(const std::vector<matcher_pattern> &patterns, bool use_hyperscan);
    void clear();

    // The indexes of the patterns the line may match, ascending. Allocates
    // nothing: the list was sized by build.
    const std::vector<unsigned> &candidates(const char *line, size_t length);

    bool scans() const { return database_ != nullptr; }
    size_t prefiltered() const { return prefiltered_; }
    size_t unscanned() const { return always_.size(); }

    static bool hyperscan_usable();

  private:
    void build_database(const std::vector<matcher_pattern> &patterns);
    void scan(const char *line, size_t length);

    std::vector<matcher_pattern> patterns_;
    void *database_ = nullptr;     // hs_database_t
    void *scratch_ = nullptr;      // hs_scratch_t
    std::vector<unsigned> always_; // checked on every line
    std::vector<unsigned> found_;
    size_t count_ = 0;
    size_t prefiltered_ = 0;
};
