/*
 * Saves the log by writing it to a temporary file beside the target and renaming it into place
 * only after the write, flush and close all succeed, so a file already at the path is replaced
 * only by a complete log. The caller's write_log does the writing; the result carries whether the
 * save succeeded and the message to show, with the path passed through seven_bit.
 */
#include "app/log_saving.h"

#include "util/buffer.h"
#include "util/plain_text.h"

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string seven_bit(const std::string &utf8) {
    Buffer b;
    utf8_buffer_print(utf8.data(), utf8.size(), b);
    return b.text;
}

std::string not_saved(const char *what, const std::string &shown) {
    return std::string("\n\nError - unable to ") + what + " file '" + shown +
           "'.\nLogfile was not saved!\n\n";
}

// The permissions an ordinary new file would get; mkstemp makes 0600.
mode_t new_file_mode() {
    // umask can only be read by setting it, so it is restored at once; a mask of 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Only s is folded to lower case, so tail must already be lower case.
bool ends_with_folded(const std::string &s, const std::string &tail) {
    if (s.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); i++)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

} // namespace

bool log_wants_plain_text(const std::string &path, int filter_index) {
    // With no '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The size checks need a name before the extension: "log.TXT" means plain text, but a name of
    // just ".txt" falls through to the filter choice.
    if (ends_with_folded(name, ".txt") && name.size() > 4)
        return true;
    if ((ends_with_folded(name, ".html") && name.size() > 5) ||
        (ends_with_folded(name, ".htm") && name.size() > 4))
        return false;
    // With no known extension, filter index 1 chooses plain text.
    return filter_index == 1;
}

log_save_result save_log_file(const std::string &path, const std::string &shown_path,
                              bool plain_text, const std::function<void(FILE *)> &write_log) {
    log_save_result r;
    const std::string shown = seven_bit(shown_path);
    std::vector<char> temp(path.begin(), path.end());
    const std::string suffix = ".partial-XXXXXX";
    temp.insert(temp.end(), suffix.begin(), suffix.end());
    temp.push_back('\0');
    // An empty path never reaches mkstemp and is reported as unable to open; mkstemp replaces the
    // XXXXXX with a unique name and creates the file.
    const int fd = path.empty() ? -1 : mkstemp(temp.data());
    FILE *f = fd == -1 ? nullptr : fdopen(fd, "wb");
    if (!f) {
        if (fd != -1) {
            close(fd);
            unlink(temp.data());
        }
        r.message = not_saved("open", shown);
        return r;
    }
    // Gives the file the permissions of an ordinary new file instead of mkstemp's 0600.
    fchmod(fd, new_file_mode());
    write_log(f);
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    // The file is always closed, and a failed close also counts as a failed write.
    ok = std::fclose(f) == 0 && ok;
    // The rename is tried only when everything before it succeeded.
    ok = ok && std::rename(temp.data(), path.c_str()) == 0;
    if (!ok) {
        // The partial file is removed, and the file at the target path is left as it was.
        unlink(temp.data());
        r.message = not_saved("write", shown);
        return r;
    }
    r.saved = true;
    r.message = std::string(plain_text ? "\n\nPlain text log saved to file '"
                                       : "\n\nHTML log saved to file '") +
                shown + "'.\n\n";
    return r;
}
