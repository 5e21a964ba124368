// One compiled PCRE2 pattern (with JIT where the processor has it), and the
// substitution of its captures into a command.
#pragma once

#include <cstddef>
#include <string>

#include "automation/automation_defs.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

class automation_regex {
  public:
    automation_regex() = default;
    ~automation_regex();
    automation_regex(automation_regex &&other) noexcept;
    automation_regex &operator=(automation_regex &&other) noexcept;
    automation_regex(const automation_regex &) = delete;
    automation_regex &operator=(const automation_regex &) = delete;

    // Compiles `pattern` of the given kind (plain kinds as literals). On
    // failure returns false with PCRE2's message and the offset in the
    // pattern where it found the error.
    bool compile(const std::string &pattern, pattern_kind kind, std::string &error,
                 size_t &error_offset);
    bool valid() const { return code_ != nullptr; }

    // Searches from `start`; returns the number of captures set (at least 1)
    // or 0 when there is no match. The positions are in `data`.
    int match(const char *subject, size_t length, size_t start,
              pcre2_real_match_data_8 *data) const;
    int capture_count() const { return captures_; }
    int capture_number(const std::string &name) const;

  private:
    pcre2_real_code_8 *code_ = nullptr;
    int captures_ = 0;
};

// Match data large enough for `captures` capture groups; freed by the caller
// with free_match_data.
pcre2_real_match_data_8 *make_match_data(int captures);
void free_match_data(pcre2_real_match_data_8 *data);
// The start and end of capture `n` of the last match, or false if unset.
bool capture_range(pcre2_real_match_data_8 *data, int count, int n, size_t &begin, size_t &end);

// Replaces $0..$9 (the match and its captures), ${name} (a named capture)
// and $$ (a dollar) in `templ`. `strip` is removed from every captured text
// inserted. Unknown references stay as they are.
std::string substitute_captures(const std::string &templ, const char *subject,
                                const automation_regex &regex, pcre2_real_match_data_8 *data,
                                int count, const char *strip);
