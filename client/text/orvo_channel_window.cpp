/*
 * Builds and drives the widgets of the tabbed channel window from the channel_tabs bookkeeping.
 * Each tab that bookkeeping creates gets a button (with its paging square) and a channel display,
 * hung on the tab's view pointer by make_widgets and released by drop_widgets. Diverted server
 * text reaches every tab deliver() lists; displays not on screen hold the raw bytes and replay
 * them when shown or read. Tab operations end in show_handler or resize, which re-derive
 * visibility, deferral and geometry from tabs. When the current page has no tabs, a placeholder
 * button and a blank display take the place of the tab widgets.
 */
#include "text/orvo_channel_window.h"

#include <string>

#include "config/vyconfig.h"
#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "text/orvo_text_hooks.h"

namespace {

// The pair kept behind channel_tab::view. The window owns it: make_widgets creates it and
// drop_widgets frees it.
struct tab_widgets {
    orvo_channel_button *button;
    orvo_channel_display *display;
};

// Returns null for a null tab or a tab whose widgets were dropped (view reset to null), and
// button_of and display_of pass that null on.
tab_widgets *widgets(const channel_tab *t) {
    return t ? static_cast<tab_widgets *>(t->view) : nullptr;
}

// Every mouse event reaches the tab's own handler, so the image button's
// hover and click handling never runs for tabs and squares.
template <class T> void bind_all_mouse(T *w, void (T::*handler)(wxMouseEvent &)) {
    // The list covers presses, releases, double-clicks, motion, enter/leave and the wheel, so each
    // handler must filter out whatever it does not act on (see is_press).
    for (const wxEventTypeTag<wxMouseEvent> &t :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
          wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
          wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        w->Bind(t, handler, w);
}

// Handlers act only on a left press or left double-click; releases, motion and the other buttons
// fall through unhandled.
bool is_press(const wxMouseEvent &e) {
    // A quick second press arrives as a double-click alone.
    return e.GetEventType() == wxEVT_LEFT_DOWN || e.GetEventType() == wxEVT_LEFT_DCLICK;
}

// kRed labels a tab with unread text; the greys are borders and the squares' second image.
const orvo_color kGrey(128, 128, 128), kLightGrey(192, 192, 192), kRed(255, 0, 0);

} // namespace

// ---------------------------------------------------------------- squares

orvo_channel_paging_button::orvo_channel_paging_button(wxWindow *parent,
                                                       orvo_channel_window *window,
                                                       channel_tab *tab)
    : orvo_button(parent, wxID_ANY), window(window), tab(tab) {
    bind_all_mouse(this, &orvo_channel_paging_button::clicked_handler);
    redraw_bitmaps();
}

// Two images from theme entries 3 and 18 with opposite diagonals: on a 12x12 square, normal runs
// (3,3) to (8,8) and the other (3,8) to (8,3). Default and hover show normal; clicked,
// clicked-hover and disabled show the other.
void orvo_channel_paging_button::redraw_bitmaps() {
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    const orvo_button_theme &t = *current_button_theme;
    orvo_bitmap normal(w, h), other(w, h);
    normal.Clear(t[3]);
    draw_thin_border(normal, orvo_WHITE, w, h);
    normal.DrawLine(3, 3, w - 4, h - 4, orvo_WHITE);
    other.Clear(t[18]);
    draw_thin_border(other, kLightGrey, w, h);
    other.DrawLine(3, h - 4, w - 4, 3, kLightGrey);
    set_image_default(normal);
    set_image_default_hover(normal);
    set_image_clicked(other);
    set_image_clicked_hover(other);
    set_image_disabled(other);
    Refresh(false);
}

// A tab's square sends its tab to the other page; the page switch (tab null) flips the page
// instead.
void orvo_channel_paging_button::clicked_handler(wxMouseEvent &event) {
    if (!is_press(event))
        return;
    if (tab)
        window->move_tab(tab);
    else
        window->do_page_flip();
    // Runs after either action, so an acted-on press always ends by passing focus through
    // transfer_focus_main.
    text_hooks().transfer_focus_main(this);
}

// ---------------------------------------------------------------- tabs

orvo_channel_button::orvo_channel_button(wxWindow *parent, orvo_channel_window *window,
                                         channel_tab *tab)
    : orvo_button(parent, wxID_ANY), window(window), tab(tab) {
    // The square is a child of the tab button, so the position from channel_square_for is relative
    // to the button and the square moves with it.
    square = new orvo_channel_paging_button(this, window, tab);
    bind_all_mouse(this, &orvo_channel_button::clicked_handler);
    show_state();
}

void orvo_channel_button::SetSize(int width, int height) {
    orvo_button::SetSize(width, height);
    // Both overloads resize the square, so it follows the button whichever one layout calls; they
    // differ only in the flag passed to channel_square_for.
    const channel_square s = channel_square_for(width, height, false);
    square->SetSize(s.x, s.y, s.side, s.side);
}

void orvo_channel_button::SetSize(int x, int y, int width, int height) {
    orvo_button::SetSize(x, y, width, height);
    const channel_square s = channel_square_for(width, height, true);
    square->SetSize(s.x, s.y, s.side, s.side);
}

void orvo_channel_button::redraw_bitmaps() {
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    const orvo_button_theme &t = *current_button_theme;
    // Every image is drawn the same way: background, label, strong border, two border-coloured
    // pixels at (2,1) and (w-3,1), and black top corners at (0,0) and (w-1,0).
    auto picture = [&](const orvo_color &bg, const orvo_color &text, const orvo_color &border) {
        orvo_bitmap b(w, h);
        ::draw_button_background(b, bg, 0);
        ::draw_button_text(b, global_button_large_font, name.c_str(), text);
        draw_strong_border(b, w, h, 11, &border);
        b.DrawPixel(2, 1, border);
        b.DrawPixel(w - 3, 1, border);
        b.DrawPixel(0, 0, orvo_BLACK);
        b.DrawPixel(w - 1, 0, orvo_BLACK);
        return b;
    };
    // Red text on theme entry 18 marks unread text; theme entries 3 and 4 with a white border are
    // the ordinary look.
    const orvo_bitmap fresh = picture(t[18], kRed, kGrey);
    const orvo_bitmap normal = picture(t[3], t[4], orvo_WHITE);
    set_image_clicked(fresh);
    set_image_clicked_hover(fresh);
    set_image_default(normal);
    set_image_default_hover(normal);
    set_image_disabled(picture(t[18], kLightGrey, kGrey));
    Refresh(false);
}

void orvo_channel_button::show_state() {
    // Active wins over notify: a current tab shows state 0 even if its notify flag is set. The
    // square gets the same state so both parts look alike.
    const int state = active ? 0 : (notify ? 1 : 2);
    set_button_state(state);
    square->set_button_state(state);
}

void orvo_channel_button::set_active(int on) {
    // An unchanged value returns early and skips the redraw. A new value is copied into the tab,
    // where show_handler reads notify back on each re-show.
    if (active == on)
        return;
    active = on;
    if (tab)
        tab->active = on;
    show_state();
}

void orvo_channel_button::set_notify(int on) {
    if (notify == on)
        return;
    notify = on;
    if (tab)
        tab->notify = on;
    show_state();
}

void orvo_channel_button::clicked_handler(wxMouseEvent &event) {
    // The placeholder has no tab, so clicks on it do nothing.
    if (!is_press(event) || !tab)
        return;
    window->click_tab(tab);
    text_hooks().transfer_focus_main(this);
}

// ---------------------------------------------------------------- displays

void orvo_channel_display::repaint_dc(orvo_bitmap &bmp) {
    bmp.Clear(orvo_BLACK);
    // Width of the text area left of the scroll bar, taken before the base paint; the gap is drawn
    // only when the button fits inside it.
    const int w = bmp.GetWidth() - get_scrollbar_width();
    orvo_ansi_display::repaint_dc(bmp);
    if (!button || !button->IsShown())
        return;
    // Both positions are in the same parent, so b is the button's x within this display. With b=10
    // and f=60, row 0 is blacked from 13 to 67 and row 1 from 12 to 68, opening the border under
    // the tab.
    const int b = button->GetPosition().x - GetPosition().x, f = button->GetSize().GetWidth();
    if (f > 5 && b + f <= w) {
        bmp.DrawLine(b + 3, 0, b + f - 3, 0, orvo_BLACK);
        bmp.DrawLine(b + 2, 1, b + f - 2, 1, orvo_BLACK);
    }
}

void orvo_channel_display::display_socket_data(const char *data, int length) {
    // Undeferred text goes straight to the interpreter. Deferred text is stored raw, and null or
    // non-positive lengths are dropped.
    if (!deferred_) {
        orvo_ansi_display::display_socket_data(data, length);
        return;
    }
    if (data && length > 0)
        pending_.append(data, size_t(length));
}

void orvo_channel_display::write(const char *text) {
    // Flushing first keeps the client's line after any server text that arrived before it.
    flush_pending();
    orvo_ansi_display::write(text);
}

void orvo_channel_display::flush_pending() {
    if (pending_.empty())
        return;
    // Taken out first: the display_socket_data below must not find it
    // again. The interpreter resumes wherever a piece ends, as it does
    // between two reads from the server.
    decltype(pending_) runs;
    runs.swap(pending_);
    // Each contiguous piece of the paged store is its own call. A piece may end inside an escape,
    // which the interpreter's carried parse state absorbs.
    runs.for_each_piece(0, runs.size(), [this](const char *p, size_t n) {
        orvo_ansi_display::display_socket_data(p, int(n));
    });
}

void orvo_channel_display::set_deferred(bool on) {
    // Pending bytes are replayed before deferral ends, so they stay ahead of text arriving
    // afterwards.
    if (!on)
        flush_pending();
    deferred_ = on;
}

// ---------------------------------------------------------------- the window

orvo_channel_window::orvo_channel_window(wxWindow *parent) : orvo_transparent_window(parent) {
    shown = 0;
    // Widgets follow the bookkeeping: later code dereferences display_of and button_of for tabs
    // without null checks, relying on on_create having run for each tab.
    tabs.on_create = [this](channel_tab &t) { make_widgets(t); };
    tabs.on_destroy = [this](channel_tab &t) { drop_widgets(t); };
    paging_button = new orvo_channel_paging_button(parent, this, nullptr);
    paging_button->set_toggle_mode(1);
    paging_button->Hide();
    placeholder_button = new orvo_channel_button(parent, this, nullptr);
    placeholder_button->set_name("(no channel)");
    // Active makes it show state 0, the ordinary look. Its square has no tab to move, so it is
    // hidden.
    placeholder_button->set_active(1);
    placeholder_button->square->Hide();
    placeholder_button->SetToolTip("There are no channels to display yet. When there are,\nuse the "
                                   "buttons here to switch between channels.");
    placeholder_button->Hide();
    // A plain ANSI display with no deferral; it is only shown when the current page is empty.
    blank_display = new orvo_ansi_display(parent, wxID_ANY, "Blank Channel Tab");
    if (global_font)
        blank_display->change_font(global_font);
    blank_display->write(" \n(Tabbed channel window - messages from other players will appear "
                         "here.)\n");
    blank_display->SetToolTip(
        "There are no channels to display yet. When\nthere are, they will be displayed here.");
    blank_display->Hide();
}

orvo_channel_window::~orvo_channel_window() {
    tabs.clear();
    paging_button->Destroy();
    placeholder_button->Destroy();
    blank_display->Destroy();
}

void orvo_channel_window::make_widgets(channel_tab &t) {
    auto *w = new tab_widgets;
    const wxString label = wxString::FromUTF8(t.label.c_str());
    // Widgets start hidden; show_handler decides what appears. deferred_ starts false, so the
    // intro text below goes straight into the store.
    w->button = new orvo_channel_button(parent, this, &t);
    w->button->Hide();
    w->button->set_name(t.label.c_str());
    w->display = new orvo_channel_display(parent, label);
    // Lets repaint_dc find the tab and cut the gap in the border under it.
    w->display->button = w->button;
    w->display->Hide();
    if (global_font)
        w->display->change_font(global_font);
    if (t.is_all) {
        w->button->SetToolTip("Display of all channels combined.");
        w->display->SetToolTip("Display of all channels combined.");
        w->display->write(" \nTabbed display for all channels combined.\n");
    } else {
        const wxString tip = "Tabbed display for channel '" + label + "'.";
        w->button->SetToolTip(tip);
        w->display->SetToolTip(tip);
        w->display->write(" \nTabbed display for channel '");
        w->display->write(t.label.c_str());
        w->display->write("'\n");
    }
    // Set last, so widgets() yields null until the pair is complete.
    t.view = w;
}

void orvo_channel_window::drop_widgets(channel_tab &t) {
    tab_widgets *w = widgets(&t);
    // A tab without widgets is skipped. view is reset so later lookups return null instead of
    // freed memory.
    if (!w)
        return;
    w->button->Destroy();
    w->display->Destroy();
    delete w;
    t.view = nullptr;
}

orvo_channel_button *orvo_channel_window::button_of(const channel_tab *t) const {
    tab_widgets *w = widgets(t);
    return w ? w->button : nullptr;
}

orvo_channel_display *orvo_channel_window::display_of(const channel_tab *t) const {
    tab_widgets *w = widgets(t);
    return w ? w->display : nullptr;
}

// Scrolling and selection work on the store, so the tab catches up first
// (the window may be hidden, and the current tab with it).
orvo_ansi_display *orvo_channel_window::current_display() const {
    if (orvo_channel_display *d = display_of(tabs.current)) {
        // Any pending bytes are interpreted before the caller reads the store.
        d->flush_pending();
        return d;
    }
    return blank_display;
}

void orvo_channel_window::after_change() {
    // Geometry first, then visibility: resize places the current page's buttons and show_handler
    // then shows them.
    resize();
    show_handler(shown);
}

// ---------------------------------------------------------------- text

void orvo_channel_window::set_divert_channel(const char *name) {
    const std::size_t before = tabs.tabs().size();
    tabs.set_divert(name);
    // Layout is redone only when set_divert changed the tab count, e.g. by creating a tab for a
    // new channel.
    if (tabs.tabs().size() != before)
        after_change();
}

void orvo_channel_window::clear_divert_channel() {
    tabs.clear_divert();
}

void orvo_channel_window::channel_display_socket_data(const char *data, int len) {
    if (!data || len <= 0)
        return;
    const channel_tabs::delivery d = tabs.deliver();
    // Every listed tab gets the same bytes. Tabs other than the current one are marked unread, so
    // if two tabs are listed and one is current, only the other turns red.
    for (int i = 0; i < d.count; i++) {
        channel_tab *t = d.tabs[i];
        display_of(t)->display_socket_data(data, len);
        if (t != tabs.current)
            button_of(t)->set_notify(1);
    }
}

bool orvo_channel_window::duplicate_to_main() {
    // True when the channel window is off or duplication is on, so diverted text also reaches the
    // main window.
    return !VyConfig::GetChannelWindow() || VyConfig::GetChannelDupe();
}

void orvo_channel_window::update_all_displays_changed_flag() {
    // Only displays flagged as changed are refreshed, and each flag is cleared once refreshed.
    for (const auto &t : tabs.tabs())
        if (orvo_channel_display *d = display_of(t.get()))
            if (d->changed) {
                d->refresh_text();
                d->changed = 0;
            }
}

void orvo_channel_window::clear_all_displays_changed_flag() {
    for (const auto &t : tabs.tabs())
        if (orvo_channel_display *d = display_of(t.get()))
            d->changed = 0;
}

// ---------------------------------------------------------------- tabs

void orvo_channel_window::switch_tab(const char *name) {
    tabs.switch_tab(name);
    show_handler(shown);
}

void orvo_channel_window::click_tab(channel_tab *t) {
    tabs.click(t);
    // Clicking clears the unread mark; set_notify also copies it into the tab.
    if (orvo_channel_button *b = button_of(t))
        b->set_notify(0);
    show_handler(shown);
}

void orvo_channel_window::move_tab(channel_tab *t) {
    tabs.move_to_other_page(t);
    after_change();
}

void orvo_channel_window::do_page_flip() {
    tabs.flip_page();
    // The toggle image shows state 1 on page 1 and state 0 otherwise.
    paging_button->set_button_state(tabs.page == 1 ? 1 : 0);
    after_change();
}

void orvo_channel_window::clear() {
    tabs.clear();
    show_handler(shown);
}

// ---------------------------------------------------------------- scrolling

int orvo_channel_window::current_channel_scrolling_enabled() {
    return current_display()->following;
}

void orvo_channel_window::set_current_channel_scrolling(int on) {
    if (on)
        current_display()->enable_scrolling();
    else
        current_display()->disable_scrolling();
}

void orvo_channel_window::clear_mouse_selection() {
    current_display()->text_window->clear_mouse_selection();
}

void orvo_channel_window::change_font(orvo_font *f) {
    if (!f)
        return;
    for (const auto &t : tabs.tabs())
        if (orvo_channel_display *d = display_of(t.get()))
            d->change_font(f);
    blank_display->change_font(f);
}

// ---------------------------------------------------------------- showing

void orvo_channel_window::show_handler(int on) {
    // For each tab on the current page, the display is shown and undeferred only if the window is
    // visible and the tab is current; all others defer. While the window is hidden, every tab
    // buffers its text.
    tabs.update_active();
    const bool visible = on != 0;
    for (const auto &t : tabs.tabs()) {
        orvo_channel_button *b = button_of(t.get());
        orvo_channel_display *d = display_of(t.get());
        if (t->page == tabs.page) {
            const bool on_screen = visible && t.get() == tabs.current;
            // Undeferring before Show flushes pending text, so the display is complete when it
            // appears.
            d->set_deferred(!on_screen);
            d->Show(on_screen);
            b->set_active(t.get() == tabs.current);
            b->set_notify(t->notify);
            b->Show(visible);
            b->Refresh(false);
        } else {
            d->set_deferred(true);
            d->Hide();
            b->Hide();
        }
    }
    // The placeholder and blank display stand in only when the current page has no tabs; the page
    // switch shows whenever the window does.
    const bool empty_page = tabs.count_on_page(tabs.page) == 0;
    placeholder_button->Show(visible && empty_page);
    blank_display->Show(visible && empty_page);
    paging_button->Show(visible);
}

void orvo_channel_window::resize() {
    // Without the large button font, a default 126x14 label size is used; otherwise it is measured
    // on an 18-character string.
    int tw = 126, th = 14;
    if (global_button_large_font) {
        const orvo_glyph_table *f = global_button_large_font;
        f->GetTextSize("123456789012345678", &tw, &th);
    }
    const channel_layout l =
        compute_channel_layout(x, y, width, height, tw, th, int(tabs.count_on_page(tabs.page)));
    paging_button->SetSize(l.paging_x, y + l.paging_y, l.paging_side, l.paging_side);
    placeholder_button->SetSize(x + 1, y + 1, l.tab_w, l.tab_h);
    blank_display->SetSize(l.display_x, l.display_y, l.display_w, l.display_h);
    // Current-page buttons run left to right from x+1 in steps of tab_step. Every display is
    // sized, including off-page ones, so a tab is the right size when later shown; only
    // current-page displays are refreshed.
    int bx = x + 1;
    for (const auto &t : tabs.tabs()) {
        orvo_channel_display *d = display_of(t.get());
        d->SetSize(l.display_x, l.display_y, l.display_w, l.display_h);
        if (t->page != tabs.page)
            continue;
        button_of(t.get())->SetSize(bx, y + 1, l.tab_w, l.tab_h);
        d->refresh();
        bx += l.tab_step;
    }
}

void orvo_channel_window::change_theme() {
    // Both the tab and its square are redrawn; the blank display has no themed bitmaps to redraw
    // here.
    for (const auto &t : tabs.tabs())
        if (orvo_channel_button *b = button_of(t.get())) {
            b->redraw_bitmaps();
            b->square->redraw_bitmaps();
        }
    placeholder_button->redraw_bitmaps();
    paging_button->redraw_bitmaps();
}
