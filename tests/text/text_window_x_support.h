// Shared by the popup and channel window tests: a main window stand-in with
// a real text routing whose main display records what reaches it, and the
// text of a display read back from its store.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_image_button.h"
#include "gfx/orvo_theme.h"
#include "host/text_router.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"
#include "text/orvo_ansi_display.h"

// The stand-in's routing is real; its main display keeps what reaches it.
struct routing_host : recording_client_host {
    routing_host() : recording_client_host(router) { state = conn_playing; }
    recording_target main;
    text_router router{main};
};

// Themes, fonts and default settings as the client starts with, and a shown
// 600 x 300 frame standing in for the main window.
inline wxFrame *open_main_stand_in(const char *title) {
    initialize_themes();
    create_global_fonts(10);
    VyConfig::clear_all();
    VyConfig::setup_default_config("");
    auto *frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(600, 300));
    frame->Show();
    return frame;
}

inline std::string display_text(orvo_ansi_display *d) {
    std::string s;
    d->flush_pending();
    const orvo_text_store &store = d->text_window->store;
    for (int i = 0; store.line_exists(i); i++)
        s += store.line_text(i) + "\n";
    return s;
}

inline void xdo(const std::string &args) {
    if (std::system(("xdotool " + args).c_str()) != 0)
        std::abort();
}

// A click at the middle of a window: the pointer goes there first (xdotool
// waits for a move only when there is one to make), then a press and a
// release, each handled before the next. Image buttons take a press only
// once they know the pointer is over them; the channel tabs take any press
// (hover_tracked false).
inline void click_on(wxWindow *w, bool hover_tracked = true) {
    x_wait::handled(); // a window that just moved has its new place on screen
    const wxPoint p = w->GetScreenPosition();
    const wxSize s = w->GetSize();
    const std::string x = std::to_string(p.x + s.GetWidth() / 2),
                      y = std::to_string(p.y + s.GetHeight() / 2);
    const std::string at = x_wait::run_output("xdotool getmouselocation --shell | head -2");
    if (at != "X=" + x + "\nY=" + y)
        xdo("mousemove --sync " + x + " " + y);
    x_wait::handled();
    auto *b = dynamic_cast<orvo_image_button *>(w);
    if (b && hover_tracked)
        x_wait::until([b] { return b->get_hover() == 1; });
    xdo("mousedown 1");
    x_wait::handled();
    xdo("mouseup 1");
    x_wait::handled();
}

// Clicks until cond holds: a press that reaches a window the X server has
// only just mapped can be lost, so a click without its effect after two
// seconds is made again (a few times at most).
template <class Condition>
bool click_until(wxWindow *w, Condition cond, bool hover_tracked = true) {
    for (int i = 0; i < 5; i++) {
        click_on(w, hover_tracked);
        if (x_wait::until(cond, 2000))
            return true;
    }
    return false;
}
