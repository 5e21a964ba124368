// The framed map: a title strip with the area name (or "Combat!") above the
// renderer, inside a one-pixel border in the theme colour. It lives docked
// in the main window or floating in orvo_automap_frame.
#pragma once

#include <functional>

#include "automap/automap_title.h"
#include "automap/orvo_automap_renderer.h"
#include "gfx/orvo_embedded_window.h"

class client_host;

class orvo_automap_display : public orvo_embedded_window {
  public:
    orvo_automap_display(wxWindow *parent, int id, const wxString &name, client_host *host);

    void resize(int) override {}
    int animation_callback(int ms) override;
    void repaint_dc(orvo_bitmap &bmp) override;
    bool AcceptsFocus() const override { return false; }

    // Sizes itself to the renderer: (W + 2) x (W + 23).
    void recalc_size();
    void incr_size();
    void decr_size();
    void set_size(int n);

    void set_area_name(const char *text);
    void set_combat_mode(const char *text);
    void clear_combat_mode(const char *text);
    // The connection closed.
    void full_clear();

    // Fonts and theme are read at every paint.
    void change_font() { repaint(); }
    void change_button_font() { repaint(); }
    void change_theme() { repaint(); }

    int get_x_size() const { return GetSize().GetWidth(); }
    int get_y_size() const { return GetSize().GetHeight(); }

    orvo_automap_renderer *get_renderer() { return renderer; }
    const automap_title &get_title() const { return title; }
    int get_flash_count() const { return flash_count; }

    void focus_handler(wxFocusEvent &event);
    std::function<int(wxWindow *)> focus_home;

  private:
    client_host *host;
    orvo_automap_renderer *renderer;
    automap_title title;

    wxDECLARE_EVENT_TABLE();
};

// The border colour: the first slot (T0) of the current button theme.
orvo_color automap_theme_color();
