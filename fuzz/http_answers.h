// The downloader's handling of what a web host answers, shared by the
// libFuzzer target and the replay test. run_http_answers returns an empty
// string when every check held, else a description of the first broken one.
//
// Input: the bytes a web server on loopback sends back to every request,
// status line, headers and body, after which it closes the connection (so
// the answer is cut wherever the input ends). The downloader fetches one file
// over a good one. Every connection of the process, redirects to anywhere
// included, goes to that server: it is the process's HTTP proxy. Checks: a
// failed download leaves the old file as it was; a successful one leaves a
// file no larger than the answer; no temporary file stays behind; progress is
// reported in whole percents 1..100.
#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "net/orvo_download.h"

namespace http_answers {

const char kOld[] = "the good file";

// Answers the first connection after set_answer with that answer and every
// later one with a plain 404, closing each. The downloader tries a host that
// sent nothing again for as long as it runs; the 404 is a server's answer,
// which ends the download, so an empty answer costs one retry, not a hang.
class answering_server {
  public:
    answering_server() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&a), n) != 0 ||
            listen(listener, 16) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            std::abort();
        port = ntohs(a.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    void set_answer(const uint8_t *data, size_t size) {
        std::lock_guard<std::mutex> lock(m);
        answer.assign(reinterpret_cast<const char *>(data), size);
        answered = false;
    }
    int port = 0;

  private:
    void serve() {
        for (;;) {
            int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            read_request(fd);
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(m);
                reply = answered ? std::string(kNotFound) : answer;
                answered = true;
            }
            for (size_t off = 0; off < reply.size();) {
                ssize_t w = send(fd, reply.data() + off, reply.size() - off, MSG_NOSIGNAL);
                if (w <= 0)
                    break;
                off += size_t(w);
            }
            shutdown(fd, SHUT_WR);
            close(fd);
        }
    }
    // Up to the blank line that ends a request without a body.
    static void read_request(int fd) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            ssize_t r = recv(fd, buf, sizeof buf, 0);
            if (r <= 0)
                return;
            request.append(buf, size_t(r));
        }
    }
    static constexpr const char *kNotFound = "HTTP/1.0 404 Not Found\r\n\r\n";
    int listener = -1;
    std::mutex m;
    std::string answer;
    bool answered = false;
};

struct site {
    answering_server server;
    std::string dir;
    orvo_download *downloader = nullptr;

    site() {
        dir = private_folder("http-answers");
        mkdir((dir + "/sound").c_str(), 0700);
        const std::string proxy = "http://127.0.0.1:" + std::to_string(server.port);
        setenv("http_proxy", proxy.c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
        orvo_download::settings s;
        s.directory = dir;
        s.host.host = "127.0.0.1";
        s.host.port = server.port;
        s.retry_pause_ms = 0;
        s.after_pause_ms = 0;
        downloader = new orvo_download(s);
    }
    std::string file() const { return dir + "/sound/effect.ogg"; }
};

inline site &the_site() {
    static site *s = new site;
    return *s;
}

// Names in the sound folder other than the file itself.
inline int strays(const std::string &folder) {
    int count = 0;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != ".." && name != "effect.ogg") {
                count++;
                unlink((folder + "/" + name).c_str());
            }
        }
        closedir(d);
    }
    return count;
}

struct progress_log {
    int bad = 0;
    static void note(void *user, int percent) {
        if (percent < 1 || percent > 100)
            static_cast<progress_log *>(user)->bad++;
    }
};

} // namespace http_answers

inline std::string run_http_answers(const uint8_t *data, size_t size) {
    using namespace http_answers;
    site &s = the_site();
    s.server.set_answer(data, size);
    {
        FILE *f = std::fopen(s.file().c_str(), "wb");
        if (!f || std::fputs(kOld, f) < 0 || std::fclose(f) != 0)
            return "the old file could not be written";
    }
    progress_log log;
    download_item item;
    item.remote = "sound/effect.ogg";
    item.local = "sound/effect.ogg";
    item.progress = progress_log::note;
    item.user = &log;
    const int result = s.downloader->http_download_single(item);
    std::string now;
    const bool present = read_whole_file(s.file(), now);
    if (strays(s.dir + "/sound"))
        return "a temporary file stayed behind";
    if (log.bad)
        return "progress outside 1..100 percent";
    if (result != 0 && result != 1)
        return "a download result other than success or failure";
    if (result == 1 && (!present || now != kOld))
        return "a failed download changed the old file";
    if (result == 0 && (!present || now.size() > size))
        return "a successful download left a file larger than the answer";
    return "";
}
