/*
 * Builds one Hyperscan database from a list of trigger patterns and answers, line by line, which
 * pattern indexes are worth confirming. build copies the patterns and hands them to
 * build_database, which narrows the compiled set until Hyperscan accepts it; any pattern it has to
 * leave out goes into always_. candidates then runs one scan that fills found_ and appends each
 * always_ entry that may_match does not rule out. The database and scratch space belong to the
 * matcher, and clear frees them; both build and the destructor call clear.
 */
#include "automation/trigger_matcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef VARNHOLM_HAVE_HYPERSCAN
#include <hs.h>
#endif

namespace {

// Whether a line can match a pattern of a plain kind, without PCRE2; a
// regular expression always can.
bool may_match(const matcher_pattern &p, const char *line, size_t length) {
    const std::string &t = p.text;
    switch (p.kind) {
    case pattern_kind::text:
        return memmem(line, length, t.data(), t.size()) != nullptr;
    case pattern_kind::start:
        // The length test comes first, so memcmp never reads past the end of the line: a start
        // pattern "You" against the line "Yo" fails without any bytes being compared.
        return length >= t.size() && std::memcmp(line, t.data(), t.size()) == 0;
    case pattern_kind::line:
        return length == t.size() && std::memcmp(line, t.data(), t.size()) == 0;
    // Regular expressions end up here, so they are always kept and the caller's PCRE2 check
    // decides them.
    default:
        return true;
    }
}

#ifdef VARNHOLM_HAVE_HYPERSCAN

// Plain text as a Hyperscan expression that matches exactly those bytes.
std::string literal_expression(const std::string &text) {
    // Every byte except letters, digits and space is escaped, so no Hyperscan syntax can come from
    // the text. For example, "a.b" becomes "a\x2eb". The hex buffer holds the four characters of
    // one escape plus the terminating NUL.
    std::string out;
    char hex[5];
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == ' ') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

std::string expression_for(const matcher_pattern &p) {
    switch (p.kind) {
    case pattern_kind::line:
        // A line pattern is anchored at both ends and a start pattern only at the front. Plain
        // text falls to the default branch and stays unanchored, so it can match anywhere in the
        // line.
        return "^" + literal_expression(p.text) + "$";
    case pattern_kind::start:
        return "^" + literal_expression(p.text);
    case pattern_kind::regex:
        return p.text;
    default:
        return literal_expression(p.text);
    }
}

// Returning 0 lets the scan run on and collect every match. With HS_FLAG_SINGLEMATCH each id is
// reported at most once per scan, which keeps found_ within the count_ entries that build
// reserved.
int on_match(unsigned id, unsigned long long, unsigned long long, unsigned, void *context) {
    static_cast<std::vector<unsigned> *>(context)->push_back(id);
    return 0;
}

#endif

} // namespace

trigger_matcher::trigger_matcher() = default;

trigger_matcher::~trigger_matcher() {
    clear();
}

bool trigger_matcher::hyperscan_usable() {
#ifdef VARNHOLM_HAVE_HYPERSCAN
    return hs_valid_platform() == HS_SUCCESS;
#else
    return false;
#endif
}

void trigger_matcher::clear() {
#ifdef VARNHOLM_HAVE_HYPERSCAN
    hs_free_scratch(static_cast<hs_scratch_t *>(scratch_));
    hs_free_database(static_cast<hs_database_t *>(database_));
#endif
    scratch_ = nullptr;
    database_ = nullptr;
    always_.clear();
    found_.clear();
    patterns_.clear();
    count_ = 0;
    prefiltered_ = 0;
}

void trigger_matcher::build(const std::vector<matcher_pattern> &patterns, bool use_hyperscan) {
    clear();
    patterns_ = patterns;
    count_ = patterns.size();
    // found_ never holds more than count_ ids, because the ids in the database and those in
    // always_ never overlap. This is why candidates never has to grow the vector.
    found_.reserve(count_);
    if (count_ > 0 && use_hyperscan && hyperscan_usable())
        build_database(patterns);
    // build_database appends to always_ in the order Hyperscan refuses patterns, not in index
    // order.
    std::sort(always_.begin(), always_.end()); // candidates come in trigger order
    // There is no database when Hyperscan is off or unusable, when the set is empty, or when
    // build_database gave up. In that case every index is checked on every line and may_match
    // alone filters them.
    if (!database_) {
        always_.clear();
        for (unsigned i = 0; i < count_; i++)
            always_.push_back(i);
    }
}

#ifdef VARNHOLM_HAVE_HYPERSCAN

// Compiles all patterns; each one Hyperscan refuses is tried again as a
// prefilter and then left to PCRE2 alone, so the loop ends after at most two
// rounds per pattern.
void trigger_matcher::build_database(const std::vector<matcher_pattern> &patterns) {
    std::vector<std::string> expressions;
    std::vector<unsigned> flags, ids;
    for (unsigned i = 0; i < count_; i++) {
        expressions.push_back(expression_for(patterns[i]));
        // HS_FLAG_ALLOWEMPTY lets a regex that can match the empty string compile instead of being
        // refused.
        unsigned f = HS_FLAG_SINGLEMATCH;
        if (patterns[i].kind == pattern_kind::regex)
            f |= HS_FLAG_ALLOWEMPTY;
        flags.push_back(f);
        ids.push_back(i);
    }
    while (!ids.empty()) {
        std::vector<const char *> texts;
        for (unsigned id : ids)
            texts.push_back(expressions[id].c_str());
        std::vector<unsigned> id_flags;
        for (unsigned id : ids)
            id_flags.push_back(flags[id]);
        hs_database_t *db = nullptr;
        hs_compile_error_t *error = nullptr;
        // The ids array is passed as the Hyperscan ids, so matches report the original pattern
        // indexes even after refused entries have been erased from ids.
        if (hs_compile_multi(texts.data(), id_flags.data(), ids.data(),
                             static_cast<unsigned>(ids.size()), HS_MODE_BLOCK, nullptr, &db,
                             &error) == HS_SUCCESS) {
            hs_scratch_t *scratch = nullptr;
            // If scratch space cannot be allocated, the database is freed and the loop stops,
            // which leads to the fallback where every pattern is checked.
            if (hs_alloc_scratch(db, &scratch) != HS_SUCCESS) {
                hs_free_database(db);
                break;
            }
            database_ = db;
            scratch_ = scratch;
            return;
        }
        // error->expression indexes this round's ids, not patterns. It is negative when the error
        // is not tied to a single expression.
        int bad = error ? error->expression : -1;
        hs_free_compile_error(error);
        if (bad < 0 || static_cast<size_t>(bad) >= ids.size())
            break; // not one pattern's fault: PCRE2 takes them all
        unsigned id = ids[static_cast<size_t>(bad)];
        // A regex refused for the first time is retried as a prefilter. A regex refused a second
        // time, or a refused plain-text pattern, moves to always_.
        if (patterns[id].kind == pattern_kind::regex && !(flags[id] & HS_FLAG_PREFILTER)) {
            flags[id] |= HS_FLAG_PREFILTER;
            prefiltered_++;
            continue;
        }
        // prefiltered_ counts only the prefiltered patterns that stay in the database, so a
        // pattern that is dropped takes its count back.
        if (flags[id] & HS_FLAG_PREFILTER)
            prefiltered_--;
        always_.push_back(id);
        ids.erase(ids.begin() + bad);
    }
    // Control reaches here only when no database was kept: either the loop stopped early or every
    // pattern was refused. For example, with three patterns all refused, ids runs empty and
    // always_ is cleared here. build then refills always_ with 0, 1 and 2.
    always_.clear();
    prefiltered_ = 0;
}

void trigger_matcher::scan(const char *line, size_t length) {
    // hs_scan takes an unsigned length, so the size_t length is narrowed.
    if (database_)
        hs_scan(static_cast<hs_database_t *>(database_), line, static_cast<unsigned>(length), 0,
                static_cast<hs_scratch_t *>(scratch_), on_match, &found_);
}

#else

void trigger_matcher::build_database(const std::vector<matcher_pattern> &) {}

void trigger_matcher::scan(const char *, size_t) {}

#endif

const std::vector<unsigned> &trigger_matcher::candidates(const char *line, size_t length) {
    found_.clear();
    scan(line, length);
    // always_ is already ascending, so found_ needs sorting only when the scan added ids. For
    // example, a scan that reports 5 then 2, followed by a passing always_ entry 3, gives {5, 2,
    // 3}, which sorts to {2, 3, 5}.
    bool scanned = !found_.empty();
    for (unsigned id : always_)
        if (may_match(patterns_[id], line, length))
            found_.push_back(id);
    if (scanned)
        std::sort(found_.begin(), found_.end());
    return found_;
}
