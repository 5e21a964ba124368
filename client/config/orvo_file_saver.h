// Settings files written on a thread of their own, so that flushing them to
// the disk never holds up the window. Each file is replaced atomically and
// only when its new contents differ from what the disk holds; a file queued
// again before it was written is written once, with the newest contents.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

class orvo_file_saver {
  public:
    orvo_file_saver() = default;
    // Writes what is still queued, then ends the thread.
    ~orvo_file_saver();
    orvo_file_saver(const orvo_file_saver &) = delete;
    orvo_file_saver &operator=(const orvo_file_saver &) = delete;

    // The one saver of the settings files.
    static orvo_file_saver &instance();

    // Queues `contents` for the file at `path` and returns at once.
    void save(const std::string &path, std::string contents);
    // The same with the contents that `fill` writes into a stream.
    void save(const std::string &path, const std::function<void(FILE *)> &fill);
    // Returns once every file queued so far is on the disk (or failed).
    void wait();
    // Files actually written since the saver started, for tests.
    int files_written() const;

    // Replaces the file at `path` with `contents` unless it already holds
    // exactly that. Returns 1 when the file holds the contents afterwards;
    // `wrote` tells whether it had to be written.
    // What `fill` writes into a stream, as text.
    static std::string text_written_by(const std::function<void(FILE *)> &fill);

    static int write_if_changed(const std::string &path, const std::string &contents,
                                bool *wrote = nullptr);

  private:
    void run();
    // A child made by fork() has no writer thread: it writes at once.
    bool in_forked_child() const { return owner != 0 && ::getpid() != owner; }

    mutable std::mutex lock;
    std::condition_variable work_ready;
    std::condition_variable all_done;
    // Files waiting, oldest first, one entry per path.
    std::vector<std::pair<std::string, std::string>> queued;
    bool writing = false;
    bool stopping = false;
    int written = 0;
    std::thread worker;
    pid_t owner = 0; // the process that started the thread
};
