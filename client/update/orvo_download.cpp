#include "update/orvo_download.h"

#include "config/vyconfig.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long kLengthLimit = 1000000000; // larger counts as not given

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Writes every byte or reports failure; retries short writes.
bool write_all(int fd, const char *data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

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
    bool ok = false;
};

template <typename F> void find_symbol(void *library, const char *name, F &f) {
    f = reinterpret_cast<F>(dlsym(library, name));
}

// Without libcurl every download fails, as one to an unreachable host does.
const curl_library &curl_api() {
    static const curl_library lib = [] {
        curl_library l;
        void *h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return l;
        find_symbol(h, "curl_global_init", l.global_init);
        find_symbol(h, "curl_easy_init", l.easy_init);
        find_symbol(h, "curl_easy_setopt", l.easy_setopt);
        find_symbol(h, "curl_easy_perform", l.easy_perform);
        find_symbol(h, "curl_easy_getinfo", l.easy_getinfo);
        find_symbol(h, "curl_easy_cleanup", l.easy_cleanup);
        l.ok = l.global_init && l.easy_init && l.easy_setopt && l.easy_perform &&
               l.easy_getinfo && l.easy_cleanup && l.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return l;
    }();
    return lib;
}

// The state of one transfer, seen by curl's write callback.
struct transfer {
    CURL *curl = nullptr;
    const download_item *item = nullptr;
    int fd = -1;
    long long received = 0;
    long long length = 0; // 0: not given
    int last_percent = 0;
    bool write_failed = false;
};

size_t on_body(char *data, size_t size, size_t count, void *user) {
    transfer *t = static_cast<transfer *>(user);
    size_t bytes = size * count;
    if (!write_all(t->fd, data, bytes)) {
        t->write_failed = true;
        return 0; // makes curl stop with a write error
    }
    if (t->received == 0) {
        curl_off_t length = -1;
        curl_api().easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        t->length = (length > 0 && length <= kLengthLimit) ? length : 0;
    }
    t->received += static_cast<long long>(bytes);
    if (t->length > 0 && t->item->progress) {
        int percent = static_cast<int>(t->received * 100.0 / t->length);
        if (percent > 100)
            percent = 100;
        if (percent != t->last_percent) {
            t->last_percent = percent;
            t->item->progress(t->item->user, percent);
        }
    }
    return bytes;
}

// The text between the last separator and the end, and what precedes it.
void split_path(const std::string &path, std::string &folder, std::string &file) {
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
    if (remote.empty() || remote.size() > 999)
        return false;
    for (unsigned char c : remote)
        if (c <= ' ' || c > 126)
            return false;
    return true;
}

} // namespace

bool download_name_is_safe(const char *name) {
    if (!name || !*name || std::strlen(name) > 999)
        return false;
    const char *start = name;
    for (const char *p = name;; p++) {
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
    return instance;
}

orvo_download::orvo_download(settings s) : config(std::move(s)) {
    worker = std::thread([this] { http_download_thread(); });
}

orvo_download::~orvo_download() {
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        quitting = true;
        queue.clear();
    }
    queue_ready.notify_all();
    worker.join();
}

void orvo_download::queue_download(const char *remote, void (*done)(void *, int),
                                   void (*progress)(void *, int), void *user, const char *local) {
    download_item item;
    item.remote = remote ? remote : "";
    item.local = local ? local : item.remote;
    item.done = done;
    item.progress = progress;
    item.user = user;
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        queue.push_back(std::move(item));
    }
    queue_ready.notify_one();
}

bool orvo_download::dequeue_next(download_item &item) {
    std::unique_lock<std::mutex> lock(queue_mutex);
    queue_ready.wait(lock, [this] { return quitting || !queue.empty(); });
    if (quitting)
        return false;
    item = std::move(queue.front());
    queue.pop_front();
    return true;
}

bool orvo_download::pause(int ms) {
    std::unique_lock<std::mutex> lock(queue_mutex);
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

int orvo_download::http_download_single(const download_item &item) {
    std::string directory = config.directory;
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
    std::string temp = folder + "/." + file + ".part-XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return 1;
    ::fchmod(fd, 0644);

    const curl_library &lib = curl_api();
    CURL *curl = lib.ok ? lib.easy_init() : nullptr;
    if (!curl) {
        ::close(fd);
        ::unlink(temp.c_str());
        return 1;
    }
    transfer t;
    t.curl = curl;
    t.item = &item;
    t.fd = fd;
    lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    lib.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // A server that stops sending for a minute has lost the connection.
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &t);

    CURLcode code;
    for (;;) {
        code = lib.easy_perform(curl);
        // An unreachable host is tried again until it answers; later
        // requests wait behind this one.
        if (code != CURLE_COULDNT_CONNECT && code != CURLE_COULDNT_RESOLVE_HOST)
            break;
        if (!pause(config.retry_pause_ms))
            break;
        t.received = 0;
        t.last_percent = 0;
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            break;
    }
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib.easy_cleanup(curl);

    bool ok = code == CURLE_OK && status >= 200 && status <= 299 && !t.write_failed &&
              (t.length == 0 || t.received == t.length);
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok ? 0 : 1;
}
