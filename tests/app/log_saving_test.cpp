// Which writer a chosen log file name gets.
#include "app/log_saving.h"

#include <gtest/gtest.h>

TEST(LogFormat, TheNameChoosesTheFormatAndTheFilterTheRest) {
    const struct {
        const char *path;
        int filter;
        bool plain;
    } cases[] = {
        {"/home/a/session.txt", 0, true},
        {"/home/a/session.TXT", 0, true},
        {"/home/a/session.html", 1, false},
        {"/home/a/session.htm", 1, false},
        {"/home/a/Session.Html", 1, false},
        {"/home/a/session", 0, false},
        {"/home/a/session", 1, true},
        {"/home/a/session.log", 1, true},
        {"/home/a/session.log", 0, false},
        // Only the file's own name counts, and a name that is only the
        // extension is no extension.
        {"/home/a.txt/session", 0, false},
        {"/home/a/.txt", 0, false},
        {"/home/a/.html", 1, true},
        {"", 1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(log_wants_plain_text(c.path, c.filter), c.plain) << c.path << " " << c.filter;
}
