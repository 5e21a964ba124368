#include <gtest/gtest.h>

#include <string>

#include "util/plain_text.h"

namespace {

TEST(PlainText, Table) {
    struct {
        std::string in;
        const char *out;
    } cases[] = {
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"caf\xc3\xa9", "caf."},          // U+00E9: one '.'
        {"\xe2\x82\xac!", ".!"},          // three-byte sequence
        {"\xf0\x9f\x98\x80x", ".x"},      // four-byte sequence
        {"\x01\x1b\x7f", "..."},          // controls and DEL
        {"\xe9x", ".x"},                  // lead byte without continuation
        {"\xe2\x82", "."},                // sequence cut short by the end
        {"\xa1", "!"},                    // stray continuation: its low six bits
        {"\xff\xfe", ".."},               // never valid as a lead byte
        {"\xc0\x80z", ".z"},              // over-long zero is not the end
        {std::string("ab\0cd", 5), "ab"}, // a real zero ends the text
    };
    for (const auto &c : cases) {
        Buffer out;
        utf8_buffer_print(c.in.data(), c.in.size(), out);
        EXPECT_STREQ(out.text, c.out) << c.in;
        std::string unbounded;
        utf8_string_print(c.in.data(), c.in.size(), unbounded);
        EXPECT_EQ(unbounded, c.out);
    }
}

TEST(PlainText, BufferCutsAt7999ButStringDoesNot) {
    std::string big(9000, 'a');
    Buffer out;
    utf8_buffer_print(big.c_str(), out);
    EXPECT_EQ(out.length, 7999);
    std::string all;
    utf8_string_print(big.data(), big.size(), all);
    EXPECT_EQ(all.size(), 9000u);
}

} // namespace
