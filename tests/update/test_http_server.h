// A real web server on loopback for the tests: http_test_server.py in a
// child process, serving a temporary folder on a port the system chose.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class test_http_server {
  public:
    // Serves root; every requested path is logged (see requests()).
    explicit test_http_server(const std::string &root);
    ~test_http_server();
    test_http_server(const test_http_server &) = delete;
    test_http_server &operator=(const test_http_server &) = delete;

    int port() const { return listen_port; }
    // "127.0.0.1:<port>"
    std::string address() const;
    // The paths requested so far, in order.
    std::vector<std::string> requests() const;

  private:
    pid_t pid = -1;
    int listen_port = 0;
    std::string log_path;
};

// A fresh temporary folder, removed with everything in it on destruction.
class temp_folder {
  public:
    temp_folder();
    ~temp_folder();
    const std::string &path() const { return dir; }
    std::string file(const std::string &name) const { return dir + "/" + name; }

  private:
    std::string dir;
};

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &data);
bool file_exists(const std::string &path);
// Names in a folder, "." and ".." left out.
std::vector<std::string> list_folder(const std::string &path);
