// The echo of a typed line, as a saved log shows it.
#include <gtest/gtest.h>

#include <cstdio>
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
         "<span class=\"bwhite\">\n-------------------------------------------------------------------------</span>"},
        // An empty line gets no separator and no extra line feed.
        {"", true,
         "<span class=\"white\">\n</span><span class=\"byellow\">&gt;&lt;</span>"},
    };
    for (const auto &c : cases) {
        EchoDisplay d;
        write_local_echo(d.ansi, c.line, c.separator);
        EXPECT_EQ(d.body(), c.html) << c.line << " " << c.separator;
    }
}
