// The echo of a typed line, as a saved log shows it, and the server text
// after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "text/local_echo.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_store_sink.h"

namespace {

struct EchoDisplay : orvo_store_sink {
    EchoDisplay() : orvo_store_sink(text), ansi(*this) { ansi.reset_colors(); }
    orvo_text_store text;
    orvo_ansi_interpreter ansi;

    std::string body() {
        FILE *f = std::tmpfile();
        ansi.render_html_to_file(f, 0);
        std::string out;
        std::rewind(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
        size_t from = out.find("<tt>\n") + 5, to = out.rfind("\n</tt>");
        return out.substr(from, to - from);
    }
    std::string plain() {
        FILE *f = std::tmpfile();
        ansi.render_text_to_file(f);
        std::string out(static_cast<size_t>(std::ftell(f)), '\0');
        std::rewind(f);
        out.resize(std::fread(&out[0], 1, out.size(), f));
        std::fclose(f);
        return out;
    }
};

} // namespace

TEST(LocalEcho, SeparatorLineFeedIsInTheSeparatorsColour) {
    const struct {
        const char *line;
        bool separator;
        const char *html;
    } cases[] = {
        {"look", false,
         "<span class=\"white\">\n</span><span class=\"byellow\">&gt;</span>"
         "<span class=\"white\">look</span><span class=\"byellow\">&lt;</span>"},
        {"look", true,
         "<span class=\"white\">\n\n</span><span class=\"byellow\">&gt;</span>"
         "<span class=\"white\">look</span><span class=\"byellow\">&lt;</span>"
         "<span "
         "class=\"bwhite\">\n----------------------------------------------------------------------"
         "---</span>"},
        // An empty line gets no separator and no extra line feed.
        {"", true, "<span class=\"white\">\n</span><span class=\"byellow\">&gt;&lt;</span>"},
    };
    for (const auto &c : cases) {
        EchoDisplay d;
        write_local_echo(d.ansi, c.line, c.separator);
        EXPECT_EQ(d.body(), c.html) << c.line << " " << c.separator;
    }
}

// A server whose answer does not begin with a line break gets one before it,
// so the answer does not continue the echo's last line; our server's
// answers begin with CR LF and are shown as they come.
TEST(LocalEcho, AnswerStartsOnALineOfItsOwn) {
    const std::string dashes(73, '-');
    const struct {
        bool separator;
        const char *answer;
        std::string shown;
    } cases[] = {
        {true, "You say, \"hello\"\r\n", "\n\n>say hello<\n" + dashes + "\nYou say, \"hello\"\n"},
        {true, "\r\nYou say, \"hello\"\r\n",
         "\n\n>say hello<\n" + dashes + "\nYou say, \"hello\"\n"},
        {true, "\x1b[1;32mYou say\r\n", "\n\n>say hello<\n" + dashes + "\nYou say\n"},
        {false, "You say\r\n", "\n>say hello<\nYou say\n"},
        {false, "\r\nYou say\r\n", "\n>say hello<\nYou say\n"},
    };
    for (const auto &c : cases) {
        EchoDisplay d;
        write_local_echo(d.ansi, "say hello", c.separator);
        d.ansi.display_socket_data(c.answer, int(std::strlen(c.answer)));
        // Only the first text after the echo is looked at.
        d.ansi.display_socket_data("more", 4);
        EXPECT_EQ(d.plain(), c.shown + "more") << c.answer;
    }
    // After the scrollback is cleared there is no echo line to end.
    EchoDisplay d;
    write_local_echo(d.ansi, "look", true);
    d.ansi.clear_scrollback();
    d.ansi.display_socket_data("You see", 7);
    EXPECT_EQ(d.plain(), "You see");
}
