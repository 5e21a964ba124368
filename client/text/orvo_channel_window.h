// The tabbed channel window above the main text: a tab (button and ANSI
// display) per chat channel the server diverts text to with "chdiv", plus
// "(all)" with every channel's text, spread over two pages. A tab that gets
// text while another is shown turns red until it is clicked. The window is
// a layout rectangle; its buttons and displays are children of the main
// window. The bookkeeping is channel_tabs; these classes show it.
#pragma once

#include "gfx/orvo_button.h"
#include "gfx/orvo_transparent_window.h"
#include "host/text_router.h"
#include "text/channel_tabs.h"
#include "text/orvo_ansi_display.h"
#include "text/paged_array.h"

class orvo_channel_window;
class orvo_font;

// The page switch, and the small square on each tab that moves the tab to
// the other page.
class orvo_channel_paging_button : public orvo_button {
  public:
    orvo_channel_paging_button(wxWindow *parent, orvo_channel_window *window, channel_tab *tab);
    void redraw_bitmaps() override;

    orvo_channel_window *window; // not owned
    channel_tab *tab;            // null for the page switch

  private:
    void clicked_handler(wxMouseEvent &event);
};

class orvo_channel_button : public orvo_button {
  public:
    orvo_channel_button(wxWindow *parent, orvo_channel_window *window, channel_tab *tab);

    void SetSize(int width, int height) override;
    void SetSize(int x, int y, int width, int height) override;
    void redraw_bitmaps() override;
    void set_active(int on);
    void set_notify(int on);

    orvo_channel_paging_button *square;
    int notify = 0;
    int active = 0;
    orvo_channel_window *window; // not owned
    channel_tab *tab;            // null for the placeholder

  private:
    void show_state();
    void clicked_handler(wxMouseEvent &event);
};

// A tab's text, with a gap in its top border under the tab.
//
// Every diverted run goes to its channel's tab and to "(all)", but the
// player sees one tab at a time. A tab that is not shown keeps the server's
// runs as they came, bytes appended in order, and puts them through its
// interpreter when it is shown or its store is read (flush_pending): the
// same bytes in the same order give the same text and colours, and only the
// tab on screen pays for interpreting and storing. The pending bytes have no
// cap: they cost a byte each, less than the store they will become, and the
// store itself keeps all of its scrollback.
class orvo_channel_display : public orvo_ansi_display {
  public:
    orvo_channel_display(wxWindow *parent, const wxString &name)
        : orvo_ansi_display(parent, wxID_ANY, name) {}
    void repaint_dc(orvo_bitmap &bmp) override;

    void display_socket_data(const char *data, int length) override;
    // The client's own text comes after the server's text before it.
    void write(const char *text) override;
    void flush_pending() override;
    // Off: what is pending goes into the store, and text goes there as it
    // comes. On: server text waits until the tab is shown.
    void set_deferred(bool on);
    bool deferred() const { return deferred_; }
    uint64_t pending_bytes() const { return pending_.size(); }

    orvo_channel_button *button = nullptr; // not owned

  private:
    bool deferred_ = false;
    // Paged like the store's own text, so that growing never copies what
    // is already kept. Past 256 KiB it asks for huge pages: held text is
    // written once, in bulk, and faulting it in 4 KiB at a time cost more
    // than copying it. A tab holding that much (thousands of unseen lines)
    // has at most 2 MiB more resident than it holds, and only until it is
    // shown.
    paged_array<char, 16, 0> pending_;
};

class orvo_channel_window : public orvo_transparent_window, public channel_sink {
  public:
    explicit orvo_channel_window(wxWindow *parent);
    ~orvo_channel_window() override;

    // What the text routing calls ("chdiv", "chudiv", diverted text).
    void set_divert_channel(const char *name) override;
    void clear_divert_channel() override;
    void channel_display_socket_data(const char *data, int len) override;
    bool duplicate_to_main() override;

    void switch_tab(const char *name);
    void click_tab(channel_tab *t);
    void move_tab(channel_tab *t);
    void do_page_flip();
    // Every tab goes ("//cclear"); later diverted text waits for a "chdiv".
    void clear();

    // Escape and Control-Q: the current tab's display (or the blank one).
    int current_channel_scrolling_enabled();
    void set_current_channel_scrolling(int on);
    void clear_mouse_selection();

    void change_font(orvo_font *f);
    void update_all_displays_changed_flag();
    void clear_all_displays_changed_flag();

    void show_handler(int shown) override;
    void resize() override;
    void change_theme() override;

    orvo_channel_button *button_of(const channel_tab *t) const;
    orvo_channel_display *display_of(const channel_tab *t) const;
    orvo_ansi_display *current_display() const;

    channel_tabs tabs;
    orvo_channel_button *placeholder_button;
    orvo_ansi_display *blank_display;
    orvo_channel_paging_button *paging_button;

  private:
    void make_widgets(channel_tab &t);
    void drop_widgets(channel_tab &t);
    void after_change();
};
