/*
 * Runs all queued settings writes on one worker thread that starts on first use. save puts the
 * contents into queued under the lock, starts the worker the first time, and signals work_ready.
 * run swaps the whole queue out, writes it with the lock released, and signals all_done, which
 * wait blocks on. Every write goes through write_if_changed, which compares the contents with the
 * disk before handing them to orvo_atomic_file. In a process forked after the worker started, each
 * call writes synchronously instead.
 */
#include "config/orvo_file_saver.h"

#include "config/orvo_atomic_file.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The whole file, or false when it cannot be read (missing, a directory).
bool read_whole_file(const std::string &path, std::string &out) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char chunk[8192];
    size_t n;
    // The file is read in 8192-byte chunks and appended to out. A read error, even after a partial
    // read, returns false, and the caller then treats the file as changed.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.append(chunk, n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

orvo_file_saver::~orvo_file_saver() {
    if (in_forked_child()) {
        // In a forked child, the worker object names a thread that only the parent runs. It is
        // therefore detached rather than joined, and nothing queued is written from the child.
        worker.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        // stopping is set under the lock, so run cannot miss it between checking its predicate and
        // starting to wait.
        stopping = true;
    }
    work_ready.notify_all();
    // run returns only once the queue is empty, so the join waits for everything still queued to
    // be written.
    if (worker.joinable())
        worker.join();
}

orvo_file_saver &orvo_file_saver::instance() {
    // The saver is created on the first call and destroyed at program exit, when its destructor
    // writes whatever is still queued.
    static orvo_file_saver saver;
    return saver;
}

int orvo_file_saver::write_if_changed(const std::string &path, const std::string &contents,
                                      bool *wrote) {
    if (wrote)
        *wrote = false;
    if (path.empty())
        return 0;
    std::string on_disk;
    // A file that cannot be read, such as a missing one, counts as different and is written.
    if (read_whole_file(path, on_disk) && on_disk == contents)
        return 1;
    if (wrote)
        *wrote = true;
    // The fwrite result is not checked here. A short write sets the stream's error flag, which
    // commit then sees.
    return orvo_atomic_file::write(
        path, [&contents](FILE *file) { std::fwrite(contents.data(), 1, contents.size(), file); });
}

void orvo_file_saver::save(const std::string &path, std::string contents) {
    if (path.empty())
        return;
    if (in_forked_child()) {
        write_if_changed(path, contents);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        bool replaced = false;
        // Replacing the contents in place keeps the path's original place in the queue. A path
        // that run is writing at this moment is no longer in queued, so it gets a new entry and is
        // written again afterwards.
        for (auto &entry : queued) {
            if (entry.first == path) {
                entry.second = std::move(contents);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            queued.emplace_back(path, std::move(contents));
        if (!worker.joinable()) {
            // owner stays 0 until the first save starts the thread, so in_forked_child is false
            // until then.
            owner = ::getpid();
            worker = std::thread([this] { run(); });
        }
    }
    // The worker is woken after the lock is released, so it can take the lock at once.
    work_ready.notify_one();
}

void orvo_file_saver::save(const std::string &path, const std::function<void(FILE *)> &fill) {
    if (!path.empty())
        save(path, text_written_by(fill));
}

std::string orvo_file_saver::text_written_by(const std::function<void(FILE *)> &fill) {
    char *data = nullptr;
    size_t size = 0;
    FILE *file = ::open_memstream(&data, &size);
    // When the memory stream cannot be opened, the result is an empty string.
    if (!file)
        return std::string();
    fill(file);
    // fclose finalizes data and size. The null check covers a stream into which nothing was ever
    // written.
    std::fclose(file);
    std::string text(data ? data : "", size);
    std::free(data);
    return text;
}

void orvo_file_saver::wait() {
    if (in_forked_child())
        return;
    std::unique_lock<std::mutex> hold(lock);
    // Both conditions are needed: queued is already empty while run is still writing the batch it
    // swapped out.
    all_done.wait(hold, [this] { return queued.empty() && !writing; });
}

int orvo_file_saver::files_written() const {
    std::lock_guard<std::mutex> hold(lock);
    return written;
}

void orvo_file_saver::run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        work_ready.wait(hold, [this] { return stopping || !queued.empty(); });
        // The worker stops only when the queue is empty, even if stopping was set earlier. This is
        // what lets the destructor have every queued file written.
        if (queued.empty())
            return; // stopping, and nothing is left to write
        std::vector<std::pair<std::string, std::string>> batch;
        batch.swap(queued);
        writing = true;
        // The lock is released during disk work, so save never waits on the disk.
        hold.unlock();
        int count = 0;
        for (const auto &file : batch) {
            bool wrote = false;
            write_if_changed(file.first, file.second, &wrote);
            count += wrote ? 1 : 0;
        }
        hold.lock();
        written += count;
        writing = false;
        // If saves arrived during the batch, the loop goes round again at once and all_done is not
        // signalled yet. wait wakes only when the saver is fully idle.
        if (queued.empty())
            all_done.notify_all();
    }
}
