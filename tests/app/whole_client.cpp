#include "whole_client.h"

#include <wx/init.h>

#include "app/client_start.h"

// Defined by the program's application object, which these tests replace.
int global_font_size = 10;
int global_display_xsize = 640;
int global_display_ysize = 480;

namespace whole_client {

namespace {

// A home with sound switched off (no audio device is needed).
std::string fresh_home() {
    char name[] = "/tmp/varnholm-layout-XXXXXX";
    std::string home = ::mkdtemp(name) ? name : "/tmp";
    ::mkdir((home + "/Library").c_str(), 0700);
    ::mkdir((home + "/Library/Varnholm").c_str(), 0700);
    std::ofstream(home + "/Library/Varnholm/varnholm.cfg")
        << "<system_config_list>\n    <system_audio_enable>0</system_audio_enable>\n"
           "</system_config_list>\n";
    return home;
}

// What the application object does before it makes the main window.
void start_like_the_program(const std::string &home, int port) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("VARNHOLM_HOST", "127.0.0.1", 1);
    ::setenv("VARNHOLM_PORT", std::to_string(port).c_str(), 1);
    // Nothing is fetched from a web site: the port is closed.
    ::setenv("VARNHOLM_WEB_HOST", ("127.0.0.1:" + std::to_string(free_port())).c_str(), 1);
    prepare_client_start();
    reset_theme();
}

} // namespace

session::session(int argc, char **argv, const char *demo_server, wxSize size,
                 const std::function<void(orvo_mw &)> &before_login) {
    wxApp::SetInstance(new wxApp());
    toolkit = wxEntryStart(argc, argv);
    if (!toolkit) {
        std::fprintf(stderr, "the toolkit could not start (no X display?)\n");
        return;
    }
    wxTheApp->CallOnInit();
    home = fresh_home();
    world = std::make_unique<demo_world_process>(demo_server);
    start_like_the_program(home, world->port);
    auto *frame = new orvo_mw("Varnholm", wxPoint(0, 0), size);
    window = frame;
    frame->Show(true);
    if (before_login)
        before_login(*frame);
    if (log_in(*frame))
        mw = frame;
    else
        std::fprintf(stderr, "the client did not log in to the demo world\n");
}

session::~session() {
    if (!toolkit)
        return;
    if (window)
        window->quit();
    until([] { return wxTopLevelWindows.IsEmpty(); }, 10000);
    wxEntryCleanup();
    world.reset();
    std::system(("rm -rf '" + home + "'").c_str());
}

} // namespace whole_client
