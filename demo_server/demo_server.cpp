// A small Varnholm world for players trying the client and for the client's
// end-to-end tests. It speaks the real protocol on loopback: ANSI text,
// telnet ECHO for the password prompt, and the semicolon-framed tags.
//
// usage: varnholm-demo-server PORT [UPDATE_PATH [WHAT]]
// UPDATE_PATH names a copy of the client on the game's web site that the
// command "update" offers to the client; WHAT says to the player what that
// copy is.
#include "demo_channels.h"
#include "demo_day.h"
#include "demo_world.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

int open_listener(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) < 0 || listen(fd, 8) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool flush_output(int fd, std::string &out) {
    while (!out.empty()) {
        ssize_t n = write(fd, out.data(), out.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        if (n <= 0)
            return false;
        out.erase(0, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PORT [UPDATE_PATH [WHAT]]\n", argv[0]);
        return 2;
    }
    int port = std::atoi(argv[1]);
    signal(SIGPIPE, SIG_IGN);
    int listener = open_listener(port);
    if (listener < 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::fprintf(stderr, "Varnholm demo server listening on 127.0.0.1:%d\n", port);

    demo_world world;
    if (argc > 2)
        world.update_path = argv[2];
    if (argc > 3)
        world.update_what = argv[3];
    std::map<int, std::unique_ptr<demo_session>> sessions;
    for (;;) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (auto &s : sessions)
            fds.push_back(
                {s.first, static_cast<short>(POLLIN | (s.second->out.empty() ? 0 : POLLOUT)), 0});
        if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR)
            return 1;
        demo_day_tick(world);
        demo_channels_tick(world);
        if (fds[0].revents & POLLIN) {
            int c = accept(listener, nullptr, nullptr);
            if (c >= 0)
                sessions[c] = std::make_unique<demo_session>(world);
        }
        std::vector<int> gone;
        for (size_t i = 1; i < fds.size(); i++) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0)
                gone.push_back(fds[i].fd);
            else
                sessions[fds[i].fd]->receive(buf, static_cast<size_t>(n));
        }
        // What one player does may queue text for others: flush everyone.
        for (auto &s : sessions)
            if (!flush_output(s.first, s.second->out) || s.second->closing)
                gone.push_back(s.first);
        for (int fd : gone) {
            auto it = sessions.find(fd);
            if (it == sessions.end())
                continue;
            world.leave(it->second.get());
            close(fd);
            sessions.erase(it);
        }
    }
}
