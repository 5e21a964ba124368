/*
 * Provides case-insensitive word matching, argument stepping and integer detection on
 * NUL-terminated byte strings, plus malloc-owned string slots and a line reader. Word matching
 * stops at is_word_space characters and gives up after 400 bytes. A string slot holds either null
 * or text from copy_string; free_string and replace_string keep it that way.
 */
#include "util.h"

#include <cstdlib>
#include <cstring>

namespace {

inline unsigned char fold(unsigned char c) {
    // Only A to Z are folded; bytes at or above 128 compare as they are.
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

} // namespace

// Returns the matched length when word, up to its first space or end, is a prefix of keyword of at
// least min_length characters, and 0 otherwise. "lo" against "look" gives 2 with a minimum of 2
// and 0 with a minimum of 3.
int is_abbrev(const char *word, const char *keyword, int min_length) {
    if (!word || !keyword)
        return 0;
    const unsigned char *w = reinterpret_cast<const unsigned char *>(word);
    const unsigned char *k = reinterpret_cast<const unsigned char *>(keyword);
    if (fold(w[0]) != fold(k[0]))
        return 0;
    // The first byte was compared above, so a one-letter word reaches the length test at i = 1. A
    // word of 400 or more bytes never matches.
    for (int i = 1; i < 400; i++) {
        if (w[i] == 0 || is_word_space(w[i]))
            return i < min_length ? 0 : i;
        if (fold(w[i]) != fold(k[i]))
            return 0;
    }
    return 0;
}

// Returns 1 when both strings hold the same first word, ignoring case. A space or the end in one
// must meet a space or the end in the other, so "get all" and "GET" match.
int wordcmp(const char *a, const char *b) {
    if (!a || !b)
        return 0;
    for (int i = 0; i < 400; i++) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        ca = is_word_space(ca) ? 0 : fold(ca);
        cb = is_word_space(cb) ? 0 : fold(cb);
        if (ca != cb)
            return 0;
        if (ca == 0)
            return 1;
    }
    return 0;
}

// Skips leading spaces, the first word and the spaces after it, and returns the start of the
// second word, or null when there is none; "  take lamp" gives "lamp".
const char *next_arg(const char *text) {
    if (!text)
        return nullptr;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (is_word_space(*p))
        p++;
    if (!*p)
        return nullptr;
    while (*p && !is_word_space(*p))
        p++;
    while (is_word_space(*p))
        p++;
    if (!*p)
        return nullptr;
    return reinterpret_cast<const char *>(p);
}

char *next_arg(char *text) {
    return const_cast<char *>(next_arg(static_cast<const char *>(text)));
}

int is_int(const char *text, int *value) {
    if (!text)
        return 0;
    // Only the first one or two characters are checked, so "12abc" counts as an integer, and
    // strtoll reads its value as 12.
    bool looks = (text[0] >= '0' && text[0] <= '9') ||
                 (text[0] == '-' && text[1] >= '0' && text[1] <= '9') || text[0] == '+';
    if (!looks)
        return 0;
    if (value) {
        // atoi without its undefined behaviour on overflow: saturate instead.
        long long v = std::strtoll(text, nullptr, 10);
        // "99999999999" stores 2147483647.
        if (v > 2147483647LL)
            v = 2147483647LL;
        if (v < -2147483648LL)
            v = -2147483648LL;
        *value = static_cast<int>(v);
    }
    return 1;
}

// Copies at most size - 1 bytes and terminates whenever size is positive. Returns the count
// copied; "hello" with size 4 gives "hel" and 3.
int safe_strcpy(char *dst, const char *src, int size) {
    if (size <= 0)
        return 0;
    if (!src || size <= 1) {
        dst[0] = 0;
        return 0;
    }
    int n = 0;
    while (n < size - 1 && src[n]) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = 0;
    return n;
}

char *copy_string(const char *src) {
    size_t n = std::strlen(src);
    char *p = static_cast<char *>(std::malloc(n + 1));
    std::memcpy(p, src, n + 1);
    return p;
}

char *copy_string(const char *src, int n) {
    if (n < 0)
        n = 0;
    // Only the text up to its first NUL within n bytes is copied, though the buffer has room for n
    // bytes.
    size_t len = strnlen(src, static_cast<size_t>(n));
    char *p = static_cast<char *>(std::malloc(static_cast<size_t>(n) + 1));
    std::memcpy(p, src, len);
    p[len] = 0;
    return p;
}

// The slot is nulled after freeing, so a second call does nothing.
void free_string(const char **slot) {
    if (*slot) {
        std::free(const_cast<char *>(*slot));
        *slot = nullptr;
    }
}

const char *replace_string(const char **slot, const char *src) {
    // Copy first so that replacing a slot with its own text stays valid.
    char *copy = copy_string(src);
    free_string(slot);
    *slot = copy;
    return copy;
}

// Reads up to a line feed, NUL or end of file; the terminator is consumed and not stored. Returns
// 0 only when the file was already at its end, otherwise a positive number; "ab\n" into ten bytes
// gives "ab" and 3.
int fget_line(FILE *file, char *buf, int size) {
    int c = std::fgetc(file);
    if (c == EOF)
        return 0;
    // With no room for text, the first byte is consumed and dropped, and the line still counts as
    // read.
    if (size <= 1) {
        if (size == 1)
            buf[0] = 0;
        return 1;
    }
    if (c == '\n' || c == 0) {
        buf[0] = 0;
        return 1;
    }
    int n = 0;
    for (;;) {
        buf[n++] = static_cast<char>(c);
        // A full buffer stops the read, and the rest of the line stays in the file for the next
        // call.
        if (n == size - 1) {
            buf[n] = 0;
            return size;
        }
        c = std::fgetc(file);
        if (c == EOF || c == '\n' || c == 0)
            break;
    }
    buf[n] = 0;
    return n + 1;
}
