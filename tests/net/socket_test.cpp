// The connection queues against real sockets on loopback.
#include "loopback_pair.h"
#include "net/connect_settings.h"
#include "net/socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Polls until the read queue holds at least n bytes or a message comes.
const char *poll_until(int fd, int n) {
    const char *m = nullptr;
    wait_until([&] { return m || socket_read_offset >= n; },
               [&] {
                   rest_a_moment();
                   m = poll_socket(fd);
               });
    return m;
}

// Polls the client while the server reads, until `total` bytes have come or
// the poll reports a lost connection; returns the bytes received.
std::string drain_to_server(const loopback_pair &p, std::string received, size_t total) {
    static char buf[65536];
    bool lost = false;
    wait_until([&] { return lost || received.size() >= total; },
               [&] {
                   if ((lost = poll_socket(p.client) != nullptr))
                       return;
                   ssize_t n = recv(p.server, buf, sizeof buf, MSG_DONTWAIT);
                   if (n > 0)
                       received.append(buf, static_cast<size_t>(n));
                   else
                       rest_a_moment();
               });
    return received;
}

// Polls the client, the server reading nothing, until the system takes no
// more; false if it never gets there.
bool poll_until_system_buffers_full(const loopback_pair &p) {
    pollfd pfd{p.client, POLLOUT, 0};
    bool lost = false;
    return wait_until(
               [&] {
                   pfd.revents = 0;
                   poll(&pfd, 1, 0);
                   return lost || !(pfd.revents & POLLOUT);
               },
               [&] {
                   rest_a_moment();
                   lost = poll_socket(p.client) != nullptr;
               }) &&
           !lost;
}

} // namespace

std::string queued_text() {
    return std::string(socket_write_buffer, socket_write_offset);
}

// What goes into the write queue at once and what waits, whole, behind it.
TEST(SocketQueues, TextThatDoesNotFitWaitsWhole) {
    struct {
        const char *what;
        int filled;      // bytes queued before
        int line;        // length of the line then queued with its line feed
        int queue_after; // write queue length afterwards
    } cases[] = {
        {"fits exactly", 9990, 9, 10000},
        {"one byte short: line and line feed wait", 9990, 10, 9990},
        {"only the line feed short", 9991, 9, 9991},
        {"longer than the queue, queue not empty", 1, 12000, 1},
        {"longer than the queue, queue empty: streamed in", 0, 12000, 10000},
    };
    for (auto &c : cases) {
        socket_clear_all_queues();
        append_outgoing_string(std::string(c.filled, 'f').c_str());
        socket_queue_line(std::string(c.line, 'x').c_str());
        EXPECT_EQ(socket_write_offset, c.queue_after) << c.what;
        EXPECT_EQ(socket_queued_bytes(), static_cast<size_t>(c.filled + c.line + 1)) << c.what;
    }
    socket_clear_all_queues();
}

TEST(SocketQueues, NothingOvertakesAWaitingLine) {
    socket_clear_all_queues();
    std::string first(9000, 'a');
    socket_queue_line(first.c_str());
    socket_queue_line(std::string(2000, 'b').c_str()); // waits
    socket_queue_line("n");                            // would fit, but must not overtake
    append_outgoing_string("raw");
    EXPECT_EQ(queued_text(), first + "\n");
    EXPECT_EQ(socket_queued_bytes(), 9001u + 2001u + 2u + 3u);

    // Clearing (abort, break, disconnect) drops the waiting lines too.
    socket_clear_all_queues();
    EXPECT_EQ(socket_queued_bytes(), 0u);
    socket_queue_line("look");
    EXPECT_EQ(queued_text(), "look\n");
    socket_clear_all_queues();
}

TEST(SocketQueues, ReadDataMovesFromFront) {
    socket_clear_all_queues();
    std::memcpy(socket_read_buffer, "abcdef", 6);
    socket_read_offset = 6;
    char out[8] = {};
    EXPECT_EQ(socket_read_data(out, 4), 4);
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_EQ(socket_read_data(out, 4), 2);
    EXPECT_EQ(std::string(out, 2), "ef");
    EXPECT_EQ(socket_read_data(out, 4), 0);
}

TEST(SocketPoll, BurstArrivesInOrderInChunksOfAtMost10000) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    std::string burst;
    for (int i = 0; i < 12000; i++)
        burst += static_cast<char>('a' + i % 23);
    ASSERT_EQ(write(p.server, burst.data(), burst.size()), 12000);
    std::string got;
    static char chunk[kSocketBufferSize];
    wait_until([&] { return got.size() >= burst.size() || ::testing::Test::HasFatalFailure(); },
               [&] {
                   rest_a_moment();
                   ASSERT_EQ(poll_socket(p.client), nullptr);
                   while (int n = socket_read_data(chunk, kSocketBufferSize)) {
                       ASSERT_LE(n, kSocketBufferSize);
                       got.append(chunk, static_cast<size_t>(n));
                   }
               });
    EXPECT_EQ(got, burst);
}

TEST(SocketPoll, FullReadQueueLeavesBytesInTheSystem) {
    loopback_pair p;
    std::string burst(15000, 'q');
    ASSERT_EQ(write(p.server, burst.data(), burst.size()), 15000);
    EXPECT_EQ(poll_until(p.client, kSocketBufferSize), nullptr);
    EXPECT_EQ(socket_read_offset, kSocketBufferSize);
    EXPECT_EQ(poll_socket(p.client), nullptr);
    EXPECT_EQ(socket_read_offset, kSocketBufferSize);
    socket_clear_all_queues();
}

TEST(SocketPoll, PartialWritesKeepOrder) {
    loopback_pair p;
    int small = 4096;
    setsockopt(p.client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    // Fill the queue several times over while the peer reads slowly.
    std::string sent, received;
    char buf[65536];
    for (int round = 0; round < 40; round++) {
        std::string piece;
        for (int i = 0; i < 9000; i++)
            piece += static_cast<char>('0' + (round * 7 + i) % 75);
        if (socket_write_offset + static_cast<int>(piece.size()) <= kSocketBufferSize) {
            append_outgoing_string(piece.c_str());
            sent += piece;
        }
        ASSERT_EQ(poll_socket(p.client), nullptr);
        ssize_t n = recv(p.server, buf, 3000, MSG_DONTWAIT);
        if (n > 0)
            received.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(drain_to_server(p, received, sent.size()), sent);
}

// The server stops reading: the system's buffers fill, lines pile up behind
// the write queue, and once the server reads again every line arrives whole
// and in order, among them one longer than the whole queue and lines queued
// the old way, text and line feed in two calls.
TEST(SocketPoll, LinesArriveWholeAndInOrderAfterTheServerStalls) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    int small = 4096;
    int receive = 32768; // small enough that the lines below overflow it
    setsockopt(p.client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(p.server, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
    std::vector<std::string> lines;
    for (int i = 0; i < 1500; i++) {
        std::string line =
            "say " + std::to_string(i) + " " +
            std::string(static_cast<size_t>(i * 37 % 290), static_cast<char>('a' + i % 26));
        if (i == 700)
            line = std::string(25000, 'L');
        if (i == 701)
            line.clear();
        lines.push_back(line);
        if (i % 3 == 0) {
            append_outgoing_string(line.c_str());
            append_outgoing_string("\n");
        } else {
            socket_queue_line(line.c_str());
        }
        ASSERT_EQ(poll_socket(p.client), nullptr);
    }
    ASSERT_TRUE(poll_until_system_buffers_full(p)) << "the system's buffers never filled";
    EXPECT_GT(socket_queued_bytes(), static_cast<size_t>(kSocketBufferSize))
        << "no line had to wait";

    size_t expected = 0;
    for (const auto &line : lines)
        expected += line.size() + 1;
    std::string received = drain_to_server(p, std::string(), expected);
    EXPECT_EQ(socket_queued_bytes(), 0u);
    ASSERT_EQ(received.size(), expected);
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        size_t lf = received.find('\n', at);
        ASSERT_EQ(received.substr(at, lf - at), lines[i]) << "line " << i;
        at = lf + 1;
    }
}

// The status report asks whether its line has left the queue by these
// positions.
TEST(SocketPoll, PositionsTellWhenALineHasLeftTheQueue) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    int small = 4096;
    setsockopt(p.client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(p.server, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const std::string big(200000, 'x');
    socket_queue_line(big.c_str());
    ASSERT_TRUE(poll_until_system_buffers_full(p));
    socket_queue_line("vylstatus 1");
    const uint64_t report_end = socket_queue_position();
    EXPECT_EQ(socket_sent_position() + socket_queued_bytes(), report_end);
    EXPECT_LT(socket_sent_position(), report_end);

    drain_to_server(p, std::string(), big.size() + 13);
    EXPECT_EQ(socket_sent_position(), report_end);

    socket_queue_line(big.c_str());
    ASSERT_TRUE(poll_until_system_buffers_full(p));
    socket_clear_all_queues(); // a new connection: nothing old waits
    EXPECT_EQ(socket_sent_position(), socket_queue_position());
}

// Abort and break drop what is queued, but a command the server has begun
// to receive is finished first: cut, it would be glued to the control byte.
TEST(SocketPoll, AbortFinishesTheLineTheServerHasBegun) {
    socket_clear_all_queues();
    socket_queue_line("nothing sent yet");
    socket_abort_queues();
    EXPECT_EQ(socket_queued_bytes(), 0u);

    loopback_pair p;
    ASSERT_GE(p.client, 0);
    int small = 4096, receive = 32768;
    setsockopt(p.client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(p.server, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
    // Text and line feed queued apart, the text longer than the queue.
    std::string begun(100000, 'g');
    append_outgoing_string(begun.c_str());
    append_outgoing_string("\n");
    socket_queue_line("never sent");
    ASSERT_TRUE(poll_until_system_buffers_full(p)) << "the system's buffers never filled";
    ASSERT_GT(socket_queued_bytes(), 11u) << "the long line went out whole before the abort";

    socket_abort_queues();
    append_outgoing_string("\x1a\n");
    socket_queue_line("look");
    std::string expected = begun + "\n\x1a\nlook\n";
    std::string received = drain_to_server(p, std::string(), expected.size());
    EXPECT_TRUE(received == expected)
        << received.size() << " bytes, " << expected.size() << " expected";
    EXPECT_EQ(socket_queued_bytes(), 0u);
}

TEST(SocketPoll, ServerCloseIsReported) {
    loopback_pair p;
    write(p.server, "bye", 3);
    close(p.server);
    p.server = -1;
    const char *m = nullptr;
    wait_until([&] { return m != nullptr; },
               [&] {
                   rest_a_moment();
                   m = poll_socket(p.client);
                   socket_clear_all_queues();
               });
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m, "Connection closed by server.");
}

TEST(SocketOpen, FailuresGiveMinusOne) {
    loopback_pair p;
    int port = p.port();
    close(p.listener);
    p.listener = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(socket_open("127.0.0.1", port), -1) << "refused";
    EXPECT_EQ(socket_open("1.2.3", 23), -1) << "a digit-led host is never looked up";
    EXPECT_EQ(socket_open("", 23), -1);
    EXPECT_EQ(socket_open("no-such-host.invalid", 23), -1);
}

TEST(ConnectSettings, PortsAndHosts) {
    struct {
        const char *text;
        int port;
    } ports[] = {{"4000", 4000}, {"23", 23}, {"abc", 0},          {"", 0}, {"0", 0}, {"70000", 0},
                 {"-5", 0},      {"12x", 0}, {"4000 extra", 4000}};
    for (auto &c : ports)
        EXPECT_EQ(parse_port_text(c.text), c.port) << c.text;
    EXPECT_EQ(parse_port_text(nullptr), 0);

    host_setting a = parse_host_setting("example.org:8080");
    EXPECT_EQ(a.host, "example.org");
    EXPECT_EQ(a.port, 8080);
    host_setting b = parse_host_setting("example.org");
    EXPECT_EQ(b.host, "example.org");
    EXPECT_EQ(b.port, 0);

    setenv("VARNHOLM_HOST", "10.1.2.3:77", 1);
    setenv("VARNHOLM_PORT", "4444", 1);
    init_connect_settings();
    EXPECT_STREQ(connect_address, "10.1.2.3");
    EXPECT_EQ(connect_port, 4444) << "VARNHOLM_PORT wins over a port in the host";
    unsetenv("VARNHOLM_PORT");
    init_connect_settings();
    EXPECT_EQ(connect_port, 77);
    setenv("VARNHOLM_PORT", "telnet", 1);
    init_connect_settings();
    EXPECT_EQ(connect_port, 0) << "no silent fallback to another port";
    unsetenv("VARNHOLM_HOST");
    unsetenv("VARNHOLM_PORT");
}
