#include "util/plain_text.h"

#include <cstring>

namespace {

// Decodes one code point at text[*i] and advances *i. A lead byte takes the
// continuation bytes that follow it, as many as it announces and as are
// there; a stray continuation byte stands for its low six bits; other
// invalid lead bytes and incomplete sequences stand for '.'.
unsigned decode_one(const unsigned char *text, size_t length, size_t *i) {
    unsigned char b = text[(*i)++];
    int more;
    unsigned cp;
    if (b < 0x80)
        return b;
    if ((b & 0xC0) == 0x80)
        return b & 0x3F;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        cp = b & 0x07;
    } else {
        return '.';
    }
    while (more > 0 && *i < length && (text[*i] & 0xC0) == 0x80) {
        cp = cp << 6 | (text[(*i)++] & 0x3F);
        more--;
    }
    // A sequence cut short (a Latin-1 byte, say) would otherwise decode to
    // its lead bits, a control character; and an over-long spelling of 0 is
    // a character, not the end of the text.
    return more > 0 || cp == 0 ? 0x80 : cp;
}

char plain_char(unsigned cp) {
    if (cp == 9 || cp == 10 || cp == 13 || (cp >= 32 && cp <= 126))
        return static_cast<char>(cp);
    return '.';
}

template <class Out> void print_plain(const char *utf8, size_t length, Out &&out) {
    const unsigned char *text = reinterpret_cast<const unsigned char *>(utf8);
    size_t i = 0;
    while (i < length) {
        unsigned cp = decode_one(text, length, &i);
        if (cp == 0)
            return;
        out(plain_char(cp));
    }
}

} // namespace

void utf8_buffer_print(const char *utf8, size_t length, Buffer &out) {
    if (utf8)
        print_plain(utf8, length, [&](char c) { out.append(c); });
}

void utf8_buffer_print(const char *utf8, Buffer &out) {
    if (utf8)
        utf8_buffer_print(utf8, std::strlen(utf8), out);
}

void utf8_string_print(const char *utf8, size_t length, std::string &out) {
    if (utf8)
        print_plain(utf8, length, [&](char c) { out += c; });
}
