/*
 * The window side of a text window: it forwards appends, wrapping and view questions to its
 * orvo_text_store, first copying the client height (and, when it changed, the width) into the
 * store, since the store knows nothing of windows. Mouse events turn into anchor and cursor
 * positions in the store: a press sets both, a drag moves the cursor, a release ends the drag, and
 * double and triple clicks or a click on a link select text directly. Selection changes are copied
 * to the clipboard as they happen. One tick counter, flash_count with its companion fields, drives
 * both the background colour flashes and the scrolling while a drag is outside the window, so the
 * two share how the animation is started and kept going.
 */
#include "text/orvo_textctrl.h"

#include <cstdlib>
#include <string>

#include <wx/settings.h>
#include <wx/time.h>

#include "gfx/orvo_font.h"
#include "text/clipboard.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_text_hooks.h"
#include "text/orvo_text_painter.h"
#include "text/text_search.h"
#include "text/url_extractor.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_textctrl, orvo_embedded_window)
    EVT_MOUSE_EVENTS(orvo_textctrl::mouse_event_handler)
    EVT_MOUSE_CAPTURE_LOST(orvo_textctrl::mouse_capture_lost_handler)
    EVT_SET_FOCUS(orvo_textctrl::OnFocusGot)
    EVT_KEY_DOWN(orvo_textctrl::key_down_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_textctrl::orvo_textctrl(wxWindow *parent, int id, const wxString &name, const wxPoint &pos,
                                 const wxSize &size, long style)
    : orvo_embedded_window(parent, id, name, pos, size, style) {
    // This also measures the characters and wraps the stored text, through recalc_font_sizes and
    // recalc_line_sizes.
    set_display_font(global_font);
}

// ---------------------------------------------------------------- text

void orvo_textctrl::SetTextColor(const orvo_color &fg, const orvo_color &bg) {
    background_color = bg;
    // The flash colours are computed from, and restored to, this base, while background_color is
    // what gets painted.
    base_background_color = bg;
    text_color = fg;
    store.SetTextColor(to_text_rgb(fg));
}

void orvo_textctrl::AppendRawText(const char *text) {
    store.AppendRawText(text);
}

void orvo_textctrl::AppendRawText(const char *text, size_t length) {
    store.AppendRawText(text, length);
}

void orvo_textctrl::Clear() {
    // Cleared first because the selection's line numbers would point at lines that no longer
    // exist.
    clear_mouse_selection();
    store.Clear();
    repaint_everything();
}

// ---------------------------------------------------------------- geometry

void orvo_textctrl::set_display_font(orvo_font *f) {
    font = f;
    repaint_everything();
    // Font sizes must come before the re-wrap, which measures lines with the widths set here.
    recalc_font_sizes();
    recalc_line_sizes();
}

void orvo_textctrl::recalc_font_sizes() {
    // Without a font every character is 0 wide and lines are 0 high.
    int widths[256] = {};
    int height = 0;
    if (font) {
        for (int c = 0; c < 256; c++)
            font->GetCharacterSize(c, &widths[c], nullptr);
        // The line height is taken from the height of 'f'; compact mode takes one pixel off it.
        font->GetCharacterSize('f', nullptr, &height);
        if (text_hooks().compact_mode())
            height -= 1;
    }
    store.set_char_widths(widths);
    store.line_height = height;
}

void orvo_textctrl::recalc_line_sizes() {
    // Re-wrapping renumbers the display lines, so a selection held as line and offset pairs would
    // be stale.
    clear_mouse_selection();
    store.set_wrap_width(GetClientSize().GetWidth());
    store.recalc_line_sizes();
    repaint_everything();
}

void orvo_textctrl::sync_height() {
    // The store's view arithmetic reads window_height, so every call that depends on it refreshes
    // it first.
    store.window_height = GetClientSize().GetHeight();
}

void orvo_textctrl::resize(int) {
    sync_height();
    int width = GetClientSize().GetWidth();
    // Only a change of width re-wraps; a height change alone just needs repainting.
    if (width != last_width) {
        recalc_line_sizes();
        last_width = width;
    }
    repaint_for_next_paint();
}

void orvo_textctrl::repaint_dc(orvo_bitmap &bmp) {
    sync_height();
    // A held picture stays as long as the bitmap still holds it.
    if (picture_held_ && paint_memory_.valid && paint_memory_.width == bmp.GetWidth() &&
        paint_memory_.height == bmp.GetHeight()) {
        // No rows are reported changed, so what is on screen stays as it was.
        set_changed_rows(0, 0);
        return;
    }
    // paint_memory_ and paint_generation_ let the painter redraw only what changed since the last
    // paint; found_line_ is the highlighted search match.
    paint_rows rows = paint_text_store_changes(store, bmp, font, background_color, found_line_,
                                               paint_generation_, paint_memory_);
    set_changed_rows(rows.top, rows.bottom, rows.scrolled);
}

void orvo_textctrl::hold_picture(bool on) {
    if (picture_held_ == on)
        return;
    picture_held_ = on;
    // Releasing the hold refreshes so the current text replaces the held picture.
    if (!on)
        Refresh();
}

void orvo_textctrl::set_found_line(uint64_t begin, uint64_t end) {
    // The same range again costs no refresh.
    if (found_line_.begin == begin && found_line_.end == end)
        return;
    found_line_.begin = begin;
    found_line_.end = end;
    Refresh();
}

// ---------------------------------------------------------------- view

int orvo_textctrl::get_visible_line_count() {
    sync_height();
    return store.get_visible_line_count();
}

void orvo_textctrl::get_scrollbar_data(int *position, int *range, int *thumb) {
    sync_height();
    store.get_scrollbar_data(position, range, thumb);
}

void orvo_textctrl::ShowPosition(int line) {
    sync_height();
    store.ShowPosition(line);
    Refresh();
}

int orvo_textctrl::set_scrollbar_position(int top) {
    sync_height();
    int p = store.set_scrollbar_position(top);
    Refresh();
    return p;
}

void orvo_textctrl::translate_xy_to_line_and_offset(int x, int y, int *line, int *offset) {
    sync_height();
    store.translate_xy_to_line_and_offset(x, y, line, offset);
}

// ---------------------------------------------------------------- selection

void orvo_textctrl::clear_mouse_selection() {
    store.clear_mouse_selection();
    Refresh();
}

void orvo_textctrl::mouse_sync_and_copy_selection() {
    store.sync_selection();
    copy_selection_to_clipboard();
    Refresh();
}

void orvo_textctrl::copy_selection_to_clipboard() {
    std::string text;
    if (!store.selection_text(text))
        return;
    wxString copy = wxString::FromAscii(text.c_str());
    set_clipboard_data(copy);
}

int orvo_textctrl::url_clicked_on(int line, int offset) {
    // A line must be inside line_capacity and exist in the store before its text is looked at.
    if (!text_hooks().url_hotlinking() || line < 0 || line >= store.line_capacity ||
        !store.line_exists(line))
        return 0;
    // Links are only looked for in the first 7999 characters of a line.
    std::string text = store.line_text(line).substr(0, 7999);
    Buffer url;
    int start = 0, end = 0;
    // On success start and end bound the link in the line, and the link becomes the selection,
    // anchor at start and cursor at end.
    if (!extract_url(url, text.c_str(), offset, &start, &end))
        return 0;
    text_hooks().open_url(url.text);
    store.selection_active = 1;
    store.sel_start_line = store.anchor_line = line;
    store.sel_start_offset = store.anchor_offset = start;
    store.sel_end_line = store.cursor_line = line;
    store.sel_end_offset = store.cursor_offset = end;
    copy_selection_to_clipboard();
    Refresh();
    // Until the left button comes up, the mouse handler swallows events, so the release of this
    // click does not start or end a drag selection.
    url_click_pending = 1;
    return 1;
}

// ---------------------------------------------------------------- mouse

void orvo_textctrl::mouse_event_handler(wxMouseEvent &event) {
    // Reset on every mouse event; only drag_motion, with the pointer outside the window, sets it
    // again.
    drag_scroll_speed = 0;
    if (event.ButtonDown() || event.ButtonDClick()) {
        note_text_window_clicked(this);
        // A click takes the keyboard, which the hooks hand on to the command
        // line; a popup window keeps it, for Control-F.
        if (FindFocus() != this)
            SetFocus();
    }
    if (event.LeftUp())
        press_counted = false;
    bool left = event.LeftIsDown() || event.LeftDown();
    bool wheel = event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelRotation() != 0;
    // Motion with no button held is ignored, except a left release.
    if (!left && !event.MiddleIsDown() && !event.RightIsDown() && !wheel && !event.LeftUp())
        return;
    if (url_click_pending) {
        if (event.LeftUp())
            url_click_pending = 0;
        return;
    }
    // The wheel scrolls the owning display by 3 in its direction after disabling its scrolling,
    // and never touches the selection.
    if (wheel) {
        if (owner_display) {
            owner_display->disable_scrolling();
            if (event.GetWheelRotation() > 0)
                owner_display->scroll_up(3);
            else
                owner_display->scroll_down(3);
        }
        return;
    }
    // A right or middle button only re-enables the display's scrolling.
    if (event.RightIsDown() || event.MiddleIsDown()) {
        if (owner_display)
            owner_display->enable_scrolling();
        return;
    }
    if (!left && !event.LeftUp())
        return;
    int x = event.GetX(), y = event.GetY();
    // For example x = -5, y = 40 with a line height of 16 becomes x = the client width, y = 24.
    if (x < 0) { // out to the left: to the end of the line above
        x = GetClientSize().GetWidth();
        y -= store.line_height;
    }
    int line = 0, offset = 0;
    translate_xy_to_line_and_offset(x, y, &line, &offset);
    // GTK reports the second press of a double click as a double click
    // only, other toolkits as a press and then a double click: count each
    // press once either way.
    bool press = event.LeftDown() || (event.LeftDClick() && !press_counted);
    // A press with two or three quick clicks selects by clicks; otherwise a link is tried, and
    // only then does a drag selection begin.
    if (press) {
        press_counted = true;
        // The second press of a double click is no new link click: the
        // first has opened the link already.
        if (select_by_clicks(count_click(event.GetX(), event.GetY()), line, offset))
            return;
        if (url_clicked_on(line, offset))
            return;
        dragging = 1;
        store.selection_active = 0;
        store.anchor_line = store.cursor_line = line;
        store.anchor_offset = store.cursor_offset = offset;
        Refresh();
        if (!HasCapture())
            CaptureMouse();
    } else if (event.Dragging()) {
        store.cursor_line = line;
        store.cursor_offset = offset;
        drag_motion(event.GetY());
    } else if (event.LeftUp() && dragging) {
        dragging = 0;
        store.cursor_line = line;
        store.cursor_offset = offset;
        if (HasCapture())
            ReleaseMouse();
    }
    // A plain click, with anchor and cursor equal and no selection active, returns without copying
    // anything.
    if (store.anchor_line != store.cursor_line || store.anchor_offset != store.cursor_offset)
        store.selection_active = 1;
    else if (!store.selection_active)
        return;
    mouse_sync_and_copy_selection();
}

int orvo_textctrl::count_click(int x, int y) {
    long long now = wxGetLocalTimeMillis().GetValue();
    int interval = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
    // When the system reports no double-click time, 500 ms is used.
    if (interval <= 0)
        interval = 500;
    bool again = click_count > 0 && now - last_click_ms <= interval &&
                 std::abs(x - last_click_x) <= 4 && std::abs(y - last_click_y) <= 4;
    // The count runs 1, 2, 3 and then back to 1, so a fourth quick click counts as a single press
    // again.
    click_count = again ? click_count % 3 + 1 : 1;
    last_click_ms = now;
    last_click_x = x;
    last_click_y = y;
    return click_count;
}

// A double click takes the word, a triple click the logical line, to the
// clipboard as a drag selection would.
bool orvo_textctrl::select_by_clicks(int clicks, int line, int offset) {
    // A single click returns false so the caller goes on to links and dragging.
    if (clicks < 2)
        return false;
    bool any = clicks == 2 ? select_word_at(store, line, offset)
                           : select_logical_line_at(store, line, offset);
    // Ends any drag and pending link click; true is returned even when nothing was selected, so
    // the press is not also taken as a link or drag.
    dragging = 0;
    url_click_pending = 0;
    if (HasCapture())
        ReleaseMouse();
    if (any)
        copy_selection_to_clipboard();
    Refresh();
    return true;
}

// A drag inside the window stops the view following new text; past the top
// or bottom edge it scrolls, faster the further out the pointer is.
void orvo_textctrl::drag_motion(int y) {
    int h = GetClientSize().GetHeight();
    if (h < 1)
        h = 1;
    int lh = store.line_height;
    // Inside the window, the display only stops scrolling when the selection is not empty.
    if (y >= 0 && y <= h) {
        if ((store.anchor_line != store.cursor_line ||
             store.anchor_offset != store.cursor_offset) &&
            owner_display)
            owner_display->disable_scrolling();
        return;
    }
    // With h = 400 and a line height of 16, y = 500 gives 8 and y = -200 gives -16; integer
    // division makes a pointer just outside, such as y = 410, give 0, and then no scroll step
    // runs.
    drag_scroll_speed = y > h ? 2 * lh * (y - h) / h : 2 * y * lh / h;
    restart_drag_animation();
    // The cursor goes to the top row, or to a point twice the height down, past the bottom line.
    translate_xy_to_line_and_offset(0, y > h ? 2 * h : 0, &store.cursor_line, &store.cursor_offset);
}

void orvo_textctrl::restart_drag_animation() {
    if (flash_count >= 15)
        return; // a colour flash is running and keeps the ticks coming
    // The animation is only started when no ticks were left; otherwise the running one carries the
    // drag.
    bool running = flash_count > 0;
    flash_state = 0;
    flash_count = 15;
    flash_elapsed = 0;
    flash_interval = 15;
    if (!running)
        start_animation();
}

void orvo_textctrl::mouse_capture_lost_handler(wxMouseCaptureLostEvent &) {
    // The selection made so far is copied before the drag is dropped.
    if (store.selection_active)
        mouse_sync_and_copy_selection();
    store.selection_active = 0;
    dragging = 0;
}

void orvo_textctrl::OnFocusGot(wxFocusEvent &event) {
    // The event is only passed on when the hooks did not move the focus elsewhere.
    if (!text_hooks().transfer_focus_main(this))
        event.Skip();
}

// A popup window keeps the keyboard when clicked (it is a frame of its own),
// so Control-F pressed there is caught here rather than by the command line.
void orvo_textctrl::key_down_handler(wxKeyEvent &event) {
    // Only Control with no other modifier counts; when run_find_key does not take the key, it is
    // passed on.
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'F') {
        note_text_window_clicked(this);
        if (run_find_key(*this))
            return;
    }
    event.Skip();
}

// ---------------------------------------------------------------- animation

void orvo_textctrl::drag_scroll_step() {
    // Topping the count up to 4 keeps the ticks coming as long as drag_scroll_speed is not 0.
    if (flash_count <= 3) { // keep scrolling while the pointer stays outside
        flash_count = 4;
        flash_state = 0;
        flash_elapsed = 0;
        flash_interval = 15;
    }
    if (!owner_display)
        return;
    owner_display->disable_scrolling();
    int h = GetClientSize().GetHeight();
    if (drag_scroll_speed < 0) {
        owner_display->scroll_up(-drag_scroll_speed);
        translate_xy_to_line_and_offset(0, 0, &store.cursor_line, &store.cursor_offset);
    } else {
        owner_display->scroll_down(drag_scroll_speed);
        // A point four window heights down puts the cursor past the bottom line, on the text just
        // scrolled in.
        translate_xy_to_line_and_offset(0, 4 * h, &store.cursor_line, &store.cursor_offset);
    }
    mouse_sync_and_copy_selection();
}

int orvo_textctrl::animation_callback(int ms) {
    // The flash colour is worked out afresh from the base background on each tick.
    if (!flash_list.empty())
        background_color =
            to_orvo_color(flash_list.calc_colorflash_color(to_text_rgb(base_background_color)));
    int keep = flash_animation_step(ms);
    // A scroll step runs only on every fourth value of flash_count, and then the animation goes on
    // while ticks remain.
    if (drag_scroll_speed != 0 && flash_count % 4 == 1) {
        drag_scroll_step();
        keep = flash_count > 0;
    }
    if (flash_count == 0 && !flash_list.empty()) {
        // The ticks ran out before the flashes did: do not leave the
        // background stuck in a flash colour.
        flash_list.clear();
        background_color = base_background_color;
        repaint();
    }
    return keep;
}

void orvo_textctrl::parse_colorflash(const char *args) {
    int ticks = flash_list.parse_colorflash(args);
    // A negative count is a failed parse and changes nothing.
    if (ticks < 0)
        return;
    background_color =
        to_orvo_color(flash_list.calc_colorflash_color(to_text_rgb(base_background_color)));
    // A new flash can lengthen the running ticks but never shorten them.
    if (flash_count == 0 || flash_count < ticks) {
        bool running = flash_count > 0;
        flash_state = 0;
        flash_count = ticks;
        flash_elapsed = 0;
        flash_interval = 15;
        if (!running)
            start_animation();
    }
    // Repaints once the count differs from the recorded state, then records it, so the new
    // background shows without waiting for a tick.
    if (flash_count != flash_state) {
        flash_state = flash_count;
        repaint();
    }
}
