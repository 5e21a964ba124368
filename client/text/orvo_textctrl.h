// The scrollback widget of every text window: keeps its text in an
// orvo_text_store, paints the visible lines, selects text with the mouse
// (each change of the selection goes to the clipboard), follows links and
// runs the server's background colour flashes. Scrolling belongs to the
// ANSI display that contains it (owner_display).
#pragma once

#include <wx/event.h>

#include <cstddef>

#include "gfx/orvo_color.h"
#include "gfx/orvo_embedded_window.h"
#include "text/color_flash.h"
#include "text/orvo_text_painter.h"
#include "text/orvo_text_store.h"

class orvo_ansi_display;
class orvo_font;

class orvo_textctrl : public orvo_embedded_window {
  public:
    orvo_textctrl(wxWindow *parent, int id, const wxString &name, const wxPoint &pos,
                  const wxSize &size, long style);

    // ---- Text
    void SetTextColor(const orvo_color &fg, const orvo_color &bg);
    void AppendRawText(const char *text);
    void AppendRawText(const char *text, size_t length);
    void Clear();

    // ---- Geometry
    void set_display_font(orvo_font *f);
    void recalc_font_sizes();
    void recalc_line_sizes();
    void get_character_pixel_sizes(int *width, int *height) {
        store.get_character_pixel_sizes(width, height);
    }
    int calc_chunk_size(const char *text) const { return store.calc_chunk_size(text); }
    void resize(int bitmap_changed) override;
    void repaint_dc(orvo_bitmap &bmp) override;
    int animation_callback(int ms) override;

    // ---- View
    int get_visible_line_count();
    void get_scrollbar_data(int *position, int *range, int *thumb);
    void ShowPosition(int line);
    int set_scrollbar_position(int top);
    void translate_xy_to_line_and_offset(int x, int y, int *line, int *offset);

    // ---- Selection, links, clipboard
    int has_mouse_selection() const { return store.selection_active; }
    void clear_mouse_selection();
    void mouse_sync_and_copy_selection();
    void copy_selection_to_clipboard();
    int url_clicked_on(int line, int offset);

    // ---- The find bar's current line: a band behind the display lines of
    // the store's text [begin, end).
    void set_found_line(uint64_t begin, uint64_t end);
    void clear_found_line() { set_found_line(0, 0); }
    const line_highlight &found_line() const { return found_line_; }

    // While held, paints show the picture painted last (a popup being
    // refilled by a diversion); the store takes text as usual.
    void hold_picture(bool on);

    // ---- Colour flashes
    void parse_colorflash(const char *args);

    // ---- Events
    void mouse_event_handler(wxMouseEvent &event);
    void mouse_capture_lost_handler(wxMouseCaptureLostEvent &event);
    void OnFocusGot(wxFocusEvent &event);
    void key_down_handler(wxKeyEvent &event);

    // Read-only views of the store for other windows.
    int last_line() const { return store.last_line; }
    int view_line() const { return store.view_line; }

    orvo_text_store store;
    color_flash_list flash_list;
    int last_width = -1;
    orvo_ansi_display *owner_display = nullptr;
    orvo_color background_color = orvo_BLACK;
    orvo_color base_background_color = orvo_BLACK;
    orvo_color text_color = orvo_WHITE;
    orvo_font *font = nullptr;
    int drag_scroll_speed = 0;
    int url_click_pending = 0;
    int dragging = 0;
    // Presses of the left button in quick succession at one place: a second
    // selects the word there, a third the whole line.
    int click_count = 0;
    long long last_click_ms = 0;
    int last_click_x = 0, last_click_y = 0;
    bool press_counted = false;

  private:
    // Something that the store's size and lines do not show changed (a
    // clear, a re-wrap, a font): the next paint draws everything.
    void repaint_everything() { paint_generation_++; }
    int count_click(int x, int y);
    bool select_by_clicks(int clicks, int line, int offset);
    void sync_height();
    void restart_drag_animation();
    void drag_motion(int y);
    void drag_scroll_step();

    line_highlight found_line_;
    text_paint_memory paint_memory_;
    uint64_t paint_generation_ = 0;
    bool picture_held_ = false;

    wxDECLARE_EVENT_TABLE();
};
