// The terminal window of the client: a text window and a scroll bar inside a
// two-line frame. Server text goes through display_socket_data (ANSI
// escapes), the client's own messages through write. It owns scrolling and
// the state of following new text; the frame turns red while the view is
// held back.
#pragma once

#include <wx/scrolbar.h>

#include <cstdio>

#include "gfx/orvo_embedded_window.h"
#include "host/text_target.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_textctrl.h"

class orvo_font;

// A vertical scroll bar that hands the keyboard focus back to the command
// line whenever it gets it.
class orvo_ansi_scrollbar : public wxScrollBar {
  public:
    orvo_ansi_scrollbar(wxWindow *parent, int id);
    void OnFocusGot(wxFocusEvent &event);

  private:
    wxDECLARE_EVENT_TABLE();
};

class orvo_ansi_display : public orvo_embedded_window, public orvo_ansi_sink, public text_target {
  public:
    orvo_ansi_display(wxWindow *parent, int id, const wxString &name);

    // ---- Text
    void display_socket_data(const char *data, int length) override;
    void write(const char *text) override { ansi.write(text); }
    void write_direct(const char *text);
    void set_color(int attribute_code, int color_code) {
        ansi.set_color(attribute_code, color_code);
    }
    void reset_colors() override { ansi.reset_colors(); }
    void resync_colors() { ansi.resync_colors(); }
    void clear_scrollback();
    // Text this display holds back while nobody can see it goes into the
    // store now. Whatever reads the store from outside (the find bar, a
    // test) calls it first; a plain display holds nothing back.
    virtual void flush_pending() {}
    void suspend_updates() { ansi.suspend_updates(); }
    void resume_updates();
    void rerender() { ansi.rerender(); }
    // Output diverted into this display replaces what it showed. The new
    // text goes straight into the store, as appended text does; the window
    // keeps showing the old picture until the diversion ends.
    void clear_for_diversion() override;
    void end_diversion() override;
    void end_append() override;
    void start_colorflash(const char *args) override;
    void highlight(int rgb) override { ansi.set_highlight(rgb); }
    void set_line_wrap_enable(int on);
    void set_initial_font(orvo_font *f);
    void change_font(orvo_font *f);
    int trigger_pending() const { return ansi.trigger_pending(); }
    void force_trigger_line() { ansi.force_trigger_line(); }
    void generate_debug_fill_data();
    void render_html_to_file(FILE *f) { ansi.render_html_to_file(f); }
    void render_text_to_file(FILE *f) { ansi.render_text_to_file(f); }

    // ---- Scrolling
    void enable_scrolling();
    void disable_scrolling();
    void scroll_amount(int lines);
    void scroll_up();
    void scroll_down();
    void scroll_up(int lines);
    void scroll_down(int lines);
    void scroll_to_bottom();
    void set_scrollbar();
    int get_scroll_position();
    void disable_and_set_scroll_position(int top);
    void set_scrollbar_enable(int on);
    int get_scrollbar_width();

    void refresh();
    void refresh_text() override;

    // ---- Window
    void resize(int bitmap_changed) override;
    int animation_callback(int ms) override;
    void repaint_dc(orvo_bitmap &bmp) override;

    // ---- What the interpreter drives
    void set_color_direct(text_rgb fg, text_rgb bg) override;
    void write_direct(const char *text, size_t length) override;
    void clear_text() override;
    int visible_line_count() override;
    void rerender_done() override { scroll_to_bottom(); }
    // No per-line hook yet: a window that gives it one also says that it
    // hears lines.
    void single_line_trigger(Buffer &line) override { (void)line; }
    bool takes_many_lines() const override { return true; }
    bool hears_lines() const override { return false; }

    // ---- Events
    void handle_scroll_event(wxScrollEvent &event);
    void mouseWheelEvent(wxMouseEvent &event);
    void OnFocusGot(wxFocusEvent &event);

    orvo_textctrl *text_window;
    orvo_ansi_scrollbar *scroll_bar;
    orvo_ansi_interpreter ansi;
    int scrollbar_enabled = 1;
    int changed = 0;
    int framed = 1;
    int following = 1;
    int scroll_position = 0;
    int keep_following = 0;

  private:
    bool diverted_ = false;
    int diversion_top_ = 0; // the view's top line when the diversion began

    int bottom_position();
    void disable_and_set_scroll_position_i(int thumb);

    wxDECLARE_EVENT_TABLE();
};
