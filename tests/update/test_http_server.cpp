/*
 * Starts http_test_server.py in a child process and keeps it running for the life of the object;
 * the file also holds small file and folder helpers for the tests. The constructor empties the
 * request log, forks the child with its standard output on a pipe, and takes the first number the
 * child prints as the port. The destructor sends SIGTERM and reaps the child. requests() reads the
 * log back one line at a time, and temp_folder makes a unique folder under TMPDIR or /tmp and
 * removes it again with rm -rf.
 */
#include "test_http_server.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef HTTP_TEST_SERVER
#error "HTTP_TEST_SERVER must name http_test_server.py"
#endif

test_http_server::test_http_server(const std::string &root) {
    log_path = root + "/.requests.log";
    // Creates or empties the log before the server starts, so requests() shows only paths asked of
    // this server.
    write_file(log_path, "");
    int out[2];
    if (::pipe(out) != 0)
        std::abort();
    // In the child, standard output becomes the pipe so the port the server prints reaches the
    // parent; if exec fails the child exits with 127 and the parent reads no port.
    pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execlp("python3", "python3", HTTP_TEST_SERVER, root.c_str(), log_path.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line is the port; reading it waits until the server listens.
    FILE *from = ::fdopen(out[0], "r");
    // If the child died or printed no number, the port stays 0.
    if (!from || std::fscanf(from, "%d", &listen_port) != 1)
        listen_port = 0;
    if (from)
        std::fclose(from);
}

test_http_server::~test_http_server() {
    // pid is -1 when fork failed; the child never gets here, because it either execs or exits.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

std::string test_http_server::address() const {
    return "127.0.0.1:" + std::to_string(listen_port);
}

std::vector<std::string> test_http_server::requests() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(log_path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

temp_folder::temp_folder() {
    const char *base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so pattern becomes the real path; an empty TMPDIR
    // counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vh-test-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
        std::abort();
    dir = pattern;
}

temp_folder::~temp_folder() {
    // The path is single-quoted for the shell; a failure is only reported, because a destructor
    // cannot fail the test.
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    // A file that cannot be opened gives an empty string.
    all << in.rdbuf();
    return all.str();
}

void write_file(const std::string &path, const std::string &data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

bool file_exists(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> list_folder(const std::string &path) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR *d = ::opendir(path.c_str())) {
        while (dirent *e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}
