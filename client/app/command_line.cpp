/*
 * Answers --help and --version before the client starts. answer_command_line scans the arguments
 * and builds the help with the hosts current_hosts reads from the connection settings. It writes
 * to the given stream and turns a write failure into status 1. Help wins when both options are
 * given, and -1 means neither was asked.
 */
#include "app/command_line.h"

#include "app/help_texts.h"
#include "net/connect_settings.h"

#include <cstring>

namespace {

std::string host_text(const host_setting &h) {
    // A zero port leaves the host text alone; host "example" with port 4000 gives "example:4000".
    return h.port ? h.host + ":" + std::to_string(h.port) : h.host;
}

command_line_hosts current_hosts() {
    // Loads the settings first so connect_address and connect_port hold their values before they
    // are read.
    init_connect_settings();
    command_line_hosts hosts;
    hosts.server = connect_address;
    hosts.port = connect_port;
    hosts.web = host_text(web_host());
    hosts.help = host_text(help_host());
    return hosts;
}

bool asks_for(int argc, char **argv, const char *long_name, const char *short_name) {
    for (int i = 1; i < argc; i++) {
        // Null entries are skipped rather than compared.
        if (!argv[i])
            continue;
        // Arguments after "--" are not options, so "prog -- --help" starts the client.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        // Only exact matches count: "--help=x" or a combined "-hV" asks for nothing.
        if (std::strcmp(argv[i], long_name) == 0 || std::strcmp(argv[i], short_name) == 0)
            return true;
    }
    return false;
}

} // namespace

std::string command_line_version_text() {
    return std::string("Varnholm client ") + client_version_text + "\n";
}

std::string command_line_help_text(const char *program, const command_line_hosts &hosts) {
    std::string text = "Usage: ";
    // A null or empty program name falls back to "varnholm".
    text += program && *program ? program : "varnholm";
    text += " [--version | --help]\n"
            "\n"
            "The desktop client for Varnholm, a text role-playing game. It opens its\n"
            "window and connects to the game server at once. Type your commands in the\n"
            "line at the bottom of the window; \"//help\" lists the client's keys.\n"
            "\n"
            "Options:\n"
            "  -V, --version  print the client's version and end\n"
            "  -h, --help     print this text and end\n"
            "\n"
            "Environment (each overrides the setting the client was built with):\n"
            "  VARNHOLM_HOST        game server, host or host:port    now ";
    text += hosts.server + "\n";
    text += "  VARNHOLM_PORT        game server port                  now ";
    text += std::to_string(hosts.port) + "\n";
    text += "  VARNHOLM_WEB_HOST    game web site (sound pack, updates, links),\n"
            "                       host or host:port                 now ";
    text += hosts.web + "\n";
    text += "  VARNHOLM_HELP_HOST   help server, host or host:port    now ";
    text += hosts.help + "\n";
    text += "  VARNHOLM_TRANSCRIPT  file that receives every text written to the main\n"
            "                       window, as plain text\n"
            "\n"
            "Settings, the sound pack and downloaded updates live in ~/Library/Varnholm.\n";
    return text;
}

int answer_command_line(int argc, char **argv, std::FILE *out) {
    std::string text;
    if (asks_for(argc, argv, "--help", "-h"))
        text = command_line_help_text(argv[0], current_hosts());
    else if (asks_for(argc, argv, "--version", "-V"))
        text = command_line_version_text();
    else
        return -1;
    std::fputs(text.c_str(), out);
    // Status 0 only when the flush succeeds and the stream has no error flag; otherwise 1, so a
    // failed write ends as a failure.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}
