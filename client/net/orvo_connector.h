// Opens the server connection off the user-interface thread. Name lookup and
// the TCP handshake can take seconds (or minutes against a silent host);
// the window must stay responsive meanwhile. The main tick polls finished().
#pragma once

#include <memory>
#include <string>

class orvo_connector {
  public:
    orvo_connector() = default;
    ~orvo_connector();
    orvo_connector(const orvo_connector &) = delete;
    orvo_connector &operator=(const orvo_connector &) = delete;

    // Starts a connection attempt; an attempt still running is abandoned
    // (its socket is closed by its own thread when it completes).
    void start(const std::string &host, int port);
    // Drops the attempt in progress, if any.
    void abandon();
    // When the attempt has completed: stores the descriptor (or -1) in *fd,
    // forgets the attempt and returns true. Otherwise returns false.
    bool finished(int *fd);
    // True while an attempt runs.
    bool pending() const { return job_ != nullptr; }

  private:
    struct job;
    std::shared_ptr<job> job_;
};
