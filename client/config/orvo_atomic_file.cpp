/*
 * Writes a file through a hidden temporary file next to it and then renames that temporary into
 * place. open makes the temporary with mkstemp and returns its stream. commit flushes, syncs,
 * closes and renames it, then syncs the directory. discard, which the destructor also runs, closes
 * and unlinks whatever temporary is still there. write combines all three for a caller that fills
 * the stream in one go.
 */
#include "config/orvo_atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Temporary names start with '.', which no settings file name ever does,
// so a temporary left behind by a crash is never read as settings.
std::string temp_template_for(const std::string &path) {
    std::string::size_type slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // For example, "/cfg/a.xml" gives "/cfg/.a.xml.XXXXXX". A path with no slash gives
    // ".a.xml.XXXXXX" in the current directory.
    return dir + "." + base + ".XXXXXX";
}

void sync_directory_of(const std::string &path) {
    std::string::size_type slash = path.rfind('/');
    // For example, "/a.xml" gives "/", "cfg/a.xml" gives "cfg" and "a.xml" gives ".". Syncing the
    // directory makes the rename itself durable. A directory that cannot be opened is passed over,
    // because the rename has already happened by then.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

orvo_atomic_file::~orvo_atomic_file() {
    discard();
}

FILE *orvo_atomic_file::open() {
    // Calling open a second time throws away the temporary from the first call.
    discard();
    std::string name = temp_template_for(path);
    // mkstemp replaces the six X characters in place, so name then holds the real temporary path.
    int fd = ::mkstemp(&name[0]);
    if (fd < 0)
        return nullptr;
    file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(name.c_str());
        return nullptr;
    }
    temp_path = name;
    return file;
}

int orvo_atomic_file::commit() {
    if (!file)
        return 0;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && ::fsync(fileno(file)) == 0;
    // fclose is evaluated before ok, so the stream is closed even when an earlier step has already
    // failed.
    ok = (std::fclose(file) == 0) && ok;
    file = nullptr;
    ok = ok && ::rename(temp_path.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_path.c_str());
        temp_path.clear();
        return 0;
    }
    // Clearing temp_path after a successful rename means a later discard, including the one in the
    // destructor, unlinks nothing.
    temp_path.clear();
    sync_directory_of(path);
    return 1;
}

void orvo_atomic_file::discard() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temp_path.empty()) {
        ::unlink(temp_path.c_str());
        temp_path.clear();
    }
}

int orvo_atomic_file::write(const std::string &path, const std::function<void(FILE *)> &fill) {
    if (path.empty())
        return 0;
    orvo_atomic_file out(path);
    FILE *file = out.open();
    if (!file)
        return 0;
    // A failed write inside fill sets the stream's error flag, and commit checks that flag before
    // renaming.
    fill(file);
    return out.commit();
}
