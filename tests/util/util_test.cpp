/*
 * Tests the helpers in util, Buffer and NRandom: word matching, argument splitting, integer
 * parsing, string copies and owned slots, line reading, the buffer's cap and the random generator.
 * Each test writes its edge cases down as expectations: empty and null input, words over the
 * length limit, truncation, overflow and repeatable sequences.
 */
#include "util/buffer.h"
#include "util/nrandom.h"
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Each row is word, keyword, minimum length and expected result. A match returns how many
// characters of word matched, stopping at the first space or tab and ignoring case; "nort" with a
// minimum of 5 and "northx" give 0.
TEST(WordHelpers, IsAbbrev) {
    struct {
        const char *word, *keyword;
        int min, expected;
    } cases[] = {
        {"n", "north", 1, 1},       {"No", "north", 2, 2},         {"nort", "north", 5, 0},
        {"northx", "north", 1, 0},  {"north east", "north", 1, 5}, {"", "north", 0, 0},
        {"//QUIT", "//quit", 6, 6}, {"//qui", "//quit", 6, 0},     {"x", nullptr, 1, 0},
        {"n\tx", "north", 1, 1},    {"conne", "connect", 1, 5},
    };
    for (auto &c : cases)
        EXPECT_EQ(is_abbrev(c.word, c.keyword, c.min), c.expected) << c.word;
    // A 400-byte word gives 0 while 399 bytes still match, which pins the word length limit
    // between the two.
    std::string huge(400, 'a');
    std::string key(500, 'a');
    EXPECT_EQ(is_abbrev(huge.c_str(), key.c_str(), 1), 0) << "400-byte words never match";
    EXPECT_EQ(is_abbrev(huge.substr(0, 399).c_str(), key.c_str(), 1), 399);
}

// wordcmp compares without case only up to the first blank of the first string and returns 1 on a
// match, so "help" against "helper" is 0; 400 equal bytes give 0, and 399 give 1.
TEST(WordHelpers, WordcmpAndNextArg) {
    EXPECT_EQ(wordcmp("Help me", "HELP"), 1);
    EXPECT_EQ(wordcmp("help", "helper"), 0);
    EXPECT_EQ(wordcmp("on\tAB", "ON"), 1);
    std::string a(400, 'x'), b(400, 'x');
    EXPECT_EQ(wordcmp(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(wordcmp(a.substr(0, 399).c_str(), b.substr(0, 399).c_str()), 1);

    // next_arg skips the first word and the blanks after it and returns a pointer into the same
    // string, or null when nothing follows.
    EXPECT_STREQ(next_arg("  save   now please"), "now please");
    EXPECT_EQ(next_arg("save   "), nullptr);
    EXPECT_EQ(next_arg(static_cast<const char *>(nullptr)), nullptr);
    EXPECT_EQ(next_arg("   "), nullptr);
    char buf[] = "c 4000";
    char *rest = next_arg(buf);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest, buf + 2);
}

// Parsing takes an optional sign and stops at the first non-digit. A leading space, or "-" with no
// digit, fails; "+" alone succeeds with 0; an overflowing number is clamped to 2147483647.
TEST(WordHelpers, IsInt) {
    struct {
        const char *text;
        int result, value;
    } cases[] = {{"-5x", 1, -5}, {"-x", 0, 0},     {" 5", 0, 0},
                 {"+", 1, 0},    {"12abc", 1, 12}, {"99999999999", 1, 2147483647},
                 {"", 0, 0}};
    for (auto &c : cases) {
        int v = 0;
        EXPECT_EQ(is_int(c.text, &v), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // A null result pointer is allowed; null text gives 0.
    EXPECT_EQ(is_int(nullptr, nullptr), 0);
    EXPECT_EQ(is_int("7", nullptr), 1);
}

TEST(StringOwnership, CopiesAndSlots) {
    char dst[8] = "zzzzzzz";
    // At most size-1 bytes are copied, followed by a terminator, and the count is returned: size 4
    // gives "abc" and 3, size 1 gives "" and 0, and a null source leaves an empty string.
    EXPECT_EQ(safe_strcpy(dst, "abcdef", 4), 3);
    EXPECT_STREQ(dst, "abc");
    EXPECT_EQ(safe_strcpy(dst, "abcdef", 1), 0);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(safe_strcpy(dst, nullptr, 8), 0);
    EXPECT_STREQ(dst, "");

    // At most the given length is copied, or less when the text is shorter; the result is released
    // with free.
    char *p = copy_string("hello", 3);
    EXPECT_STREQ(p, "hel");
    free(p);
    p = copy_string("hi", 10);
    EXPECT_STREQ(p, "hi");
    free(p);

    const char *slot = nullptr;
    replace_string(&slot, "one");
    EXPECT_STREQ(slot, "one");
    // free_string leaves the slot null, so calling it a second time does nothing.
    replace_string(&slot, slot); // replacing a slot with its own text stays valid
    EXPECT_STREQ(slot, "one");
    free_string(&slot);
    EXPECT_EQ(slot, nullptr);
    free_string(&slot);
}

TEST(FgetLine, LinesCrNulAndLongLines) {
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    const char bytes[] = {'a', 'b', '\r', '\n', 'c', 'd'};
    fwrite(bytes, 1, sizeof bytes, f);
    rewind(f);
    char buf[16];
    // The return value counts the line's bytes plus its end. "ab\r\n" gives 4 and keeps the '\r';
    // "cd" at end of file gives 3; an exhausted file gives 0.
    EXPECT_EQ(fget_line(f, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "ab\r");
    EXPECT_EQ(fget_line(f, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "cd");
    EXPECT_EQ(fget_line(f, buf, sizeof buf), 0);
    fclose(f);

    f = tmpfile();
    fwrite("\nxy\0z", 1, 5, f);
    fputs("0123456789", f);
    rewind(f);
    // A NUL byte ends a line the way a newline does. A line that doesn't fit fills size-1 bytes
    // and returns size: with 5, "z012" and 5.
    EXPECT_EQ(fget_line(f, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(fget_line(f, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "xy");
    EXPECT_EQ(fget_line(f, buf, 5), 5) << "a line longer than the buffer fills it";
    EXPECT_STREQ(buf, "z012");
    fclose(f);
}

// Appends past 7999 characters are dropped and the text stays terminated. Byte 7998 is 'a' + 7998
// % 26, that is 'a' + 16.
TEST(BufferTest, CutsAt7999) {
    Buffer b;
    for (int i = 0; i < 9000; i++)
        b.append(static_cast<char>('a' + i % 26));
    EXPECT_EQ(b.length, 7999);
    EXPECT_EQ(b.text[7999], 0);
    EXPECT_EQ(b.text[7998], 'a' + 7998 % 26);
    b.clear();
    // An append with a count takes only that many bytes; a null string adds nothing.
    b.append("abc", 2);
    b.append(static_cast<const char *>(nullptr));
    EXPECT_STREQ(b.text, "ab");
}

// Two generators with the same seed give the same sequence. One step of seed 1 adds 809430660 and
// 362436689 to give 1171867349, which is below 2^32, so the output is that sum and the carry is 0.
TEST(NRandomTest, SequencesAndSnapshot) {
    NRandom a(42), b(42);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(a.rnd(), b.rnd());
    // Known first outputs of seed 1 pin the arithmetic down.
    NRandom c(1);
    uint64_t t = 1ull * 809430660ull + 362436689ull;
    EXPECT_EQ(c.iterate(), static_cast<uint32_t>(t));
    EXPECT_EQ(c.carry, static_cast<uint32_t>(t >> 32));

    NRandom d(7), e(7);
    // Stirring in a value with << runs 17 steps even for 0; reset brings the generator back to the
    // start of its seed's sequence.
    d << 0;
    for (int i = 0; i < 17; i++)
        e.iterate();
    EXPECT_EQ(d.rnd(), e.rnd()) << "stirring 0 still advances 17 steps";
    d.reset();
    NRandom f(7);
    EXPECT_EQ(d.rnd(), f.rnd());

    // frnd stays within 0 to 1 and xrand(6) within 0 to 5; xrand(0) gives 0.
    for (int i = 0; i < 1000; i++) {
        float x = a.frnd();
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, 1.0f);
        int r = xrand(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
    }
    EXPECT_EQ(xrand(0), 0);
}
