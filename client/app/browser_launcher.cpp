#include "app/browser_launcher.h"

#include "app/browser_url.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <string>

namespace {

std::function<void(const char *)> failure_handler;

// The toolkit starts programs asynchronously and cannot tell whether the
// opener exists, so look for it first: a missing opener must be explained.
bool opener_available(const char *name) {
    wxPathList paths;
    paths.AddEnvList("PATH");
    return !paths.FindAbsoluteValidPath(name).empty();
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
    if (failure_handler) {
        const std::string text = std::string("\n\nSorry, but I can't seem open your browser.\n\n") +
                                 (url ? url : "(null)") + "\n\n";
        failure_handler(text.c_str());
    }
    return 0;
}

void set_browser_failure_handler(std::function<void(const char *)> handler) {
    failure_handler = std::move(handler);
}
