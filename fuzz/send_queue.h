// The send queue driven by arbitrary bytes against a real socket pair whose
// far end reads when the input says so, shared by the libFuzzer target and
// the replay test. run_send_queue returns an empty string when every check
// held, else a description of the first broken one.
//
// Each operation is one byte, some with a length in the bytes after it:
//   0 queue a command line (two bytes: length up to 23999; at most 400000
//     bytes are queued in one run)
//   1 queue text as one piece (two bytes: length; the first also says
//     whether it ends in a line feed)
//   2 poll the socket   3 the far end reads (one byte: how much)
//   4 abort (finish a begun line, drop the rest)   5 clear the queues
// The checks: the write queue always holds exactly the next bytes to send,
// the far end receives exactly what was queued, in order, less what an
// abort or a clear dropped, and an abort never cuts a line the far end has
// begun to receive.
#pragma once

#include <cstdint>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "net/socket.h"

namespace send_queue {

class harness {
  public:
    harness() {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds_) != 0)
            fds_[0] = fds_[1] = -1;
        int small = 4096;
        setsockopt(fds_[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        socket_clear_all_queues();
    }
    ~harness() {
        socket_clear_all_queues();
        close(fds_[0]);
        close(fds_[1]);
    }
    bool ready() const { return fds_[0] >= 0; }

    void queue(const std::string &piece, bool line) {
        line ? socket_queue_line(piece.c_str()) : append_outgoing_string(piece.c_str());
        expected_ += piece;
        if (line)
            expected_ += '\n';
        check_queue();
    }

    void poll_once() {
        size_t before = socket_queued_bytes();
        if (poll_socket(fds_[0]))
            c_.fail("the poll reported a lost connection");
        size_t written = before - socket_queued_bytes();
        if (written > 0) {
            written_ += written;
            inside_line_ = expected_[written_ - 1] != '\n';
        }
        check_queue();
    }

    void read_far_end(size_t most) {
        char buf[65536];
        ssize_t n = recv(fds_[1], buf, most < sizeof buf ? most : sizeof buf, 0);
        if (n > 0)
            received_.append(buf, static_cast<size_t>(n));
        if (received_.size() > written_ || expected_.compare(0, received_.size(), received_) != 0)
            c_.fail("the far end received other bytes than were queued");
    }

    void abort() {
        size_t cut = written_;
        if (inside_line_) {
            size_t lf = expected_.find('\n', written_);
            cut = lf == std::string::npos ? expected_.size() : lf + 1;
        }
        expected_.resize(cut);
        socket_abort_queues();
        check_queue();
    }

    void clear() {
        expected_.resize(written_);
        inside_line_ = false;
        socket_clear_all_queues();
        check_queue();
    }

    // Everything still queued reaches the far end.
    std::string finish() {
        for (int i = 0; i < 100000 && c_.failure.empty() && received_.size() < expected_.size();
             i++) {
            poll_once();
            read_far_end(65536);
        }
        if (received_ != expected_)
            c_.fail("the far end did not receive all that was queued");
        return c_.failure;
    }

  private:
    // The queue holds the next bytes to send and the waiting pieces the rest.
    void check_queue() {
        size_t queued = socket_queued_bytes();
        if (written_ + queued != expected_.size())
            return c_.fail("queued bytes do not add up");
        if (socket_write_offset < 0 || socket_write_offset > kSocketBufferSize ||
            expected_.compare(written_, static_cast<size_t>(socket_write_offset),
                              socket_write_buffer, static_cast<size_t>(socket_write_offset)) != 0)
            c_.fail("the write queue does not hold the next bytes to send");
    }

    fuzz_checker c_;
    int fds_[2];
    std::string expected_; // every byte that must reach the far end, in order
    std::string received_;
    size_t written_ = 0; // bytes the system has taken
    bool inside_line_ = false;
};

} // namespace send_queue

inline std::string run_send_queue(const uint8_t *data, size_t size) {
    send_queue::harness h;
    if (!h.ready())
        return std::string();
    size_t at = 0;
    size_t budget = 400000; // bytes queued in one run, to keep runs short
    auto next = [&]() -> unsigned { return at < size ? data[at++] : 0; };
    for (int count = 0;; count++) {
        if (at >= size)
            break;
        unsigned op = next() % 6;
        if (op == 0 || op == 1) {
            unsigned high = next();
            size_t length = (high * 256 + next()) % 24000;
            if (length >= budget)
                continue;
            budget -= length;
            std::string piece(length, static_cast<char>('a' + count % 26));
            if (op == 1 && (high & 0x80))
                piece += '\n';
            h.queue(piece, op == 0);
        } else if (op == 2) {
            h.poll_once();
        } else if (op == 3) {
            h.read_far_end((next() + 1) * 256);
        } else if (op == 4) {
            h.abort();
        } else {
            h.clear();
        }
    }
    return h.finish();
}
