// The server's popup windows: "window_create" makes a window with its button
// in the popup button row and its check item in the "&Popups" menu; the
// divert and append tags find its display by name; a press of the button, a
// menu item or a Control-digit opens and closes it and tells the server.
// Positions and sizes are remembered per name in the profile.
#pragma once

#include <wx/menu.h>
#include <wx/weakref.h>

#include <memory>

#include "gfx/orvo_transparent_window.h"
#include "host/text_router.h"
#include "text/popup_registry.h"

class client_host;
class orvo_ansi_display;
class orvo_font;
class orvo_popup_button;
class orvo_popup_window;

// What the registry keeps per window: the button and the window, destroyed
// together (either may already be gone when the main window went first).
struct popup_slot {
    popup_slot(orvo_popup_button *b, orvo_popup_window *w);
    ~popup_slot();
    wxWeakRef<orvo_popup_button> button;
    wxWeakRef<orvo_popup_window> window;
};

class orvo_popup_manager : public orvo_transparent_window, public popup_directory {
  public:
    static constexpr int menu_reset_id = 12454;
    static constexpr int menu_not_connected_id = 12453;

    orvo_popup_manager(wxWindow *parent, client_host &host);
    ~orvo_popup_manager() override;

    // The "window_create" tag.
    void create_window(const char *text, int len);
    orvo_popup_window *find_window(const char *name);
    orvo_ansi_display *find_display(const char *name);
    text_target *find_popup(const char *name) override;
    // Control-1 .. Control-0: the n-th button, newest of the row first.
    void toggle_window(int n);
    // Saves the positions, destroys every window (the text routing forgets
    // their displays first) and empties the menu.
    void clear();
    void save_positions();
    void reset_positions();

    void show_handler(int shown) override;
    void resize() override;
    void change_theme() override;
    void change_font(orvo_font *f);
    void start_newbie_demo_mode_flashing();

    // What the buttons and the menu do.
    void toggle(orvo_popup_button &b);
    void close(orvo_popup_button &b);
    // A choice in the menu; false when the id is not one of the windows'.
    bool menu_select(int id);

    // The "&Popups" menu of the main window's menu bar when it has one (the
    // menu bar may come after this manager), else a menu kept here.
    wxMenu *menu();
    std::size_t window_count() { return windows.size(); }
    // The width the button row takes at a height of h.
    int row_width(int h) const;
    orvo_popup_button *button_of(const char *name);

  private:
    void make_room();
    wxMenu *bar_menu() const;
    void add_menu_item(popup_registry<popup_slot>::entry &e);
    void check_menu_item(const char *name, bool on);
    void clear_menu();
    void on_menu(wxCommandEvent &event);

    client_host &host;
    popup_registry<popup_slot> windows;
    wxMenu own_menu;
    wxMenu *last_menu = nullptr; // the menu the items were last put in
    // "Not Connected" while windows exist: taken out of the menu, not
    // destroyed (the menu bar's own code may hold it), and put back.
    wxMenuItem *not_connected = nullptr;
    bool bound_reported = false; // the player was told of the window bound
};
