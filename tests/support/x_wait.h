// Waiting in the window tests: for what the X server and the toolkit have
// done, never for a fixed time (see wait_until.h).
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "support/wait_until.h"

namespace x_wait {

constexpr int kDeadlineMs = 30000;

// A moment for the X server and the toolkit's threads, then the toolkit's
// events.
inline void pump() {
    wxMilliSleep(1);
    wxTheApp->Yield(true);
}

// Handles events until condition() holds; false if it still does not by the
// deadline.
template <class Condition> bool until(Condition condition, int deadline_ms = kDeadlineMs) {
    return wait_until(condition, pump, std::chrono::milliseconds(deadline_ms));
}

// Returns once the toolkit has handled every event the X server had made
// for this program when it was called, such as the keys and clicks of an
// xdotool run that has ended. The events and the answer to a round trip
// arrive on one connection in order, so after the round trip they are all
// in the queue; handling them may ask the server for more (focus, grabs),
// hence a second round.
inline void handled() {
    for (int round = 0; round < 2; round++) {
        XSync(wxGetX11Display(), False);
        wxTheApp->Yield(true);
    }
}

// Destroys a top-level window and waits until it is gone, from the toolkit
// and from the X server, so that the next test starts on a clean screen.
inline void destroy(wxWindow *window) {
    window->Destroy();
    until([&] { return !wxTheApp->IsScheduledForDestruction(window); });
    handled();
}

// The marker for "nothing else happened" in a window test: once the toolkit
// has had every X event so far, an event posted behind whatever they made
// the toolkit post in turn (button clicks, dialogs, queued calls); when it
// has run, all of those have, and the test can check what did not happen.
inline bool settled() {
    handled();
    auto seen = std::make_shared<bool>(false);
    return through_marker([seen] { wxTheApp->CallAfter([seen] { *seen = true; }); },
                          [seen] { return *seen; }, pump);
}

// Output of a shell command (the toolkit does not run meanwhile).
inline std::string run_output(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The X window id of the top-level window titled `title` once it is mapped
// and viewable, or "" if it does not appear by the deadline.
inline std::string window_on_screen(const std::string &title) {
    std::string id;
    until([&] {
        id = run_output("xdotool search --onlyvisible --name '^" + title + "$' | head -1");
        return !id.empty();
    });
    return id;
}

} // namespace x_wait
