/*
 * Tests how the command line is answered before the client starts. run puts a program name in
 * front of the arguments, calls answer_command_line with a temporary file as output, and returns
 * the status with everything printed. Status 0 goes with the version and help answers, and -1 with
 * the arguments that start the client. Help text built from given hosts is checked separately.
 */
#include "app/command_line.h"

#include "app/help_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct answer {
    int status;
    std::string printed;
};

// args is taken by value, so inserting the program name leaves the caller's list alone. The file
// is rewound before reading, because writing left its position at the end.
answer run(std::vector<const char *> args) {
    args.insert(args.begin(), "varnholm");
    std::FILE *out = std::tmpfile();
    int status = answer_command_line(int(args.size()), const_cast<char **>(args.data()), out);
    std::string printed;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;)
        printed += char(c);
    std::fclose(out);
    return {status, printed};
}

} // namespace

TEST(CommandLine, VersionAndHelpEndTheProgramOtherArgumentsStartIt) {
    EXPECT_EQ(run({"--version"}).printed,
              std::string("Varnholm client ") + client_version_text + "\n");
    EXPECT_EQ(run({"-V"}).status, 0);
    EXPECT_EQ(run({"--help"}).printed.rfind("Usage: varnholm", 0), 0u);
    EXPECT_EQ(run({"--display", ":1", "-h"}).status, 0);
    // The update check's "-n", the toolkit's own options and nothing at all
    // start the client; so does a "--version" after "--".
    for (auto args : std::vector<std::vector<const char *>>{
             {}, {"-n"}, {"--display", ":1"}, {"--", "--version"}}) {
        answer a = run(args);
        EXPECT_EQ(a.status, -1);
        EXPECT_EQ(a.printed, "");
    }
}

TEST(CommandLine, HelpShowsTheHostsInUse) {
    command_line_hosts hosts{"game.example.org", 4000, "web.example.org:8000", "127.0.0.1"};
    std::string help = command_line_help_text("/usr/bin/varnholm", hosts);
    EXPECT_EQ(help.rfind("Usage: /usr/bin/varnholm [--version | --help]\n", 0), 0u);
    for (const char *shown : {"VARNHOLM_HOST        game server, host or host:port    now "
                              "game.example.org\n",
                              "now 4000\n", "now web.example.org:8000\n", "VARNHOLM_TRANSCRIPT"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
}
