// The socket watch in a real GLib main loop (the toolkit's loop, without a
// display) against real sockets on loopback, and output sent at once.
#include "loopback_pair.h"
#include "net/socket.h"
#include "net/socket_watch.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the default main context until done() holds.
bool run_loop_until(const std::function<bool()> &done) {
    return wait_until(done, [] {
        if (!g_main_context_iteration(nullptr, FALSE))
            rest_a_moment();
    });
}

// Whether bytes wait to be read on fd, without reading them.
bool readable(int fd) {
    pollfd pfd{fd, POLLIN, 0};
    return poll(&pfd, 1, 0) == 1;
}

// Lets the loop dispatch everything ready now, without waiting; true when
// that woke no watch (wakes did not change).
bool loop_stays_quiet(const int &wakes) {
    const int before = wakes;
    for (int i = 0; i < 20; i++)
        g_main_context_iteration(nullptr, FALSE);
    return wakes == before;
}

// Reads what the server sent into `into`; the poll's message, if any.
const char *read_into(int fd, std::string &into) {
    const char *m = poll_socket(fd);
    char buf[kSocketBufferSize];
    while (int n = socket_read_data(buf, sizeof buf))
        into.append(buf, static_cast<size_t>(n));
    return m;
}

} // namespace

// A quiet connection never wakes the loop; bytes from the server do, and
// once they are read it is quiet again.
TEST(SocketWatch, WakesOnlyWhenTheServerSends) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    int wakes = 0;
    std::string got;
    socket_watch w([&] {
        wakes++;
        read_into(p.client, got);
    });
    w.watch(p.client);
    EXPECT_TRUE(loop_stays_quiet(wakes)) << "an idle socket woke the loop";

    ASSERT_EQ(write(p.server, "You see a goblin.\r\n", 19), 19);
    ASSERT_TRUE(run_loop_until([&] { return got.size() == 19; }));
    EXPECT_TRUE(loop_stays_quiet(wakes)) << "woke again with nothing to read";
    EXPECT_EQ(got, "You see a goblin.\r\n");

    w.stop();
    ASSERT_EQ(write(p.server, "more", 4), 4);
    // The loop does not run meanwhile: a wake it owed would still be due.
    ASSERT_TRUE(wait_until([&] { return readable(p.client); }));
    EXPECT_TRUE(loop_stays_quiet(wakes)) << "a stopped watch woke the loop";
}

// Room to write wakes the loop only while output is asked for: an idle
// socket is always writable and would spin the loop.
TEST(SocketWatch, OutputWakesOnlyWhileAsked) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    int wakes = 0;
    socket_watch w([&] { wakes++; });
    w.watch(p.client);
    w.want_output(true);
    ASSERT_TRUE(run_loop_until([&] { return wakes > 0; }));
    w.want_output(false);
    EXPECT_TRUE(loop_stays_quiet(wakes));
}

// The server hangs up: the watch wakes, the poll reports it, and the
// callback may stop the watch (the client closes the socket then).
TEST(SocketWatch, HangUpWakesAndTheCallbackMayStop) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    const char *message = nullptr;
    int wakes = 0;
    std::string got;
    socket_watch *self = nullptr;
    socket_watch w([&] {
        wakes++;
        if ((message = read_into(p.client, got)))
            self->stop();
    });
    self = &w;
    w.watch(p.client);
    ASSERT_EQ(write(p.server, "bye", 3), 3);
    close(p.server);
    p.server = -1;
    ASSERT_TRUE(run_loop_until([&] { return message != nullptr; }));
    EXPECT_STREQ(message, "Connection closed by server.");
    EXPECT_EQ(got, "bye");
    EXPECT_FALSE(w.watching());
    EXPECT_TRUE(loop_stays_quiet(wakes));
}

// A queued line reaches the server without any poll; what the socket cannot
// take now stays queued, in order, and the poll sends it as room comes.
TEST(SocketSendNow, LinesLeaveAtOnceAndTheRestFollowsInOrder) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    socket_queue_line("north");
    socket_send_now(p.client);
    EXPECT_EQ(socket_queued_bytes(), 0u);
    char buf[65536];
    pollfd pfd{p.server, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 5000), 1);
    ASSERT_EQ(recv(p.server, buf, sizeof buf, 0), 6);
    EXPECT_EQ(std::string(buf, 6), "north\n");

    int small = 4096, receive = 4096;
    setsockopt(p.client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(p.server, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
    std::string expected;
    for (int i = 0; i < 400; i++) {
        std::string line = "say " + std::to_string(i) + std::string(200, 'x');
        socket_queue_line(line.c_str());
        expected += line + "\n";
        socket_send_now(p.client);
    }
    ASSERT_GT(socket_queued_bytes(), 0u) << "the socket took everything; nothing was tested";
    std::string received;
    wait_until(
        [&] { return received.size() >= expected.size() || ::testing::Test::HasFatalFailure(); },
        [&] {
            ASSERT_EQ(poll_socket(p.client), nullptr);
            ssize_t n = recv(p.server, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                received.append(buf, static_cast<size_t>(n));
            else
                rest_a_moment();
        });
    EXPECT_TRUE(received == expected) << received.size() << " of " << expected.size() << " bytes";
}

// A write that fails when sent at once is reported by the next poll, which
// is where the client ends a connection.
TEST(SocketSendNow, FailureIsReportedByTheNextPoll) {
    loopback_pair p;
    ASSERT_GE(p.client, 0);
    linger reset{1, 0}; // close with a reset: the next write fails
    setsockopt(p.server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(p.server);
    p.server = -1;
    pollfd pfd{p.client, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 5000), 1);
    socket_queue_line("anyone there?");
    socket_send_now(p.client);
    EXPECT_STREQ(poll_socket(p.client), "Connection closed by foreign host.");
}
