/*
 * Runs a single worker thread that takes queued requests in order, checks their names, downloads
 * each into a temporary file beside its target and renames it over the target only on success.
 * fetch_into drives libcurl, loaded on demand with dlopen, with download_answer behind the header
 * and body callbacks, and uses judge_download to retry, follow a redirection on the same host or
 * stop. The queue and quitting are shared with other threads under queue_mutex and queue_ready;
 * own_library and said_library_problem are not guarded by it.
 */
#include "net/orvo_download.h"

#include "config/vyconfig.h"
#include "net/download_answer.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// libcurl is opened the first time something is downloaded. Linked in, it
// and the TLS libraries it pulls in cost about a megabyte of memory from
// start-up on, in a client that most days downloads nothing. Only the
// download thread uses it.
struct curl_library {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    // True only when all six functions were found and curl_global_init succeeded; only then may
    // the other fields be called.
    bool ok = false;
};

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Writes every byte or reports failure; retries short writes.
bool write_all(int fd, const char *data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        // A signal before any byte was written is tried again; zero or any other error gives up.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

template <typename F> void find_symbol(void *library, const char *name, F &f) {
    f = reinterpret_cast<F>(dlsym(library, name));
}

// Without libcurl every download fails.
curl_library load_curl_library(const char *name) {
    curl_library l;
    void *h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return l;
    find_symbol(h, "curl_global_init", l.global_init);
    find_symbol(h, "curl_easy_init", l.easy_init);
    find_symbol(h, "curl_easy_setopt", l.easy_setopt);
    find_symbol(h, "curl_easy_perform", l.easy_perform);
    find_symbol(h, "curl_easy_getinfo", l.easy_getinfo);
    find_symbol(h, "curl_easy_cleanup", l.easy_cleanup);
    // curl_global_init runs only when every symbol was found, since && stops at the first null;
    // the handle is not closed here, so the functions stay valid.
    l.ok = l.global_init && l.easy_init && l.easy_setopt && l.easy_perform && l.easy_getinfo &&
           l.easy_cleanup && l.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return l;
}

size_t on_header(char *data, size_t size, size_t count, void *user) {
    size_t bytes = size * count;
    // Returning fewer bytes than libcurl passed makes it abort the transfer with an error, which
    // is how download_answer stops it.
    return static_cast<download_answer *>(user)->header_line(data, bytes) ? bytes : 0;
}

size_t on_body(char *data, size_t size, size_t count, void *user) {
    size_t bytes = size * count;
    return static_cast<download_answer *>(user)->body(data, bytes) ? bytes : 0;
}

// libcurl's result in the downloader's terms.
transfer_end end_of(CURLcode code, const download_answer &answer) {
    switch (code) {
    case CURLE_OK:
        return transfer_end::finished;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // The same errors after some answer bytes mean the connection broke during the answer,
        // which judge_download treats as final instead of retrying.
        return answer.any_byte() ? transfer_end::cut : transfer_end::unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return transfer_end::timed_out;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
        return transfer_end::stopped;
    case CURLE_PARTIAL_FILE:
        return transfer_end::cut;
    default:
        return transfer_end::other;
    }
}

// Sets options until one is refused; the name of that one stays in failed.
struct option_setter {
    const curl_library &lib;
    CURL *curl;
    const char *failed = nullptr;
    template <typename T> void operator()(CURLoption option, const char *name, T value) {
        if (!failed && lib.easy_setopt(curl, option, value) != CURLE_OK)
            failed = name;
    }
};

// The text between the last separator and the end, and what precedes it.
void split_path(const std::string &path, std::string &folder, std::string &file) {
    // Example: "cfg/sounds/a.ogg" gives folder "cfg/sounds" and file "a.ogg"; a name without a
    // separator lies in ".".
    size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        folder = ".";
        file = path;
    } else {
        folder = path.substr(0, cut);
        file = path.substr(cut + 1);
    }
}

bool remote_is_plain(const std::string &remote) {
    // The remote path goes into the URL as it stands, so blanks, control bytes and non-ASCII bytes
    // are refused, as are empty and very long paths.
    if (remote.empty() || remote.size() > 999)
        return false;
    for (unsigned char c : remote)
        if (c <= ' ' || c > 126)
            return false;
    return true;
}

bool rewind_file(int fd) {
    // Each attempt starts from an empty file at offset 0, so a retried or redirected request never
    // keeps the bytes of an earlier answer.
    return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
}

} // namespace

long long download_size_limit(const std::string &local) {
    // Only a local name that begins exactly with "updates/" gets the larger limit.
    return local.compare(0, 8, "updates/") == 0 ? kCopyDownloadLimit : kSoundDownloadLimit;
}

bool download_name_is_safe(const char *name) {
    if (!name || !*name || std::strlen(name) > 999)
        return false;
    const char *start = name;
    for (const char *p = name;; p++) {
        // Example: in "sounds/../x" the two-byte component ".." ends at the second separator and
        // is refused, while "..x" or "a..b" are accepted.
        if (*p && static_cast<unsigned char>(*p) < 32)
            return false;
        if (*p == 0 || is_separator(*p)) {
            if (p - start == 2 && start[0] == '.' && start[1] == '.')
                return false;
            if (*p == 0)
                return true;
            start = p + 1;
        }
    }
}

int create_dirs(const char *path) {
    if (!path)
        return 0;
    std::string text(path);
    // Check the whole path first so a refused path creates nothing.
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i == text.size() || is_separator(text[i])) {
            if (i - start == 2 && text.compare(start, 2, "..") == 0)
                return 0;
            start = i + 1;
        }
    }
    // Each separator that does not follow another ends a folder prefix to create; starting at 1
    // skips a leading separator. Example: "/cfg/s/a.ogg" makes "/cfg" and then "/cfg/s", and a
    // folder that already exists is fine.
    for (size_t i = 1; i < text.size(); i++) {
        if (!is_separator(text[i]) || is_separator(text[i - 1]))
            continue;
        std::string folder = text.substr(0, i);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return 0;
    }
    return 1;
}

orvo_download *orvo_download::Instance() {
    // Never destroyed: the worker may be in the middle of a request when
    // the program ends, and queued requests are simply dropped then.
    static orvo_download *instance = new orvo_download(settings{});
    // new without delete keeps the destructor from ever running for this instance, so its worker
    // is never joined.
    return instance;
}

orvo_download::orvo_download(settings s) : config(std::move(s)) {
    // The worker starts inside the constructor body, when every member is already initialised.
    worker = std::thread([this] { http_download_thread(); });
}

orvo_download::~orvo_download() {
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        quitting = true;
        // Queued requests are dropped without their done callbacks; only the request in progress
        // finishes, and quitting cuts its pauses short.
        queue.clear();
    }
    queue_ready.notify_all();
    worker.join();
}

void orvo_download::queue_download(const char *remote, void (*done)(void *, int),
                                   void (*progress)(void *, int), void *user, const char *local,
                                   bool (*accept)(const char *path)) {
    download_item item;
    item.remote = remote ? remote : "";
    item.local = local ? local : item.remote;
    item.done = done;
    item.progress = progress;
    item.user = user;
    item.accept = accept;
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        queue.push_back(std::move(item));
    }
    queue_ready.notify_one();
}

bool orvo_download::dequeue_next(download_item &item) {
    std::unique_lock<std::mutex> lock(queue_mutex);
    // Quitting wins even over a non-empty queue, so nothing new starts once destruction has begun.
    queue_ready.wait(lock, [this] { return quitting || !queue.empty(); });
    if (quitting)
        return false;
    item = std::move(queue.front());
    queue.pop_front();
    return true;
}

bool orvo_download::pause(int ms) {
    std::unique_lock<std::mutex> lock(queue_mutex);
    // wait_for with a predicate returns the predicate's value, so true here means the whole pause
    // passed without quitting.
    return !queue_ready.wait_for(lock, std::chrono::milliseconds(ms), [this] { return quitting; });
}

void orvo_download::http_download_thread() {
    download_item item;
    while (dequeue_next(item)) {
        int result = http_download_single(item);
        if (item.done)
            item.done(item.user, result);
        // One file at a time with a pause between them spares the web site;
        // the caller hears of its file before the pause, not after.
        pause(config.after_pause_ms);
    }
}

const curl_library &orvo_download::library() {
    if (config.curl_library.empty()) {
        // The system library is loaded once per process and shared by every downloader; a
        // configured library is loaded once per downloader.
        static const curl_library system = load_curl_library("libcurl.so.4");
        return system;
    }
    if (!own_library)
        own_library =
            std::make_unique<curl_library>(load_curl_library(config.curl_library.c_str()));
    return *own_library;
}

// Once per downloader: a library that cannot download stays so.
void orvo_download::say(const std::string &text) {
    // Only the first problem is reported; later requests fail without a word.
    if (said_library_problem)
        return;
    said_library_problem = true;
    if (config.notice)
        config.notice(text);
    else
        std::fprintf(stderr, "varnholm: %s\n", text.c_str());
}

int orvo_download::http_download_single(const download_item &item) {
    std::string directory = config.directory;
    // The process-wide directory is read at each request, so a change applies from the next file
    // on.
    if (directory.empty() && global_config_directory_path)
        directory = global_config_directory_path;
    if (directory.empty() || !download_name_is_safe(item.local.c_str()) ||
        !remote_is_plain(item.remote))
        return 1;
    std::string path = directory + "/" + item.local;
    if (!create_dirs(path.c_str()))
        return 1;

    host_setting host = config.host.host.empty() ? web_host() : config.host;
    std::string url = "http://" + host.host + ":" + std::to_string(host.port ? host.port : 80) +
                      "/" + item.remote;

    std::string folder, file;
    split_path(path, folder, file);
    // Example: "cfg/sounds/a.ogg" gets "cfg/sounds/.a.ogg.part-XXXXXX", and mkstemp replaces the
    // X's in place; since it is in the same folder, the rename below stays on one file system.
    std::string temp = folder + "/." + file + ".part-XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return 1;
    ::fchmod(fd, 0644);

    // fsync and close run whatever fetch_into returned, because each comes before && ok, and any
    // failure among them makes the result a failure.
    bool ok = fetch_into(item, url, fd) == 0;
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    // The check sees the closed temporary file under its temporary name, before it replaces
    // anything.
    if (ok && item.accept)
        ok = item.accept(temp.c_str());
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    // Any failure removes the temporary file and leaves the old file as it was.
    if (!ok)
        ::unlink(temp.c_str());
    return ok ? 0 : 1;
}

// Fetches url into the file fd, trying an unreachable or too slow host
// again after a pause and following redirections on the same host and
// port (five at the most). 0 when a complete body is in the file.
int orvo_download::fetch_into(const download_item &item, const std::string &first_url, int fd) {
    const curl_library &lib = library();
    CURL *curl = lib.ok ? lib.easy_init() : nullptr;
    if (!curl) {
        say("downloads are off: the HTTP library (libcurl) could not be started.");
        return 1;
    }
    // The redirection check compares against the same host that the first URL was built from.
    host_setting host = config.host.host.empty() ? web_host() : config.host;
    long long limit = download_size_limit(item.local);
    download_answer answer(
        limit, [fd](const char *data, size_t size) { return write_all(fd, data, size); },
        [&item](int percent) {
            if (item.progress)
                item.progress(item.user, percent);
        });
    // Automatic redirection is off so that each target is checked below; only http is allowed;
    // NOSIGNAL keeps libcurl from using signals in a worker thread; MAXFILESIZE lets libcurl
    // refuse an announced length over the limit as well.
    option_setter set{lib, curl};
    set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", "http");
    set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 0L);
    set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
    set(CURLOPT_CONNECTTIMEOUT, "CURLOPT_CONNECTTIMEOUT", 20L);
    set(CURLOPT_LOW_SPEED_LIMIT, "CURLOPT_LOW_SPEED_LIMIT", config.low_speed_bytes);
    set(CURLOPT_LOW_SPEED_TIME, "CURLOPT_LOW_SPEED_TIME", config.low_speed_seconds);
    set(CURLOPT_MAXFILESIZE_LARGE, "CURLOPT_MAXFILESIZE_LARGE", static_cast<curl_off_t>(limit));
    set(CURLOPT_HEADERFUNCTION, "CURLOPT_HEADERFUNCTION", on_header);
    set(CURLOPT_HEADERDATA, "CURLOPT_HEADERDATA", static_cast<void *>(&answer));
    set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", on_body);
    set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", static_cast<void *>(&answer));

    std::string url = first_url;
    int redirects = 0;
    download_verdict verdict = download_verdict::failed;
    while (!set.failed) {
        set(CURLOPT_URL, "CURLOPT_URL", url.c_str());
        if (set.failed || !rewind_file(fd))
            break;
        // The answer is reset along with the file, so the counts and status describe only this
        // attempt.
        answer.restart();
        verdict = judge_download(end_of(lib.easy_perform(curl), answer), answer);
        // A retry has no count: only quitting the downloader ends it, and the request holds the
        // worker all the while.
        if (verdict == download_verdict::retry) {
            // Later requests wait behind this one.
            if (!pause(config.retry_pause_ms))
                break;
            continue;
        }
        if (verdict != download_verdict::redirect)
            break;
        char *next = nullptr;
        if (lib.easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next ||
            !redirect_stays_on_host(next, host.host, host.port) || ++redirects > 5) {
            verdict = download_verdict::failed;
            break;
        }
        url = next;
    }
    // The handle is freed on every path out of the loop, before an option failure is reported.
    lib.easy_cleanup(curl);
    if (set.failed) {
        say(std::string("downloads are off: the HTTP library (libcurl) refused the option ") +
            set.failed + ".");
        return 1;
    }
    return verdict == download_verdict::success ? 0 : 1;
}
