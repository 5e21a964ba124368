// The whole client in this process, started the way the program starts
// (themes, images, fonts, settings from a fresh home, the main window),
// connected to the demo world on loopback and logged in, with every pane
// switched on: for the screenshot test of the layout and the resize
// benchmark. Needs an X server.
#pragma once

#include "app/orvo_mw.h"
#include "app/pending_subsystems.h"
#include "config/vyconfig.h"
#include "gfx/orvo_embedded_window.h"
#include "gfx/orvo_font.h"
#include "host/connection_state.h"
#include "net/connect_settings.h"
#include "text/orvo_main_window.h"
#include "util/nrandom.h"

#include "support/x_wait.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macros of these names clash with the test framework's.
#undef None
#undef Bool
#undef Status
#include <wx/app.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace whole_client {

using x_wait::until;

// Every drawing request sent so far has reached the X server's screen.
inline void drawn() {
    x_wait::handled();
}

inline int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

// The demo world on a free loopback port, ended with the object.
class demo_world_process {
  public:
    explicit demo_world_process(const char *binary) : port(free_port()) {
        pid = ::fork();
        if (pid == 0) {
            const std::string p = std::to_string(port);
            ::execl(binary, binary, p.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
    }
    ~demo_world_process() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    const int port;

  private:
    pid_t pid = -1;
};

} // namespace whole_client

// What the tests read of the main window's own state, which nothing else
// in the client may touch.
struct shell_probe {
    static orvo_main_window &main_display(orvo_mw &mw) { return *mw.main_display; }
    static bool ticking(orvo_mw &mw) { return mw.main_timer.IsRunning(); }
    static bool status_report_pending(orvo_mw &mw) { return mw.status_report_pending != 0; }
    // The size the window was last laid out for.
    static wxSize laid_out(orvo_mw &mw) { return {mw.last_width, mw.last_height}; }
    static void add_subsystem(orvo_mw &mw, std::unique_ptr<client_subsystem> s) {
        mw.add_subsystem(std::move(s));
    }
    static bool run(orvo_mw &mw, action_id id, const char *arg) { return mw.actions.run(id, arg); }
};

namespace whole_client {

// Logs in to the demo world: its name and password questions.
inline bool log_in(orvo_mw &mw) {
    if (!until([&] { return mw.connected(); }))
        return false;
    mw.handle_async_control_command("Tester", 0);
    mw.handle_async_control_command("secret", 0);
    return until([&] { return mw.get_connection_state() == conn_playing; });
}

// Every pane on, in the given layout, the map docked.
inline void every_pane_on(int layout) {
    VyConfig::SetLayout(layout);
    VyConfig::SetDirectionButton(1);
    VyConfig::SetHintButton(1);
    VyConfig::SetFkeyButton(1);
    VyConfig::SetPopupDisplay(1);
    VyConfig::SetStatusBar(1);
    VyConfig::SetSkyBar(1);
    VyConfig::SetHpbarEnable(1);
    VyConfig::SetExpDisplay(1);
    VyConfig::SetEnemyHpbarEnable(1);
    VyConfig::SetGroupStatus(1);
    VyConfig::SetAutomapEnable(1);
    VyConfig::SetAutomapDocked(1);
    VyConfig::SetChannelWindow(1);
    VyConfig::SetMwScrollbar(1);
}

// A group of three, as the server sends it, so that the group display has
// members to show.
inline void join_group(orvo_mw &mw) {
    const char group[] = "250 250 120 120 180 180 Tester\n"
                         "150 180 90 90 150 150 Bryn\n"
                         "60 60 0 0 120 120 -Bryn's hound-\n";
    mw.process_tagged_data("group", group, static_cast<int>(sizeof group - 1));
}

// Sets the main window's client size and waits until the toolkit has it
// and the layout followed.
inline bool set_client_size(orvo_mw &mw, int w, int h) {
    mw.SetClientSize(w, h);
    return until([&] {
        const wxSize s = mw.GetClientSize();
        return s.GetWidth() == w && s.GetHeight() == h && shell_probe::laid_out(mw) == wxSize(w, h);
    });
}

// The shown windows below `parent`, depth first, with their rectangles on
// the screen.
struct placed {
    wxWindow *window;
    wxRect screen;
};

inline void shown_windows(wxWindow *parent, std::vector<placed> &out) {
    for (wxWindow *child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        out.push_back({child, child->GetScreenRect()});
        shown_windows(child, out);
    }
}

using x_wait::grab;
using x_wait::screen_grab;

// The toolkit, the demo world, a fresh home and the client in it, logged
// in; all of it ends with the object. before_login, if given, runs once the
// main window is shown and before the client logs in.
class session {
  public:
    session(int argc, char **argv, const char *demo_server, wxSize size,
            const std::function<void(orvo_mw &)> &before_login = {});
    ~session();
    session(const session &) = delete;
    session &operator=(const session &) = delete;
    // The main window, or null when the client did not come up and log in.
    orvo_mw *mw = nullptr;

  private:
    // Null once the window has gone, whether the client logged in or not.
    wxWeakRef<orvo_mw> window;
    bool toolkit = false;
    std::string home;
    std::unique_ptr<demo_world_process> world;
};

} // namespace whole_client
