// A file replaced all at once: the new contents go to a hidden temporary
// file in the same directory, which is flushed to the disk and then renamed
// over the old file. A crash, a full disk or any failed write leaves the
// old file exactly as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

class orvo_atomic_file {
  public:
    explicit orvo_atomic_file(const std::string &path) : path(path) {}
    ~orvo_atomic_file();
    orvo_atomic_file(const orvo_atomic_file &) = delete;
    orvo_atomic_file &operator=(const orvo_atomic_file &) = delete;

    // The stream to write into, or null if no temporary file can be made.
    FILE *open();
    // Flushes, syncs and renames over the target. Returns 1 only if the
    // target now holds everything that was written; otherwise the temporary
    // file is removed and the target is untouched.
    int commit();
    // Drops everything written so far; the target stays as it was.
    void discard();

    // Replaces the file at `path` with what `fill` writes. Returns 1 when the
    // new contents are in place, 0 when the old file was left as it was.
    static int write(const std::string &path, const std::function<void(FILE *)> &fill);

  private:
    std::string path;
    std::string temp_path;
    FILE *file = nullptr;
};
