#include "text/url_extractor.h"

#include <cstring>

int is_url_header(const char *s) {
    return std::strncmp(s, "http://", 7) == 0 || std::strncmp(s, "https://", 8) == 0 ||
           std::strncmp(s, "ftp://", 6) == 0;
}

int is_allowed_url_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E)
        return 0;
    // Only printable ASCII is allowed, and spaces, quotes, parentheses, angle brackets, '*', '!'
    // and '`' end a URL.
    return std::strchr(" !\"'()*<>`", c) == nullptr;
}

namespace {

bool is_trim_char(char c) {
    return c == '.' || c == ',' || c == '?';
}

bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

// Without a scheme or "www.": a colon may only introduce a port number, and
// some full stop must be followed by 2 to 4 lower-case letters that end the
// text or are followed by '/'.
bool looks_like_host(const char *url, int n) {
    for (int i = 0; i < n; i++)
        if (url[i] == ':' && !(url[i + 1] >= '0' && url[i + 1] <= '9'))
            return false;
    for (int i = 0; i < n; i++) {
        if (url[i] != '.')
            continue;
        int letters = 0;
        while (i + 1 + letters < n && is_lower(url[i + 1 + letters]))
            letters++;
        // For "example.com/x", "com" is three letters followed by '/', so it counts as a host.
        char after = url[i + 1 + letters];
        if (letters >= 2 && letters <= 4 && (after == 0 || after == '/'))
            return true;
    }
    return false;
}

} // namespace

int extract_url(Buffer &out, const char *text, int pos, int *start, int *end) {
    int length = static_cast<int>(std::strlen(text));
    if (pos < 0 || pos >= length || !is_allowed_url_char(text[pos]))
        return 0;
    int s = pos;
    while (!is_url_header(text + s) && s > 0 && is_allowed_url_char(text[s - 1]))
        s--;
    int e = pos;
    // The terminating NUL is not allowed, so this stops at the text's end.
    while (is_allowed_url_char(text[e + 1]))
        e++;
    while (s < e && is_trim_char(text[s]))
        s++;
    // Trailing punctuation is dropped: "a.org." ends at the 'm'.
    while (e > s && is_trim_char(text[e]))
        e--;
    if (!is_url_header(text + s) && s < e)
        for (int i = s; i < e; i++)
            if (text[i] == '@')
                return 0;
    if (s > e)
        return 0;
    int first = out.length;
    out.append(text + s, e - s + 1);
    const char *url = out.text + first;
    int n = out.length - first;
    if (!std::memchr(url, '.', n))
        return 0;
    if (!is_url_header(url) && std::strncmp(url, "www.", 4) != 0 && !looks_like_host(url, n))
        return 0;
    *start = s;
    *end = e;
    return 1;
}
