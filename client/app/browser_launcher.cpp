#include "app/browser_launcher.h"

#include "app/browser_url.h"
#include "app/orvo_mw.h"

#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The toolkit starts programs asynchronously and cannot tell whether the
// opener exists, so look for it first: a missing opener must be explained.
bool opener_available(const char *name) {
    const char *path = std::getenv("PATH");
    if (!path)
        return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string file = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(file.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

int http_fork(const char *url) {
    long pid = 0;
    std::string web;
    // Only web addresses are handed to the desktop: text from the server
    // must not be able to open local files or start other URL handlers.
    if (browser_url_for(url, web) && opener_available("xdg-open")) {
        // The URL travels as one argument, never through a shell.
        const char *argv[] = {"xdg-open", web.c_str(), nullptr};
        pid = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    }
    if (pid > 0)
        return 1;
    if (main_window) {
        main_window->delayed_write("\n");
        main_window->delayed_write("\n");
        main_window->delayed_write("Sorry, but I can't seem open your browser.\n");
        main_window->delayed_write("\n");
        main_window->delayed_write(url);
        main_window->delayed_write("\n");
        main_window->delayed_write("\n");
    }
    return 0;
}
