/*
 * Checks extract_url against a table of texts and positions in them, where each case either
 * expects no link (return 0) or expects the link around that position written into a Buffer with
 * its first and last character indices. A second test checks is_allowed_url_char against a rule
 * computed for all 256 byte values, and checks is_url_header on a few prefixes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "text/url_extractor.h"

namespace {

struct UrlCase {
    const char *text;
    int pos;
    const char *url; // nullptr: no link
    // Inclusive indices into text: the 24-character link starting at 4 ends at 27 (4 + 24 - 1).
    int start, end;
};

TEST(UrlExtractor, Table) {
    const UrlCase cases[] = {
        {"see http://example.com/a?b=1 now", 8, "http://example.com/a?b=1", 4, 27},
        {"see http://example.com/a?b=1 now", 4, "http://example.com/a?b=1", 4, 27},
        {"go to www.varnholm.net.", 10, "www.varnholm.net", 6, 21},
        {"(https://x.org/p)", 3, "https://x.org/p", 1, 15},
        {"ftp://files.example.com", 0, "ftp://files.example.com", 0, 22},
        // Letters written right before a scheme prefix are not part of it.
        {"xxhttp://host.com", 12, "http://host.com", 2, 16},
        // From the letters on it is no scheme, and "://" is no port.
        {"xxhttp://host.com", 0, nullptr, 0, 0},
        {"visit example.com/page", 8, "example.com/page", 6, 21},
        {"visit example.com/x:8080", 8, "example.com/x:8080", 6, 23},
        {"visit example.com:8080/x", 8, nullptr, 0, 0}, // colon right after the ending
        {"a.b.de", 0, "a.b.de", 0, 5},
        {"trail example.info,", 7, "example.info", 6, 17},
        // Not links.
        {"nothing here", 2, nullptr, 0, 0},
        {"me@example.com", 5, nullptr, 0, 0},
        {"http://user@host.com", 3, "http://user@host.com", 0, 19},
        {"version1.2", 3, nullptr, 0, 0},
        {"example.museum", 2, nullptr, 0, 0},
        {"example.COM", 2, nullptr, 0, 0},
        {"example.com:x", 2, nullptr, 0, 0},
        {"host:abc.com", 2, nullptr, 0, 0},
        {"example.co.uk", 2, "example.co.uk", 0, 12},
        {"say \"word.com\"", 4, nullptr, 0, 0},
        {"short", 99, nullptr, 0, 0},
        {"short", -1, nullptr, 0, 0},
        {"...", 1, nullptr, 0, 0},
        {"www.x", 0, "www.x", 0, 4},
        {"caf\xe9.com", 0, nullptr, 0, 0},
    };
    for (const UrlCase &c : cases) {
        Buffer out;
        int start = -1, end = -1;
        int found = extract_url(out, c.text, c.pos, &start, &end);
        if (!c.url) {
            // out.text is printed to show what a wrongly found link was.
            EXPECT_EQ(found, 0) << c.text << " @" << c.pos << " gave " << out.text;
            continue;
        }
        // ASSERT ends the test on a miss, so out.text is read only after a found link.
        ASSERT_EQ(found, 1) << c.text << " @" << c.pos;
        EXPECT_STREQ(out.text, c.url);
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(UrlExtractor, CharacterClasses) {
    for (int c = 0; c < 256; c++) {
        // Only printable ASCII, without space and these nine marks, is allowed: 'a' is, '(' and
        // 0xE9 are not.
        bool expected = c > 0x20 && c < 0x7F && !std::strchr("!\"'()*<>`", c);
        EXPECT_EQ(is_allowed_url_char(static_cast<char>(c)), expected ? 1 : 0) << c;
    }
    EXPECT_EQ(is_url_header("https://"), 1);
    // Scheme matching is case-sensitive, and a prefix short of "://" is no header.
    EXPECT_EQ(is_url_header("HTTP://x"), 0);
    EXPECT_EQ(is_url_header("http:/"), 0);
}

} // namespace
