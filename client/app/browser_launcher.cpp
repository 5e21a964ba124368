#include "app/browser_launcher.h"

#include "app/orvo_mw.h"

#include <wx/utils.h>

#include <cstring>
#include <strings.h>

namespace {

// Only web addresses are handed to the desktop: text from the server must
// not be able to open local files or start other URL handlers.
bool is_web_url(const char *url) {
    return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}

} // namespace

int http_fork(const char *url) {
    long pid = 0;
    if (url && is_web_url(url)) {
        // The URL travels as one argument, never through a shell.
        const char *argv[] = {"xdg-open", url, nullptr};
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
