#include "update/autoupdate.h"

#include "config/vyconfig.h"
#include "util/util.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

int second_stage_boot = 0;
int second_stage_slot = 0;

namespace {

const char *const kSlotNames[] = {"updates/VarnholmUpdate1.exe", "updates/VarnholmUpdate2.exe"};

std::string in_config_directory(const char *relative) {
    if (!global_config_directory_path || !relative)
        return std::string();
    return std::string(global_config_directory_path) + "/" + relative;
}

std::string signature_path(int slot) {
    std::string path = update_slot_path(slot);
    return path.empty() ? path : path + ".sig";
}

// Appends everything the descriptor gives to out, at most limit + 1 bytes
// (so that a longer file shows as longer).
bool read_all(int fd, std::string &out, long limit) {
    size_t start = out.size();
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(chunk, static_cast<size_t>(n));
        if (static_cast<long>(out.size() - start) > limit)
            return true;
    }
}

copy_signature read_signature(int slot) {
    std::string path = signature_path(slot);
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return copy_signature{};
    std::string text;
    bool ok = read_all(fd, text, kSignatureFileMaximum);
    ::close(fd);
    return ok ? parse_copy_signature(text) : copy_signature{};
}

// Nothing the client holds open (the game connection, the audio device,
// the X connection, files) may reach the new program. Descriptors 0 to 2
// stay: the copy shares the terminal of the one that started it.
void close_everything_on_exec() {
#ifdef CLOSE_RANGE_CLOEXEC
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    int own = ::dirfd(dir);
    while (dirent *entry = ::readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != own) {
            int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0)
                ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        }
    }
    ::closedir(dir);
}

// Replaces this process by the program the descriptor holds. Returns only
// when that failed.
void run_copy(int fd, int slot) {
    // The slot states just saved must be on the disk before the copy reads them.
    VyConfig::wait_for_saves();
    close_everything_on_exec();
    std::fflush(nullptr);
    char *argv[] = {const_cast<char *>(update_slot_name(slot)), const_cast<char *>("-n"), nullptr};
    ::fexecve(fd, argv, environ);
    // A script is read by its interpreter through /dev/fd/<fd>, so its
    // descriptor has to survive the exec.
    if (errno == ENOENT) {
        ::fcntl(fd, F_SETFD, 0);
        ::fexecve(fd, argv, environ);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    std::fflush(nullptr);
}

void clear_started_slots() {
    slot_states s = current_slot_states();
    for (int slot = 1; slot <= 2; slot++)
        if (s.of(slot) == 3)
            s.set(slot, 0);
    store_slot_states(s);
}

int slot_named_by(const char *argument0) {
    if (!argument0)
        return 0;
    size_t length = std::strlen(argument0);
    for (int slot = 1; slot <= 2; slot++) {
        const char *name = kSlotNames[slot - 1];
        size_t n = std::strlen(name);
        if (length >= n && std::strcmp(argument0 + length - n, name) == 0)
            return slot;
    }
    return 0;
}

} // namespace

const char *update_slot_name(int slot) {
    return slot == 1 || slot == 2 ? kSlotNames[slot - 1] : nullptr;
}

slot_states repaired_slot_states(slot_states s, bool bad1, bool bad2) {
    if (bad1)
        s.s1 = 0;
    if (bad2)
        s.s2 = 0;
    else if (s.s1 == 2 && s.s2 == 2)
        s.s1 = 1;
    else if (s.s1 == 3 && s.s2 == 3)
        s = slot_states{};
    return s;
}

int slot_to_run(slot_states s) {
    for (int state : {2, 1})
        for (int slot = 1; slot <= 2; slot++)
            if (s.of(slot) == state)
                return slot;
    return 0;
}

int slot_to_download(slot_states s) {
    for (int state : {0, 3, 1})
        for (int slot = 1; slot <= 2; slot++)
            if (s.of(slot) == state)
                return slot;
    return 0;
}

slot_states after_verified_download(slot_states s, int slot) {
    if (slot != 1 && slot != 2)
        return s;
    int other = 3 - slot;
    s.set(slot, 2);
    if (s.of(other) == 2)
        s.set(other, 1);
    return s;
}

slot_states current_slot_states() {
    slot_states s;
    s.s1 = VyConfig::GetUpdateDownload1State();
    s.s2 = VyConfig::GetUpdateDownload2State();
    return s;
}

void store_slot_states(slot_states s) {
    if (s == current_slot_states())
        return;
    VyConfig::SetUpdateDownload1State(s.s1);
    VyConfig::SetUpdateDownload2State(s.s2);
    save_system_config();
}

std::string update_slot_path(int slot) {
    return in_config_directory(update_slot_name(slot));
}

int boot_file_bad(const char *relative_name) {
    std::string path = in_config_directory(relative_name);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return 1;
    return st.st_size < kMinimumCopySize ? 1 : 0;
}

void sanity_check_autoupdate_download_states() {
    store_slot_states(repaired_slot_states(current_slot_states(), boot_file_bad(kSlotNames[0]),
                                           boot_file_bad(kSlotNames[1])));
}

int open_verified_copy(int slot, const update_key &key, copy_check *check) {
    copy_check found;
    if (check)
        *check = found;
    std::string path = update_slot_path(slot);
    copy_signature signature = read_signature(slot);
    if (path.empty() || !key.valid || !signature.release)
        return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    // The signature covers the release number, then the copy.
    std::string message = signed_release_prefix(signature.release);
    size_t head = message.size();
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kMinimumCopySize &&
              st.st_size <= kMaximumCopySize && read_all(fd, message, kMaximumCopySize) &&
              static_cast<long>(message.size() - head) >= kMinimumCopySize &&
              static_cast<long>(message.size() - head) <= kMaximumCopySize &&
              update_signature_valid(key, message, signature.signature);
    if (ok) {
        found.release = signature.release;
        found.verdict =
            signature.release < client_release_number() ? copy_verdict::older : copy_verdict::good;
    }
    if (check)
        *check = found;
    if (found.verdict != copy_verdict::good) {
        ::close(fd);
        return -1;
    }
    return fd;
}

copy_check check_copy(int slot, const update_key &key) {
    copy_check check;
    int fd = open_verified_copy(slot, key, &check);
    if (fd >= 0)
        ::close(fd);
    return check;
}

bool copy_verifies(int slot, const update_key &key) {
    return check_copy(slot, key).verdict == copy_verdict::good;
}

std::string older_release_text(long release) {
    return "The update offered is release " + std::to_string(release) +
           ", older than this client's release " + std::to_string(client_release_number()) +
           "; it is not installed.";
}

void delete_copy(int slot) {
    std::string path = update_slot_path(slot);
    if (path.empty())
        return;
    ::unlink(path.c_str());
    ::unlink(signature_path(slot).c_str());
}

void autoupdate_exec_most_recent_good(const update_key &key) {
    sanity_check_autoupdate_download_states();
    int slot = slot_to_run(current_slot_states());
    if (!slot)
        return;
    copy_check check;
    int fd = open_verified_copy(slot, key, &check);
    slot_states s = current_slot_states();
    if (fd < 0) {
        // Before the main window exists, standard error is the only place
        // to say why a signed copy was passed over.
        if (check.verdict == copy_verdict::older)
            std::fprintf(stderr, "varnholm: update slot %d: %s\n", slot,
                         older_release_text(check.release).c_str());
        s.set(slot, 0);
        store_slot_states(s);
        return;
    }
    // Recorded before the run: a copy that crashes at start is not run
    // again at the next start.
    s.set(slot, 3);
    store_slot_states(s);
    // The descriptor's bytes were checked; making the file executable
    // through it cannot touch a file swapped in meanwhile.
    ::fchmod(fd, 0700);
    run_copy(fd, slot);
    ::close(fd);
    clear_started_slots();
}

void autoupdate_boot_check(int argc, char **argv, const update_key &key) {
    second_stage_boot = 0;
    second_stage_slot = 0;
    if (argc > 1 && argv && argv[1] && wordcmp(argv[1], "-n")) {
        second_stage_boot = 1;
        second_stage_slot = slot_named_by(argv[0]);
        return;
    }
    if (std::strcmp(bootloader_version, kBootloaderVersion) != 0) {
        // Another boot loader was installed since: what it downloaded is
        // not used any more.
        VyConfig::SetUpdateDownload1State(0);
        VyConfig::SetUpdateDownload2State(0);
        safe_strcpy(bootloader_version, kBootloaderVersion, sizeof bootloader_version);
        save_system_config();
        return;
    }
    // A copy still marked as being started ran at an earlier start.
    clear_started_slots();
    autoupdate_exec_most_recent_good(key);
}
