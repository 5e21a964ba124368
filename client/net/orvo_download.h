// The background downloader: one worker thread fetches files from the
// game's web site over plain HTTP, one request at a time in the order they
// were queued, into files below the configuration directory.
//
// A file is replaced only by a complete download: the body goes to a
// temporary file beside it, and only a 2xx answer whose body arrived whole
// (as long as its content-length, when given), within the size limit of
// its kind, written and closed without error and accepted by the caller's
// check is renamed over the old file. Anything else leaves the old file as
// it was and reports failure.
//
// A host that cannot be reached (time-outs included) and a transfer slower
// than the low-speed limit are tried again after a pause, without end;
// redirections are followed only on the same host and port.
#pragma once

#include "net/connect_settings.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The most a download may bring: copies of the client go to "updates/",
// everything else is a sound effect.
constexpr long long kSoundDownloadLimit = 16LL * 1024 * 1024;
constexpr long long kCopyDownloadLimit = 256LL * 1024 * 1024;
long long download_size_limit(const std::string &local);

struct download_item {
    std::string remote; // path on the web site, without the leading "/"
    std::string local;  // path below the configuration directory
    void (*done)(void *user, int result) = nullptr;
    void (*progress)(void *user, int percent) = nullptr;
    void *user = nullptr;
    // Called on the finished file before it replaces the old one; false
    // refuses it. Null accepts every complete file.
    bool (*accept)(const char *path) = nullptr;
};

struct curl_library;

class orvo_download {
  public:
    // Where one downloader fetches from and stores to. Empty fields follow
    // the process settings (the configuration directory and
    // VARNHOLM_WEB_HOST) at the time of each request.
    struct settings {
        std::string directory;
        host_setting host;
        int retry_pause_ms = 5000; // between attempts to reach the host
        int after_pause_ms = 1000; // after each file, to spare the web site
        // Slower than low_speed_bytes a second for low_speed_seconds is
        // treated as a lost connection.
        long low_speed_bytes = 1024;
        long low_speed_seconds = 30;
        std::string curl_library; // empty: the system's libcurl
        // Where a library that cannot download says so (worker thread);
        // null: standard error.
        std::function<void(const std::string &)> notice;
    };

    // The process-wide downloader; its thread starts on first use and runs
    // until the program ends.
    static orvo_download *Instance();

    explicit orvo_download(settings s);
    // Drops what is still queued and waits for the request in progress.
    ~orvo_download();
    orvo_download(const orvo_download &) = delete;
    orvo_download &operator=(const orvo_download &) = delete;

    // Queues a request and returns at once; any thread. local = remote when
    // null. The callbacks run on the worker thread: done exactly once with
    // 0 (success) or 1 (failure), progress with whole percents 1..100 while
    // data arrive, when the length is known.
    void queue_download(const char *remote, void (*done)(void *, int),
                        void (*progress)(void *, int), void *user, const char *local,
                        bool (*accept)(const char *path) = nullptr);

    // One request: 0 success, 1 failure.
    int http_download_single(const download_item &item);

  private:
    void http_download_thread();
    bool dequeue_next(download_item &item);
    bool pause(int ms); // false when the downloader is being destroyed
    const curl_library &library();
    int fetch_into(const download_item &item, const std::string &url, int fd);
    void say(const std::string &text);

    settings config;
    std::unique_ptr<curl_library> own_library;
    bool said_library_problem = false;
    std::mutex queue_mutex;
    std::condition_variable queue_ready;
    std::deque<download_item> queue; // oldest first
    bool quitting = false;
    std::thread worker;
};

// Creates the folders leading to the file at path (not the file itself).
// Returns 0, creating nothing, when a component is ".." (with '/' or '\\'
// as separators), and 0 when a folder cannot be made; else 1.
int create_dirs(const char *path);

// A name below the configuration directory that stays there: not empty, no
// ".." component, no control characters.
bool download_name_is_safe(const char *name);
