/*
 * Keeps the server's popup windows in a registry of button-and-window slots. Each slot is built
 * from a parsed window_create tag, with its size and place taken from the profile, and the visible
 * buttons are laid out in a row. Opening and closing go through toggle() and close(), which tell
 * the server and keep the menu check marks and button states in step; they hide windows and never
 * destroy them. The check items live in the menu bar's "&Popups" menu when there is one, else in
 * own_menu, and menu() moves them over when a menu bar appears. Each display is handed to the text
 * routing's forget() before its window is destroyed.
 */
#include "text/orvo_popup_manager.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "host/client_host.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_popup_button.h"
#include "text/orvo_popup_window.h"
#include "text/orvo_text_hooks.h"
#include "text/popup_definition.h"

namespace {

constexpr const char *kMenuTitle = "&Popups";

// Every monitor of the desktop, the primary first: a window the player
// keeps on a second monitor stays there.
std::vector<screen_rect> monitor_rects() {
    std::vector<screen_rect> out;
    for (unsigned i = 0; i < wxDisplay::GetCount(); i++) {
        const wxDisplay display(i);
        const wxRect r = display.GetGeometry();
        const screen_rect m{r.x, r.y, r.width, r.height};
        if (display.IsPrimary())
            out.insert(out.begin(), m);
        else
            out.push_back(m);
    }
    return out;
}

// Reads the stored entry first so the columns and rows saved at creation are kept, then overwrites
// only the place and size. A slot whose window is already gone is skipped.
void save_position(popup_registry<popup_slot>::entry &e) {
    orvo_popup_window *w = e.item->window;
    if (!w)
        return;
    popup_data d = VyConfig::GetPopupData(e.name.c_str());
    w->GetPosition(&d.x, &d.y);
    w->GetSize(&d.width, &d.height);
    VyConfig::SavePopupData(d);
}

} // namespace

popup_slot::popup_slot(orvo_popup_button *b, orvo_popup_window *w) : button(b), window(w) {}

// Either weak reference reads null once its window was destroyed elsewhere, so each one is
// checked.
popup_slot::~popup_slot() {
    if (button)
        button->Destroy();
    if (window) {
        // Cleared first, so the window's destructor does not reach the button just destroyed. The
        // frame is hidden now because wx destroys top-level windows only later, at idle time.
        window->button = nullptr;
        window->Hide();
        window->Destroy();
    }
}

orvo_popup_manager::orvo_popup_manager(wxWindow *parent, client_host &host)
    : orvo_transparent_window(parent), host(host) {
    // No menu bar has been seen yet and last_menu is null, so this puts a disabled "Not Connected"
    // item into own_menu.
    clear_menu();
    parent->Bind(wxEVT_MENU, &orvo_popup_manager::on_menu, this,
                 popup_registry<popup_slot>::first_menu_id, menu_reset_id);
    // Registers this manager as the popup directory that the text routing asks by name through
    // find_popup.
    host.text().set_popups(this);
}

orvo_popup_manager::~orvo_popup_manager() {
    // Unregistered first, and every display forgotten before clear() destroys the windows, so no
    // routed text reaches a destroyed display.
    host.text().set_popups(nullptr);
    for (auto &list : {&windows.row, &windows.menu_only})
        for (auto &e : *list)
            if (e->item->window)
                host.text().forget(e->item->window->display);
    windows.clear();
    parent->Unbind(wxEVT_MENU, &orvo_popup_manager::on_menu, this,
                   popup_registry<popup_slot>::first_menu_id, menu_reset_id);
    if (last_menu && last_menu == bar_menu())
        clear_menu(); // "Not Connected" goes back where it was
}

// ---------------------------------------------------------------- creating

void orvo_popup_manager::create_window(const char *text, int len) {
    popup_definition s;
    // A negative length, a tag that does not parse, or one that can_add refuses creates nothing.
    if (len < 0 || !parse_window_create(text, size_t(len), s) || !windows.can_add(s))
        return;
    // At the bound, make_room may drop an old closed window first.
    if (windows.full())
        make_room();
    const wxString title = wxString::FromAscii(popup_plain_text(s.title).c_str());
    auto *w = new orvo_popup_window(parent, wxID_ANY, title);
    popup_data d = VyConfig::GetPopupData(s.name.c_str());
    const wxSize screen = wxGetDisplaySize();
    popup_size stored;
    // A size remembered for this name is used when popup_stored_size accepts it for the current
    // screen. Otherwise the window is sized to hold the tag's columns by rows.
    if (popup_stored_size(d.width, d.height, screen.GetWidth(), screen.GetHeight(), stored))
        w->SetSize(stored.width, stored.height);
    else
        w->set_text_size(s.columns, s.rows);
    w->set_refresh_command(s.refresh_command.c_str());
    orvo_ansi_display *display = w->display;
    // Sets the display's following, frame and top-anchor flags before the forced resize(1) lays it
    // out.
    display->keep_following = 1;
    display->framed = 0;
    display->text_window->store.anchor_top = 1;
    display->resize(1);
    // The stored place is used as it stands here; it is fitted to the monitors only when the
    // window is opened.
    w->Move(d.x, d.y);
    // The tag's columns and rows are saved so that reset_positions can size the window again
    // without the tag.
    d.columns = s.columns;
    d.rows = s.rows;
    VyConfig::SavePopupData(d);
    if (s.noscroll)
        display->set_scrollbar_enable(0);
    if (s.nowrap)
        display->set_line_wrap_enable(0);
    // Lays the display out inside the frame's final client size.
    w->resize();

    // Window and button point at each other, and each one clears the other's pointer when it is
    // destroyed.
    auto *b = new orvo_popup_button(parent, w, this);
    w->button = b;
    b->set_name(s.name.c_str());
    b->SetToolTip(title);
    // The slot now holds both through weak references, and its destructor destroys them.
    auto &e = windows.add(s, std::make_unique<popup_slot>(b, w));
    add_menu_item(e);
    // A menuonly window gets a menu item but no place in the row.
    if (s.menuonly) {
        b->Hide();
    } else {
        // Follows the row's current visibility, then lays the row out again to fit the new button.
        b->Show(shown != 0);
        resize();
    }
}

// The newest window always appears: at the bound, the oldest window the
// player does not have open goes (its place and size are remembered).
void orvo_popup_manager::make_room() {
    // The predicate marks the windows that are open. A null entry leaves the registry as it is.
    auto *e = windows.oldest([](popup_slot &p) { return p.window && p.window->IsShown(); });
    if (!e)
        return;
    // The place and size are saved, and the display is forgotten by the text routing, before
    // remove() destroys the window.
    save_position(*e);
    if (e->item->window)
        host.text().forget(e->item->window->display);
    // The item is found by its id; an entry with no menu id has no item.
    if (e->menu_id)
        if (wxMenuItem *item = menu()->FindItem(e->menu_id))
            menu()->Destroy(item);
    windows.remove(e);
    resize();
    // The message is shown only once, until clear() resets the flag.
    if (!bound_reported) {
        bound_reported = true;
        host.display_message("\nThe server has made more popup windows than the client keeps "
                             "(100): each new one now replaces the oldest one that is not open.\n");
    }
}

// ---------------------------------------------------------------- finding

orvo_popup_window *orvo_popup_manager::find_window(const char *name) {
    auto *e = windows.find(name);
    return e ? e->item->window.get() : nullptr;
}

orvo_ansi_display *orvo_popup_manager::find_display(const char *name) {
    orvo_popup_window *w = find_window(name);
    return w ? w->display : nullptr;
}

text_target *orvo_popup_manager::find_popup(const char *name) {
    return find_display(name);
}

orvo_popup_button *orvo_popup_manager::button_of(const char *name) {
    auto *e = windows.find(name);
    return e ? e->item->button.get() : nullptr;
}

// ---------------------------------------------------------------- opening

void orvo_popup_manager::toggle_window(int n) {
    // nth() gives null for a number with no window, and a slot whose button is gone is passed
    // over.
    auto *e = windows.nth(n);
    if (e && e->item->button)
        e->item->button->toggle_state();
}

void orvo_popup_manager::toggle(orvo_popup_button &b) {
    orvo_popup_window *w = b.window;
    if (!w)
        return;
    if (w->IsShown()) {
        close(b);
    } else {
        // Opening sets the check mark and the pressed state, then tells the server with a
        // "vylwindow open" control line carrying the button's name.
        check_menu_item(b.get_name(), true);
        b.set_button_state(1);
        std::string line = "vylwindow open ";
        line += b.get_name();
        host.handle_async_control_command(line.c_str(), 0);
        // The refresh command is the server's own text: it goes back as it
        // stands and is never taken for one of the client's commands (a
        // refresh command of "//quit" must not end the client). An empty
        // one is an empty line, which the server may answer too.
        host.socket_send_command(w->get_refresh_command().c_str());
        // Shown before its place is read; popup_open_position may then adjust x and y against the
        // monitors (primary first), and the window is moved there.
        w->Show();
        int x, y, ww, wh;
        w->GetPosition(&x, &y);
        w->GetSize(&ww, &wh);
        popup_open_position(x, y, ww, wh, monitor_rects());
        w->Move(x, y);
    }
    // In both cases the keyboard focus goes back to the main window.
    text_hooks().transfer_focus_main(&b);
}

// Also reached from the window's close box through the button. The window is only hidden, so its
// display stays valid for routing.
void orvo_popup_manager::close(orvo_popup_button &b) {
    std::string line = "vylwindow close ";
    line += b.get_name();
    host.handle_async_control_command(line.c_str(), 0);
    check_menu_item(b.get_name(), false);
    b.set_button_state(0);
    if (b.window)
        b.window->Hide();
}

// ---------------------------------------------------------------- clearing

void orvo_popup_manager::clear() {
    // Positions are saved while the windows still exist.
    save_positions();
    bound_reported = false; // said once per connection
    // Nothing may write into a display that is going away: the diversion
    // goes back to the main display first.
    windows.each([this](popup_registry<popup_slot>::entry &e) {
        if (e.item->window)
            host.text().forget(e.item->window->display);
    });
    windows.clear();
    // menu() first adopts a menu bar that arrived since the last call, so clear_menu() empties the
    // menu now in use. The windows are already gone, so no items are put back.
    menu();
    clear_menu();
}

void orvo_popup_manager::save_positions() {
    windows.each(save_position);
}

void orvo_popup_manager::reset_positions() {
    windows.each([](popup_registry<popup_slot>::entry &e) {
        orvo_popup_window *w = e.item->window;
        if (!w)
            return;
        popup_data d = VyConfig::GetPopupData(e.name.c_str());
        // Each window goes to 48,48 and is sized again from the columns and rows stored at
        // creation; its stored place and size are then zeroed in the profile.
        w->Move(48, 48);
        w->set_text_size(d.columns, d.rows);
        d.x = d.y = d.width = d.height = 0;
        VyConfig::SavePopupData(d);
    });
}

// ---------------------------------------------------------------- the row

void orvo_popup_manager::show_handler(int on) {
    // Only row buttons are touched, so menuonly buttons stay hidden whatever the row's visibility.
    for (auto &e : windows.row)
        if (e->item->button)
            e->item->button->Show(on != 0);
}

int orvo_popup_manager::row_width(int h) const {
    // Each button is a square of side h - 7 (at least 1), with 4 pixels before the first and after
    // each one. For h = 27 and 3 buttons this gives 4 + 3 * (20 + 4) = 76.
    return 4 + int(windows.row.size()) * (std::max(h - 7, 1) + 4);
}

void orvo_popup_manager::resize() {
    // Uses the same layout as row_width. With a height of 27 at x = 100, buttons of side 20 go at
    // x 104, 128 and 152, all at y + 4.
    const int s = std::max(height - 7, 1);
    int bx = x + 4;
    for (auto &e : windows.row) {
        if (e->item->button)
            e->item->button->SetSize(bx, y + 4, s, s);
        bx += s + 4;
    }
}

// Buttons redraw their bitmaps, and windows repaint, which reads current_button_theme in
// repaint_handler.
void orvo_popup_manager::change_theme() {
    windows.each([](popup_registry<popup_slot>::entry &e) {
        if (e.item->button)
            e.item->button->redraw_bitmaps();
        if (e.item->window)
            e.item->window->Refresh();
    });
}

void orvo_popup_manager::change_font(orvo_font *f) {
    windows.each([f](popup_registry<popup_slot>::entry &e) {
        if (e.item->window)
            e.item->window->change_font(f);
    });
}

void orvo_popup_manager::start_newbie_demo_mode_flashing() {
    for (auto &e : windows.row)
        if (e->item->button)
            e->item->button->start_newbie_demo_mode_flashing();
}

// ---------------------------------------------------------------- the menu

wxMenu *orvo_popup_manager::bar_menu() const {
    // Only a frame parent can have a menu bar. The menu is found by its title kMenuTitle.
    if (auto *frame = wxDynamicCast(parent, wxFrame))
        if (wxMenuBar *bar = frame->GetMenuBar()) {
            const int at = bar->FindMenu(kMenuTitle);
            if (at != wxNOT_FOUND)
                return bar->GetMenu(size_t(at));
        }
    return nullptr;
}

wxMenu *orvo_popup_manager::menu() {
    wxMenu *m = bar_menu();
    if (!m)
        m = &own_menu;
    if (m != last_menu) {
        // A menu bar arrived: what the windows need moves into its menu, in
        // the order the windows were made. The menu bar's own handler came
        // later and would take every menu event first: this one goes in
        // front of it again (handlers bound last run first).
        if (last_menu == &own_menu)
            clear_menu();
        else
            not_connected = nullptr; // went with a menu bar that is gone
        last_menu = m;
        parent->Unbind(wxEVT_MENU, &orvo_popup_manager::on_menu, this,
                       popup_registry<popup_slot>::first_menu_id, menu_reset_id);
        parent->Bind(wxEVT_MENU, &orvo_popup_manager::on_menu, this,
                     popup_registry<popup_slot>::first_menu_id, menu_reset_id);
        clear_menu();
        std::vector<popup_registry<popup_slot>::entry *> made;
        windows.each([&made](popup_registry<popup_slot>::entry &e) { made.push_back(&e); });
        // Items are added again oldest first. Each one is inserted at the top, so the menu ends
        // newest first, and open windows get their check marks back.
        std::sort(made.begin(), made.end(), [](auto *a, auto *b) { return a->made < b->made; });
        for (auto *e : made) {
            add_menu_item(*e);
            if (e->item->window && e->item->window->IsShown())
                check_menu_item(e->name.c_str(), true);
        }
    }
    return m;
}

// Labels are the server's text: shown as they are ('&' doubled), and items
// are found by their id, never by their label.
void orvo_popup_manager::add_menu_item(popup_registry<popup_slot>::entry &e) {
    wxMenu *popups_menu = menu();
    // The first window takes "Not Connected" out and keeps it in not_connected, so that clear_menu
    // can put it back.
    if (popups_menu->FindItem(menu_not_connected_id))
        not_connected = popups_menu->Remove(menu_not_connected_id);
    // The separator and the reset item are added once, below the window items.
    if (!popups_menu->FindItem(menu_reset_id)) {
        popups_menu->AppendSeparator();
        popups_menu->Append(menu_reset_id, "&Reset Window Positions");
    }
    // A menu bar seen for the first time was just given every window's
    // item, this one's too.
    if (e.menu_id && !popups_menu->FindItem(e.menu_id))
        popups_menu->InsertCheckItem(0, e.menu_id,
                                     wxString::FromAscii(popup_menu_label(e.name).c_str()));
}

void orvo_popup_manager::check_menu_item(const char *name, bool on) {
    auto *e = windows.find(name);
    if (!e || !e->menu_id)
        return;
    if (wxMenuItem *item = menu()->FindItem(e->menu_id))
        item->Check(on);
}

void orvo_popup_manager::clear_menu() {
    // Works on the menu last used rather than calling menu(), so it never moves items into a newly
    // arrived menu bar.
    wxMenu *popups_menu = last_menu ? last_menu : &own_menu;
    // Counts down so that destroying an item does not shift the positions still to visit; only
    // "Not Connected" is kept.
    for (size_t i = popups_menu->GetMenuItemCount(); i-- > 0;) {
        wxMenuItem *item = popups_menu->FindItemByPosition(i);
        if (item->GetId() != menu_not_connected_id)
            popups_menu->Destroy(item);
    }
    // The kept item is appended again if one was taken out, else a new one is made. Either way it
    // ends up disabled.
    if (!popups_menu->FindItem(menu_not_connected_id)) {
        if (not_connected)
            popups_menu->Append(not_connected);
        else
            popups_menu->Append(menu_not_connected_id, "Not Connected");
        not_connected = nullptr;
    }
    popups_menu->Enable(menu_not_connected_id, false);
}

bool orvo_popup_manager::menu_select(int id) {
    if (id == menu_reset_id) {
        reset_positions();
        return true;
    }
    auto *e = windows.by_menu_id(id);
    if (!e)
        return false;
    // The id of a known window is taken even when its button is gone, so the event stops here.
    if (e->item->button)
        e->item->button->toggle_state();
    return true;
}

void orvo_popup_manager::on_menu(wxCommandEvent &event) {
    if (!menu_select(event.GetId()))
        event.Skip(); // not one of ours ("Not Connected")
}
