// Wakes the user-interface thread when the server connection needs it:
// bytes to read, an error or hang-up, and (while output waits) room to
// write. Nothing polls the socket on a timer, so a quiet connection costs
// nothing.
//
// The watch lives in the thread's GLib main context, the toolkit's event
// loop, at the loop's lowest priority: keys, mouse, timers and repaints are
// always served first, and reading takes all the time that is left, so the
// processor never idles while bytes wait in the socket.
#pragma once

#include <functional>

class socket_watch {
  public:
    explicit socket_watch(std::function<void()> ready);
    ~socket_watch();
    socket_watch(const socket_watch &) = delete;
    socket_watch &operator=(const socket_watch &) = delete;

    // Watches fd from now on, in place of any earlier descriptor.
    void watch(int fd);
    // Stops watching (before the descriptor is closed).
    void stop();
    // Whether readiness to write wakes the loop too; only worth it while
    // output is queued, as an idle socket is always writable.
    void want_output(bool on);
    bool watching() const { return fd_ != -1; }

  private:
    friend struct socket_watch_glue;
    void attach();
    void detach();

    std::function<void()> ready_;
    int fd_ = -1;
    bool output_ = false;
    unsigned source_ = 0;
};
