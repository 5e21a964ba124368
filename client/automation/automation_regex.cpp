/*
 * Wraps PCRE2 for the automation: a pattern is compiled once, with the plain kinds made literal
 * and anchored as their kind asks, then matched against each line using match data that the caller
 * makes and frees. The results stay in that data. capture_range reads the offsets of one capture
 * from it, and substitute_captures builds a command by putting captured text in place of the
 * references in a template.
 */
#include "automation/automation_regex.h"

// Set before the include so the pcre2_ names resolve to the 8-bit library, whose types the header
// declares.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <utility>

automation_regex::~automation_regex() {
    pcre2_code_free(code_);
}

// The moved-from object is left without code, so its destructor frees nothing the new one now
// owns.
automation_regex::automation_regex(automation_regex &&other) noexcept
    : code_(other.code_), captures_(other.captures_) {
    other.code_ = nullptr;
}

// Swapping hands this object's old pattern to other, whose destructor then frees it.
automation_regex &automation_regex::operator=(automation_regex &&other) noexcept {
    std::swap(code_, other.code_);
    std::swap(captures_, other.captures_);
    return *this;
}

bool automation_regex::compile(const std::string &pattern, pattern_kind kind, std::string &error,
                               size_t &error_offset) {
    uint32_t options = 0;
    // A plain kind compiles as a literal, so regex metacharacters in it match themselves; line
    // must then match the whole subject, start only its beginning.
    if (kind != pattern_kind::regex)
        options |= PCRE2_LITERAL;
    if (kind == pattern_kind::line)
        options |= PCRE2_ANCHORED | PCRE2_ENDANCHORED;
    if (kind == pattern_kind::start)
        options |= PCRE2_ANCHORED;
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code *compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                         pattern.size(), options, &code, &offset, nullptr);
    if (!compiled) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        error = reinterpret_cast<const char *>(message);
        error_offset = offset;
        return false;
    }
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE); // without JIT it still matches
    // The old pattern is freed only after the new one compiled, so a failed compile leaves the
    // previous pattern in use.
    pcre2_code_free(code_);
    code_ = compiled;
    uint32_t count = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &count);
    captures_ = static_cast<int>(count);
    return true;
}

int automation_regex::match(const char *subject, size_t length, size_t start,
                            pcre2_match_data *data) const {
    if (!code_ || start > length)
        return 0;
    int rc =
        pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject), length, start, 0, data, nullptr);
    if (rc == 0) // more captures than the data holds: the ones it holds are set
        rc = static_cast<int>(pcre2_get_ovector_count(data));
    // A negative result, whether no match or a matching error, also comes back as 0.
    return rc > 0 ? rc : 0;
}

int automation_regex::capture_number(const std::string &name) const {
    if (!code_)
        return -1;
    int n = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
    return n > 0 ? n : -1;
}

pcre2_match_data *make_match_data(int captures) {
    // One more offset pair than there are captures, for the whole match: 2 captures give 3 pairs.
    return pcre2_match_data_create(static_cast<uint32_t>(captures + 1), nullptr);
}

void free_match_data(pcre2_match_data *data) {
    pcre2_match_data_free(data);
}

bool capture_range(pcre2_match_data *data, int count, int n, size_t &begin, size_t &end) {
    if (n < 0 || n >= count)
        return false;
    PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data);
    // A group that took no part in the match is left unset.
    if (ovector[2 * n] == PCRE2_UNSET)
        return false;
    begin = ovector[2 * n];
    end = ovector[2 * n + 1];
    return end >= begin;
}

namespace {

// A NUL byte is always kept, because strchr would find the strip set's own terminator for it.
void append_stripped(std::string &out, const char *text, size_t length, const char *strip) {
    for (size_t i = 0; i < length; i++)
        if (!strip || !std::strchr(strip, text[i]) || text[i] == 0)
            out += text[i];
}

// The capture a reference at templ[at] (just after the '$') names, and the
// length of the reference; -1 when it names none.
int reference_at(const std::string &templ, size_t at, const automation_regex &regex, size_t &used) {
    if (at >= templ.size())
        return -1;
    char c = templ[at];
    // Only one digit is read, so "$12" is capture 1 followed by a literal "2".
    if (c >= '0' && c <= '9') {
        used = 1;
        return c - '0';
    }
    if (c != '{')
        return -1;
    size_t close = templ.find('}', at);
    if (close == std::string::npos)
        return -1;
    used = close - at + 1;
    // An unknown name gives -1; the caller then writes the '$' and carries on from the '{', so the
    // whole reference stays as text.
    return regex.capture_number(templ.substr(at + 1, close - at - 1));
}

} // namespace

std::string substitute_captures(const std::string &templ, const char *subject,
                                const automation_regex &regex, pcre2_match_data *data, int count,
                                const char *strip) {
    std::string out;
    for (size_t i = 0; i < templ.size(); i++) {
        if (templ[i] != '$') {
            out += templ[i];
            continue;
        }
        if (i + 1 < templ.size() && templ[i + 1] == '$') {
            out += '$';
            i++;
            continue;
        }
        size_t used = 0;
        int n = reference_at(templ, i + 1, regex, used);
        if (n < 0) {
            out += '$';
            continue;
        }
        size_t begin = 0, end = 0;
        // A digit reference to a capture that is unset or beyond count inserts nothing, yet its
        // characters are still consumed.
        if (capture_range(data, count, n, begin, end))
            append_stripped(out, subject + begin, end - begin, strip);
        i += used;
    }
    return out;
}
