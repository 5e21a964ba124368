// The client's look as a part of the main window: the current themes follow
// the settings, and the main window's own surface (what shows between its
// children) carries the background picture, the logo with the web site's
// name, which opens the site when clicked, and the coloured frame. The
// subsystem paints the main window through the window's paint events, so the
// main window itself needs no code for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/bitmap.h>

#include "gfx/backgrounds.h"
#include "gfx/orvo_bitmap_wx.h"
#include "host/client_subsystem.h"

class wxWindow;
class wxPaintEvent;
class wxMouseEvent;
class client_host;
class orvo_font;

class theme_subsystem : public client_subsystem {
  public:
    // Opens a URL in the desktop's browser; 1 on success.
    using link_opener = std::function<int(const char *url)>;

    // site_host: the game's web site as typed in a browser ("host" or
    // "host:port"); the logo opens its root page with the query "?vy".
    theme_subsystem(wxWindow *main, client_host &host, std::string site_host, link_opener open);
    ~theme_subsystem() override;

    void on_setting_changed(vyconfig_option option, int value) override;
    void on_prefs_refreshed() override;
    pane_wish layout_wish() override;
    void place(const pane_rect &) override;

    // Makes the background picture again when forced, when the style or
    // colour changed, or when the window outgrew it.
    void redraw_background(int force);
    // The themes from the settings, the picture redrawn when repaint_background
    // is not 0, and the main window repainted.
    void global_change_theme(int repaint_background);

    const orvo_background &background() const { return bg; }
    const logo_placement &logo_area() const { return logo; }
    const std::string &site_url() const { return url; }

  private:
    void repaint_handler(wxPaintEvent &event);
    void mouse_event_handler(wxMouseEvent &event);
    void place_logo_now(int cw, int ch);

    wxWindow *main;
    client_host &host;
    std::string link_text;
    std::string url;
    link_opener open_link;
    orvo_background bg;
    logo_placement logo;
    // The 9-point underlined teletype font of the link, made on the first paint.
    std::unique_ptr<orvo_font> small_font;
    main_background_composer composer;
    orvo_screen_copy screen_copy;
    int rebuilds = 0;
};

std::unique_ptr<client_subsystem> make_theme_subsystem(wxWindow *main, client_host &host,
                                                       const std::string &site_host,
                                                       theme_subsystem::link_opener open);
// The game's web site from the settings; the logo opens it through the host.
std::unique_ptr<client_subsystem> make_theme_subsystem(wxWindow *main, client_host &host);
