/*
 * Gives each settings test a private HOME made with mkdtemp under /tmp, and clears the settings
 * singleton and its listener both before and after the test. TearDown waits for pending saves
 * before it clears anything, puts HOME back exactly as it was (set or unset), and removes the
 * whole temporary tree. The file helpers use plain POSIX and stream calls and report failure
 * through their return values. run_without_write_access forks a child that cannot write the given
 * directory, and reports the child's result as an exit code. recording_listener turns each setter
 * callback into one readable string, so a test can compare a whole call sequence at once.
 */
#include "config_test_support.h"

#include "config/vyconfig_keys.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The uid and gid a child drops to when the tests run as root. The home tree is first chowned to
// this owner so that the child can still reach its files.
constexpr uid_t kNobody = 65534;

// system_audio is named directly rather than looked up. Any other option without a profile key
// prints as "?", so the listener never throws away a call.
std::string option_name(vyconfig_option option) {
    if (option == vyconfig_option::system_audio)
        return "system_audio";
    const profile_key *key = find_profile_key(option);
    return key ? key->key : "?";
}

// nftw callback. A nonzero return from remove stops the walk.
int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return ::remove(path);
}

// lchown changes a symlink itself, not its target, which matches FTW_PHYS in the walk.
int chown_entry(const char *path, const struct stat *, int, struct FTW *) {
    return ::lchown(path, kNobody, kNobody);
}

} // namespace

// had_home records whether HOME was set at all, so TearDown can tell an unset HOME from an empty
// one and choose between unsetenv and setenv.
void ConfigTest::SetUp() {
    const char *old = std::getenv("HOME");
    had_home = old != nullptr;
    saved_home = old ? old : "";
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a string
    // literal.
    char pattern[] = "/tmp/vh_config_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    VyConfig::clear_all();
    VyConfig::set_listener(nullptr);
    vyconfig::set_default_fonts("", 10, "", 7);
}

// Teardown runs in this order: wait for saves, detach the listener, clear memory, restore HOME,
// make the directory writable again, then delete.
void ConfigTest::TearDown() {
    VyConfig::wait_for_saves(); // nothing may land in the next test's place
    VyConfig::set_listener(nullptr);
    VyConfig::clear_all();
    if (had_home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
    ::chmod(config_dir().c_str(), 0700);
    // The config directory is set back to 0700 first, because a test may have left it at 0500 and
    // the removal would otherwise fail inside it.
    remove_tree(home);
}

// Pending saves must finish before clear_all. Otherwise a late write could change the files that
// load_system_config is about to read.
void ConfigTest::restart() {
    VyConfig::wait_for_saves();
    VyConfig::clear_all();
    load_system_config();
}

void save_settings_now() {
    save_system_config();
    VyConfig::wait_for_saves();
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// trunc replaces any earlier contents. The result is the stream's state after the write, so a
// directory the caller cannot write yields false.
bool write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

bool file_exists(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Entries are sorted so that tests do not depend on readdir order. A directory that cannot be
// opened yields an empty list.
std::vector<std::string> directory_entries(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (struct dirent *e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool xmllint_accepts(const std::string &path) {
    // The path is quoted for the shell, and stderr is discarded. True only when xmllint exits with
    // status 0.
    std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Root ignores permission bits, so chmod alone would not stop a root child. In that case the home
// tree is chowned first and the child drops its rights. Codes: 0 means body returned true, 1 means
// false, 2 means rights could not be dropped, 3 means the child did not exit normally.
int run_without_write_access(const std::string &dir, const std::function<bool()> &body) {
    bool root = ::geteuid() == 0;
    std::string home = std::getenv("HOME");
    if (root && ::nftw(home.c_str(), chown_entry, 16, FTW_PHYS) != 0)
        return 2;
    ::chmod(dir.c_str(), 0500);
    pid_t child = ::fork();
    if (child == 0) {
        // setgid must come before setuid, because after setuid the process no longer has the right
        // to change its group.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    // The parent restores 0700 only after the child has finished, so the restriction holds for the
    // child's whole run.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.c_str(), 0700);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

// FTW_DEPTH visits children before their directory, so each directory is empty by the time it is
// removed. FTW_PHYS does not follow links out of the tree.
void remove_tree(const std::string &path) {
    ::nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// ---------------------------------------------------------------- listener

void recording_listener::menu_check(vyconfig_option option, int value) {
    // For example, "menu system_audio=1".
    calls.push_back("menu " + option_name(option) + "=" + std::to_string(value));
}

void recording_listener::change_theme(int background) {
    calls.push_back("theme bg=" + std::to_string(background));
}

int recording_listener::start_audio() {
    calls.push_back("start_audio");
    return audio_works;
}

void recording_listener::apply_fonts(const char *font, int size, const char *button_font,
                                     int button_size) {
    calls.push_back("fonts " + std::string(font) + "/" + std::to_string(size) + " " + button_font +
                    "/" + std::to_string(button_size));
}

// Calls are joined with ", ", for example "start_audio, saved".
std::string recording_listener::joined() const {
    std::string out;
    for (const std::string &call : calls)
        out += (out.empty() ? "" : ", ") + call;
    return out;
}
