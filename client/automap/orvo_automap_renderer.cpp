#include "automap/orvo_automap_renderer.h"

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "host/client_host.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_automap_renderer, orvo_embedded_window)
    EVT_MOUSE_EVENTS(orvo_automap_renderer::mouse_event_handler)
    EVT_SET_FOCUS(orvo_automap_renderer::focus_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_automap_renderer::orvo_automap_renderer(wxWindow *parent, int id, const wxString &name,
                                                 client_host *h)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxNO_BORDER),
      host(h), map(VyConfig::GetAutomapSize(),
                   [h] { return h ? h->get_connection_state() : int(conn_playing); }) {
    // Every paint covers the whole window (the map picture is larger than
    // the view at every slide), so no picture is kept between paints.
    keep_bitmap_only_while_painting();
}

void orvo_automap_renderer::repaint_dc(orvo_bitmap &bmp) {
    map.paint(bmp, global_font);
}

void orvo_automap_renderer::periodic_update() {
    // The map keeps moving while hidden, so it is right when shown again.
    if (map.periodic_update() && IsShownOnScreen())
        repaint();
}

void orvo_automap_renderer::mouse_event_handler(wxMouseEvent &event) {
    using kind = automap_model::mouse_kind;
    kind k = kind::other;
    if (event.Entering())
        k = kind::enter;
    else if (event.Leaving())
        k = kind::leave;
    else if (event.LeftDown())
        k = kind::left_down;
    const automap_model::mouse_result r = map.mouse_event(k, event.GetX(), event.GetY());
    if (r.command && host)
        host->handle_async_control_command(r.command, 1);
    if (r.repaint)
        repaint();
}

void orvo_automap_renderer::focus_handler(wxFocusEvent &event) {
    if (!focus_home || !focus_home(this))
        event.Skip();
}
