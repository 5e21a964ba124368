/*
 * Opens a socket on a detached thread and hands the descriptor to the polling thread through a job
 * shared by both, whose mutex guards every field. abandon and finished each drop the connector's
 * hold and mark the job abandoned, so a thread that finishes later closes its own socket; only
 * finished takes the descriptor.
 */
#include "net/orvo_connector.h"

#include "net/socket.h"

#include <mutex>
#include <thread>

struct orvo_connector::job {
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    int fd = -1;
};

orvo_connector::~orvo_connector() {
    abandon();
}

void orvo_connector::start(const std::string &host, int port) {
    abandon();
    auto j = std::make_shared<job>();
    job_ = j;
    std::thread([j, host, port] {
        int fd = socket_open_descriptor(host.c_str(), port);
        std::lock_guard<std::mutex> lock(j->mutex);
        if (j->abandoned) {
            socket_close(fd);
            return;
        }
        j->fd = fd;
        j->done = true;
    }).detach();
}

void orvo_connector::abandon() {
    std::shared_ptr<job> j = job_;
    if (!j)
        return;
    job_.reset();
    std::lock_guard<std::mutex> lock(j->mutex);
    // Done but never collected: the descriptor is closed here, since no caller will come back for
    // it.
    if (j->done)
        socket_close(j->fd);
    j->fd = -1;
    j->abandoned = true;
}

bool orvo_connector::finished(int *fd) {
    std::shared_ptr<job> j = job_;
    if (!j)
        return false;
    std::lock_guard<std::mutex> lock(j->mutex);
    if (!j->done)
        return false;
    *fd = j->fd;
    j->fd = -1;
    j->abandoned = true;
    job_.reset();
    return true;
}
