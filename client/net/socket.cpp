#include "net/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

char socket_read_buffer[kSocketBufferSize];
int socket_read_offset = 0;
char socket_write_buffer[kSocketBufferSize];
int socket_write_offset = 0;

namespace {

bool resolve_ipv4(const char *host, in_addr *out) {
    if (host[0] >= '0' && host[0] <= '9')
        return inet_pton(AF_INET, host, out) == 1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res)
        return false;
    *out = reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return true;
}

} // namespace

int socket_open_descriptor(const char *host, int port) {
    in_addr addr{};
    if (!host || !*host || !resolve_ipv4(host, &addr))
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        std::fprintf(stderr, "Unable to create socket to open connection: %s\n",
                     std::strerror(errno));
        return -1;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr = addr;
    if (connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) < 0) {
        std::fprintf(stderr, "Unable to connect: %s\n", std::strerror(errno));
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    // A write to a connection the peer has closed must show up as an error
    // on the next poll, not kill the process.
    signal(SIGPIPE, SIG_IGN);
    return fd;
}

int socket_open(const char *host, int port) {
    int fd = socket_open_descriptor(host, port);
    if (fd >= 0)
        socket_clear_all_queues();
    return fd;
}

int socket_close(int fd) {
    if (fd == -1)
        return 0;
    return close(fd);
}

void socket_clear_all_queues() {
    socket_read_offset = 0;
    socket_write_offset = 0;
}

const char *poll_socket(int fd) {
    if (fd < 0)
        return "Abnormal disconnect - network connection lost.";
    // poll() rather than select(): the same zero-timeout readiness test
    // without select's limit on descriptor numbers. The readiness sets are
    // mapped as select reports them (an error makes a socket readable and
    // writable; the exceptional condition is urgent data).
    pollfd pfd{fd, POLLIN | POLLOUT | POLLPRI, 0};
    if (poll(&pfd, 1, 0) < 0)
        return nullptr;
    bool readable = pfd.revents & (POLLIN | POLLHUP | POLLERR);
    bool writable = pfd.revents & (POLLOUT | POLLERR);
    if (pfd.revents & (POLLPRI | POLLNVAL))
        return "Abnormal disconnect - network connection lost.";
    if (readable && socket_read_offset < kSocketBufferSize) {
        ssize_t n = read(fd, socket_read_buffer + socket_read_offset,
                         static_cast<size_t>(kSocketBufferSize - socket_read_offset));
        if (n == 0)
            return "Connection closed by server.";
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return "Connection to server lost.";
        } else {
            socket_read_offset += static_cast<int>(n);
        }
    }
    if (writable && socket_write_offset > 0) {
        ssize_t n = write(fd, socket_write_buffer, static_cast<size_t>(socket_write_offset));
        if (n < socket_write_offset && n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return nullptr;
            return "Connection closed by foreign host.";
        }
        std::memmove(socket_write_buffer, socket_write_buffer + n,
                     static_cast<size_t>(socket_write_offset - n));
        socket_write_offset -= static_cast<int>(n);
    }
    return nullptr;
}

int socket_read_data(char *dst, int max) {
    if (socket_read_offset <= 0 || max <= 0)
        return 0;
    int n = max < socket_read_offset ? max : socket_read_offset;
    std::memcpy(dst, socket_read_buffer, static_cast<size_t>(n));
    std::memmove(socket_read_buffer, socket_read_buffer + n,
                 static_cast<size_t>(socket_read_offset - n));
    socket_read_offset -= n;
    return n;
}

void append_outgoing_string(const char *text) {
    if (!text)
        return;
    size_t len = std::strlen(text);
    size_t room = static_cast<size_t>(kSocketBufferSize - socket_write_offset);
    size_t n = len < room ? len : room;
    std::memcpy(socket_write_buffer + socket_write_offset, text, n);
    socket_write_offset += static_cast<int>(n);
}

int parse_port_text(const char *text) {
    if (!text)
        return 0;
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || errno != 0 || v < 1 || v > 65535)
        return 0;
    // Further words after the number are ignored, as for any command word.
    if (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r')
        return 0;
    return static_cast<int>(v);
}
