// What the program answers on its command line before the toolkit starts,
// so that "--version" and "--help" work without a display and open no
// window. Every other argument is left to the toolkit and the update check
// ("-n").
#pragma once

#include <cstdio>
#include <string>

// The game server and web hosts the client would use now: the build's
// settings, or the environment's where it names them.
struct command_line_hosts {
    std::string server;
    int port = 0;
    std::string web;
    std::string help;
};

std::string command_line_version_text();
std::string command_line_help_text(const char *program, const command_line_hosts &hosts);

// Prints the version or the help to `out` when an argument asks for it and
// returns the exit status; returns -1 when the client should start.
int answer_command_line(int argc, char **argv, std::FILE *out);
