#include "gfx/theme_subsystem.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "config/vyconfig.h"
#include "gfx/images.h"
#include "gfx/orvo_bitmap_wx.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "gfx/orvo_theme_select.h"
#include "host/client_host.h"
#include "net/connect_settings.h"

theme_subsystem::theme_subsystem(wxWindow *main, client_host &host, std::string site_host,
                                 link_opener open)
    : main(main), host(host), link_text(std::move(site_host)), url("http://" + link_text + "/?vy"),
      open_link(std::move(open)) {
    main->Bind(wxEVT_PAINT, &theme_subsystem::repaint_handler, this);
    // A click on the logo; the main window's children take their own clicks.
    // The second click of a double-click comes as a double-click event
    // alone, which is left alone: one web page for the double-click.
    main->Bind(wxEVT_LEFT_DOWN, &theme_subsystem::mouse_event_handler, this);
}

theme_subsystem::~theme_subsystem() {
    main->Unbind(wxEVT_PAINT, &theme_subsystem::repaint_handler, this);
    main->Unbind(wxEVT_LEFT_DOWN, &theme_subsystem::mouse_event_handler, this);
}

void theme_subsystem::redraw_background(int force) {
    const wxSize client = main->GetClientSize();
    if (bg.redraw(client.GetWidth(), client.GetHeight(), VyConfig::GetBackgroundStyle(),
                  VyConfig::GetBackgroundColor(), force))
        rebuilds++;
}

void theme_subsystem::global_change_theme(int repaint_background) {
    reset_theme();
    // The picture depends only on the size, style and colour: a login that
    // keeps them (or a server naming player after player) draws nothing.
    if (repaint_background)
        redraw_background(0);
    host.request_layout();
    main->Refresh(false);
}

void theme_subsystem::on_setting_changed(vyconfig_option option, int) {
    switch (option) {
    case vyconfig_option::current_theme:
        global_change_theme(0);
        break;
    case vyconfig_option::current_background_theme:
    case vyconfig_option::theme_bg_setting:
        global_change_theme(1);
        break;
    case vyconfig_option::current_layout:
        main->Refresh(false); // the logo moves with the layout
        break;
    default:
        break;
    }
}

void theme_subsystem::on_prefs_refreshed() {
    global_change_theme(1);
}

// The window's own surface is part of every layout pass, the first one
// included: the look is there from the first paint, not only after login.
pane_wish theme_subsystem::layout_wish() {
    pane_wish w;
    w.id = pane_id::background;
    w.shown = true;
    return w;
}

// Every layout pass: the picture grows with the window when it must.
void theme_subsystem::place(const pane_rect &) {
    redraw_background(0);
}

void theme_subsystem::place_logo_now(int cw, int ch) {
    if (!small_font)
        small_font = std::make_unique<orvo_font>(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                                 wxFONTWEIGHT_NORMAL, true, wxEmptyString,
                                                 wxFONTENCODING_DEFAULT);
    int tw = 0, th = 0;
    small_font->GetTextSize(link_text.c_str(), &tw, &th);
    const orvo_bitmap *l = varnholm_logo_bitmap;
    const int lw = l ? l->GetWidth() : 0, lh = l ? l->GetHeight() : 0;
    logo = place_logo(VyConfig::GetLayout(), cw, ch, tw, th, lw, lh);
}

void theme_subsystem::repaint_handler(wxPaintEvent &) {
    wxPaintDC dc(main); // must exist during every paint event
    if (!bg.picture())
        return;
    const wxSize client = main->GetClientSize();
    const int cw = client.GetWidth(), ch = client.GetHeight();
    if (cw < 1 || ch < 1)
        return;
    // A new size moves only the logo and the frame: the rest of the picture
    // and its copy on the display stay as they are.
    place_logo_now(cw, ch);
    main_background_inputs in;
    in.client_w = cw;
    in.client_h = ch;
    in.picture = bg.picture();
    in.picture_generation = rebuilds;
    in.logo = varnholm_logo_bitmap;
    in.font = small_font.get();
    in.link_text = link_text.c_str();
    in.place = logo;
    in.theme = current_button_theme;
    const std::vector<orvo_rect> &changed = composer.update(in);
    screen_copy.show_view(composer.bitmap(), dc, cw, ch, changed);
}

void theme_subsystem::mouse_event_handler(wxMouseEvent &event) {
    event.Skip();
    if (!event.LeftDown() || !logo_area_hit(logo, event.GetX(), event.GetY()))
        return;
    if (open_link && open_link(url.c_str()))
        host.display_message("\n\nOpening the main Varnholm web page in your browser...\n");
}

std::unique_ptr<client_subsystem> make_theme_subsystem(wxWindow *main, client_host &host,
                                                       const std::string &site_host,
                                                       theme_subsystem::link_opener open) {
    return std::make_unique<theme_subsystem>(main, host, site_host, std::move(open));
}

std::unique_ptr<client_subsystem> make_theme_subsystem(wxWindow *main, client_host &host) {
    const host_setting &site = web_host();
    return make_theme_subsystem(main, host,
                                site.port ? site.host + ":" + std::to_string(site.port) : site.host,
                                [&host](const char *url) { return host.open_link(url) ? 1 : 0; });
}
