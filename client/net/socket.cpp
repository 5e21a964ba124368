#include "net/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

char socket_read_buffer[kSocketBufferSize];
int socket_read_offset = 0;
char socket_write_buffer[kSocketBufferSize];
int socket_write_offset = 0;

namespace {

// Pieces of outgoing text that did not fit into the write queue, oldest
// first. Only the front one may be partly in the queue already: a piece
// longer than the whole queue, streamed through it.
std::deque<std::string> waiting_pieces;
size_t front_piece_moved = 0;
size_t waiting_bytes = 0;
uint64_t queued_total = 0; // every byte ever queued
// The bytes written to the system so far end inside a line: the server has
// the beginning of a command whose rest is still queued.
bool sent_inside_line = false;
// A write failure seen when output was sent at once, outside the poll; the
// next poll reports it, so that the connection ends in one place.
const char *deferred_failure = nullptr;

size_t write_room() {
    return static_cast<size_t>(kSocketBufferSize - socket_write_offset);
}

void copy_into_queue(const char *text, size_t length) {
    std::memcpy(socket_write_buffer + socket_write_offset, text, length);
    socket_write_offset += static_cast<int>(length);
}

// Moves waiting pieces into the write queue while each fits whole. A piece
// longer than the queue can never fit: it starts once the queue is empty and
// then follows into whatever room the socket makes. Nothing can get between
// its parts, as everything queued later waits behind it.
void move_waiting_pieces() {
    while (!waiting_pieces.empty()) {
        const std::string &piece = waiting_pieces.front();
        size_t rest = piece.size() - front_piece_moved;
        size_t room = write_room();
        bool started = front_piece_moved > 0;
        bool oversized = piece.size() > static_cast<size_t>(kSocketBufferSize);
        if (rest > room && !started && !(oversized && socket_write_offset == 0))
            return;
        size_t n = rest < room ? rest : room;
        if (n == 0)
            return;
        copy_into_queue(piece.data() + front_piece_moved, n);
        front_piece_moved += n;
        waiting_bytes -= n;
        if (front_piece_moved < piece.size())
            return;
        waiting_pieces.pop_front();
        front_piece_moved = 0;
    }
}

// Queues first and then second as one piece. The common case, room in the
// queue and nothing waiting, copies straight into the queue.
void queue_piece(const char *first, size_t first_length, const char *second, size_t second_length) {
    size_t length = first_length + second_length;
    if (length == 0)
        return;
    queued_total += length;
    if (waiting_pieces.empty() && length <= write_room()) {
        copy_into_queue(first, first_length);
        copy_into_queue(second, second_length);
        return;
    }
    std::string piece;
    piece.reserve(length);
    piece.append(first, first_length);
    piece.append(second, second_length);
    waiting_pieces.push_back(std::move(piece));
    waiting_bytes += length;
    move_waiting_pieces();
}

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
    waiting_pieces.clear();
    front_piece_moved = 0;
    waiting_bytes = 0;
    sent_inside_line = false;
    deferred_failure = nullptr;
}

void socket_abort_queues() {
    // A failure already seen still ends the connection.
    const char *failure = deferred_failure;
    if (!sent_inside_line) {
        socket_clear_all_queues();
        deferred_failure = failure;
        return;
    }
    // The rest of the line begun on the wire is at the front of the write
    // queue, or runs on into the waiting pieces when the queue holds no
    // line feed (a line longer than the queue, or text and line feed
    // queued apart).
    std::string rest;
    if (const void *lf =
            std::memchr(socket_write_buffer, '\n', static_cast<size_t>(socket_write_offset))) {
        socket_write_offset =
            static_cast<int>(static_cast<const char *>(lf) - socket_write_buffer) + 1;
    } else {
        size_t from = front_piece_moved;
        for (const std::string &piece : waiting_pieces) {
            size_t lf_at = piece.find('\n', from);
            rest.append(piece, from,
                        lf_at == std::string::npos ? std::string::npos : lf_at + 1 - from);
            if (lf_at != std::string::npos)
                break;
            from = 0;
        }
    }
    int keep = socket_write_offset;
    socket_clear_all_queues();
    deferred_failure = failure;
    socket_write_offset = keep;
    sent_inside_line = true;
    if (!rest.empty()) {
        waiting_bytes = rest.size();
        waiting_pieces.push_back(std::move(rest));
        move_waiting_pieces();
    }
}

namespace {

// Writes as much of the write queue as the socket takes now.
const char *write_queue(int fd) {
    if (socket_write_offset == 0)
        return nullptr;
    ssize_t n = write(fd, socket_write_buffer, static_cast<size_t>(socket_write_offset));
    if (n < socket_write_offset && n <= 0) {
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return nullptr;
        return "Connection closed by foreign host.";
    }
    sent_inside_line = socket_write_buffer[n - 1] != '\n';
    std::memmove(socket_write_buffer, socket_write_buffer + n,
                 static_cast<size_t>(socket_write_offset - n));
    socket_write_offset -= static_cast<int>(n);
    move_waiting_pieces();
    return nullptr;
}

} // namespace

void socket_send_now(int fd) {
    if (fd < 0 || deferred_failure)
        return;
    // The queue may hold more than the socket takes at once; the waiting
    // pieces follow as it drains.
    while (socket_write_offset > 0) {
        const size_t before = socket_queued_bytes();
        if (const char *failure = write_queue(fd)) {
            deferred_failure = failure;
            return;
        }
        if (socket_queued_bytes() == before)
            return; // the socket is full: the poll sends the rest
    }
}

const char *poll_socket(int fd) {
    if (fd < 0)
        return "Abnormal disconnect - network connection lost.";
    if (const char *failure = deferred_failure) {
        deferred_failure = nullptr;
        return failure;
    }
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
    if (writable)
        return write_queue(fd);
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

void socket_queue_line(const char *line) {
    queue_piece(line ? line : "", line ? std::strlen(line) : 0, "\n", 1);
}

void append_outgoing_string(const char *text) {
    if (text)
        queue_piece(text, std::strlen(text), "", 0);
}

size_t socket_queued_bytes() {
    return static_cast<size_t>(socket_write_offset) + waiting_bytes;
}

uint64_t socket_queue_position() {
    return queued_total;
}

uint64_t socket_sent_position() {
    return queued_total - socket_queued_bytes();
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
