/*
 * Connects server text and the client's own messages to a text control and a scroll bar, and keeps
 * track of whether the view follows new text. Text goes to the ANSI interpreter `ansi`, which
 * parses escapes and calls back into write_direct, set_color_direct, clear_text,
 * visible_line_count and rerender_done to fill `text_window`. The scrolling methods keep
 * `scroll_position`, `following` and the store's `hold_view` in step, and finish by calling
 * set_scrollbar so the bar matches the text control. A diversion holds the old picture until
 * end_diversion, which puts the view back where it was.
 */
#include "text/orvo_ansi_display.h"

#include <cstdio>

#include "text/orvo_text_hooks.h"
#include "text/orvo_text_painter.h"
#include "util/nrandom.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_ansi_scrollbar, wxScrollBar)
    EVT_SET_FOCUS(orvo_ansi_scrollbar::OnFocusGot)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(orvo_ansi_display, orvo_embedded_window)
    EVT_MOUSEWHEEL(orvo_ansi_display::mouseWheelEvent)
    EVT_SET_FOCUS(orvo_ansi_display::OnFocusGot)
    EVT_COMMAND_SCROLL(wxID_ANY, orvo_ansi_display::handle_scroll_event)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_ansi_scrollbar::orvo_ansi_scrollbar(wxWindow *parent, int id)
    : wxScrollBar(parent, id, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL, wxDefaultValidator,
                  "scrollBar") {}

void orvo_ansi_scrollbar::OnFocusGot(wxFocusEvent &event) {
    // When transfer_focus_main returns false, the event is skipped so wxWidgets' default focus
    // handling still runs.
    if (!text_hooks().transfer_focus_main(this))
        event.Skip();
}

// `ansi` is bound to this object as its sink before `text_window` exists, so the text control must
// be created before reset_colors. reset_colors pushes a colour through set_color_direct, which
// uses `text_window`.
orvo_ansi_display::orvo_ansi_display(wxWindow *parent, int id, const wxString &name)
    : orvo_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      ansi(*this) {
    text_window = new orvo_textctrl(this, id, name, wxDefaultPosition, wxDefaultSize, 0);
    text_window->owner_display = this;
    scroll_bar = new orvo_ansi_scrollbar(this, wxID_ANY);
    // reset_colors applies yellow and then white, so the second colour always differs from the
    // first and white is sent to the window whatever was applied before.
    reset_colors();
}

// ---------------------------------------------------------------- text

void orvo_ansi_display::display_socket_data(const char *data, int length) {
    // Only a non-empty read marks the display as changed; an empty one is still handed to the
    // interpreter.
    if (length != 0)
        changed = 1;
    ansi.display_socket_data(data, length);
}

void orvo_ansi_display::write_direct(const char *text) {
    if (text)
        text_window->AppendRawText(text);
}

void orvo_ansi_display::write_direct(const char *text, size_t length) {
    text_window->AppendRawText(text, length);
}

void orvo_ansi_display::set_color_direct(text_rgb fg, text_rgb bg) {
    text_window->SetTextColor(to_orvo_color(fg), to_orvo_color(bg));
}

void orvo_ansi_display::clear_text() {
    text_window->Clear();
}

int orvo_ansi_display::visible_line_count() {
    return text_window->get_visible_line_count();
}

void orvo_ansi_display::clear_scrollback() {
    ansi.clear_scrollback();
}

void orvo_ansi_display::resume_updates() {
    if (ansi.resume_updates())
        refresh();
}

void orvo_ansi_display::clear_for_diversion() {
    // Only the first clear of a diversion records the top line, so repeated clears keep the
    // position from before any of them.
    if (!diverted_) {
        diverted_ = true;
        diversion_top_ = get_scroll_position();
        text_window->hold_picture(true);
    }
    clear_scrollback();
}

void orvo_ansi_display::set_line_wrap_enable(int on) {
    text_window->store.wrap_enabled = on;
    // Rebuilding from the render list makes the new wrapping apply to text already shown.
    rerender();
}

void orvo_ansi_display::set_initial_font(orvo_font *f) {
    text_window->set_display_font(f);
}

void orvo_ansi_display::change_font(orvo_font *f) {
    // A new font changes line heights, so colours are forced through again and the scroll bar is
    // recomputed.
    text_window->set_display_font(f);
    resync_colors();
    set_scrollbar();
    refresh();
}

// Fills the text window (not the render list, so it is not in the logs)
// with 100,000 lines of random words in random colours, to try scrolling,
// wrapping and painting on a large scrollback.
void orvo_ansi_display::generate_debug_fill_data() {
    long long characters = 0;
    char word[16];
    for (int line = 0; line < 100000; line++) {
        int words = xrand(50);
        for (int w = 0; w < words; w++) {
            int length = xrand(10) + 1;
            int n = 0;
            // Writes `length` letters counting down from 'a'+length. For example, length 3 gives
            // "dcb ". The longest word is 10 letters, a space and a NUL, which is 12 bytes of the
            // 16.
            for (int c = 'a' + length; c >= 'b'; c--)
                word[n++] = static_cast<char>(c);
            word[n++] = ' ';
            word[n] = 0;
            text_window->SetTextColor(orvo_color(xrand(255), xrand(255), xrand(255)),
                                      orvo_color(xrand(255), xrand(255), xrand(255)));
            text_window->AppendRawText(word);
            characters += n;
        }
        text_window->AppendRawText("\n");
    }
    char summary[100];
    std::snprintf(summary, sizeof summary, "%lld characters written (%lld kb).\n", characters,
                  characters / 1000);
    text_window->AppendRawText(summary);
    // The labels are the ones developers compare across versions; the sizes
    // are those of the records that hold a run, a line and a render-list
    // node in the paged storage.
    std::printf("size of orvo_textctrl_chunk %5d\n", 8);
    std::printf("size of orvo_textctrl_line  %5d\n", 8);
    std::printf("size of wxString            %5d\n", static_cast<int>(sizeof(wxString)));
    std::printf("size of orvo_render_list    %5d\n", 8);
    std::printf("entries in render list   %8d\n",
                static_cast<int>(ansi.render_list().node_count()));
    refresh_text();
}

// ---------------------------------------------------------------- scrolling

// The scroll position that shows the newest line at the bottom.
int orvo_ansi_display::bottom_position() {
    const orvo_text_store &s = text_window->store;
    // With anchor_top the position names the top line, otherwise the bottom line. For example,
    // last_line 99 with 20 visible gives 80 when top-anchored and 99 otherwise.
    return s.anchor_top ? s.last_line + 1 - text_window->get_visible_line_count() : s.last_line;
}

void orvo_ansi_display::scroll_to_bottom() {
    scroll_position = bottom_position();
    text_window->ShowPosition(scroll_position);
    set_scrollbar();
}

void orvo_ansi_display::enable_scrolling() {
    // Returning early keeps follow_state_changed from firing when nothing changed.
    if (following)
        return;
    following = 1;
    text_window->store.hold_view = 0;
    scroll_to_bottom();
    refresh();
    text_hooks().follow_state_changed();
}

void orvo_ansi_display::disable_scrolling() {
    if (!following)
        return;
    // A keep_following window stays at the newest line, but it still repaints and notifies.
    if (!keep_following) {
        following = 0;
        text_window->store.hold_view = 1;
        scroll_to_bottom();
    }
    refresh();
    text_hooks().follow_state_changed();
}

void orvo_ansi_display::scroll_amount(int delta) {
    const orvo_text_store &s = text_window->store;
    int visible = text_window->get_visible_line_count();
    // Worked example: not anchored, 20 visible, last_line 99 gives a range of 19 to 99. A delta of
    // -10 from 99 gives 89. A delta of +15 from 89 reaches 99, which clamps to 99 and turns
    // following back on.
    int low = s.anchor_top ? 0 : visible - 1;
    int high = s.anchor_top ? s.last_line + 1 - visible : s.last_line;
    // While following, the view is at the newest line whatever the last
    // scroll asked for. A top-anchored or always-following window (a popup)
    // is not moved by new lines, so its last scroll position still holds.
    if (following && !s.anchor_top && !keep_following)
        scroll_position = bottom_position();
    int p = scroll_position + delta;
    if (p < low)
        p = low;
    if (p >= high) {
        scroll_position = high;
        enable_scrolling();
    } else {
        scroll_position = p;
    }
    text_window->ShowPosition(scroll_position);
    set_scrollbar();
}

void orvo_ansi_display::scroll_up() {
    int half = text_window->get_visible_line_count() / 2;
    // Half a page, but at least one line. With 1 visible line, half is 0, so the view moves 1
    // line.
    scroll_amount(-(half < 1 ? 1 : half));
}

void orvo_ansi_display::scroll_down() {
    int half = text_window->get_visible_line_count() / 2;
    scroll_amount(half < 1 ? 1 : half);
}

void orvo_ansi_display::scroll_up(int lines) {
    int half = text_window->get_visible_line_count() / 2;
    // The requested count is capped at half a page. With 4 visible lines, a wheel step of 3
    // becomes 2.
    lines = lines > half ? half : lines;
    scroll_amount(-(lines < 1 ? 1 : lines));
}

void orvo_ansi_display::scroll_down(int lines) {
    int half = text_window->get_visible_line_count() / 2;
    lines = lines > half ? half : lines;
    scroll_amount(lines < 1 ? 1 : lines);
}

void orvo_ansi_display::set_scrollbar() {
    int position = 0, range = 0, thumb = 0;
    text_window->get_scrollbar_data(&position, &range, &thumb);
    // Setting position-1 first means the final call always differs from the bar's previous state.
    scroll_bar->SetScrollbar(position - 1, thumb, range, thumb);
    scroll_bar->SetScrollbar(position, thumb, range, thumb);
}

int orvo_ansi_display::get_scroll_position() {
    // This reads the thumb of the bar, which may differ from `scroll_position` until set_scrollbar
    // runs.
    return scroll_bar->GetThumbPosition();
}

void orvo_ansi_display::disable_and_set_scroll_position_i(int thumb) {
    const orvo_text_store &s = text_window->store;
    int visible = text_window->get_visible_line_count();
    int end = s.anchor_top ? s.last_line + visible : s.last_line;
    // When all the text fits in the window (for example, last_line 10 with 20 visible), there is
    // nothing to hold back, so following resumes.
    if (visible >= end) {
        scroll_position = thumb;
        enable_scrolling();
        return;
    }
    int p = text_window->set_scrollbar_position(thumb);
    scroll_position = p;
    // A thumb dragged to the end resumes following; any other position stops it, unless
    // keep_following is set.
    if (p >= end) {
        enable_scrolling();
        return;
    }
    if (following && !keep_following) {
        following = 0;
        text_window->store.hold_view = 1;
        text_hooks().follow_state_changed();
    }
    refresh();
}

void orvo_ansi_display::disable_and_set_scroll_position(int top) {
    refresh();
    // Unlike the thumb handler, this leaves the following state as it is.
    scroll_position = text_window->set_scrollbar_position(top);
    set_scrollbar();
}

void orvo_ansi_display::handle_scroll_event(wxScrollEvent &event) {
    disable_and_set_scroll_position_i(event.GetPosition());
    text_hooks().transfer_focus_main(this);
}

void orvo_ansi_display::mouseWheelEvent(wxMouseEvent &event) {
    int rotation = event.GetWheelRotation();
    if (rotation == 0)
        return;
    // Following stops before the move. A downward scroll that reaches the end turns it back on
    // through scroll_amount.
    disable_scrolling();
    if (rotation > 0)
        scroll_up(3);
    else
        scroll_down(3);
}

void orvo_ansi_display::OnFocusGot(wxFocusEvent &event) {
    if (!text_hooks().transfer_focus_main(this))
        event.Skip();
}

void orvo_ansi_display::set_scrollbar_enable(int on) {
    if (on == scrollbar_enabled)
        return;
    scrollbar_enabled = on;
    // The layout is redone so the text control takes or gives back the bar's width.
    resize(0);
}

int orvo_ansi_display::get_scrollbar_width() {
    return scrollbar_enabled ? scroll_bar->GetSize().GetWidth() : 0;
}

void orvo_ansi_display::refresh() {
    Refresh();
    text_window->Refresh();
}

void orvo_ansi_display::refresh_text() {
    text_window->Refresh();
    set_scrollbar();
}

// ---------------------------------------------------------------- window

void orvo_ansi_display::resize(int) {
    wxSize client = GetClientSize();
    int w = client.GetWidth(), h = client.GetHeight();
    // The bar sits at the right edge and is at least 1 pixel wide. All sizes are kept at least 1.
    int bar = scroll_bar->GetBestSize().GetWidth();
    if (bar < 1)
        bar = 1;
    scroll_bar->SetSize(w - bar, 0, bar, h < 1 ? 1 : h);
    // A resize turns following back on, so a held view jumps to the newest line.
    enable_scrolling();
    scroll_bar->Show(scrollbar_enabled != 0);
    int used = scrollbar_enabled ? bar : 0;
    auto at_least_1 = [](int v) { return v < 1 ? 1 : v; };
    if (framed)
        text_window->SetSize(2, 2, at_least_1(w - 4 - used), at_least_1(h - 4));
    else
        text_window->SetSize(0, 0, at_least_1(w - used), at_least_1(h));
    set_scrollbar();
}

void orvo_ansi_display::repaint_dc(orvo_bitmap &bmp) {
    // The border leaves out the scroll bar and gets `following` so it can show when the view is
    // held.
    paint_ansi_border(bmp, bmp.GetWidth() - get_scrollbar_width(), bmp.GetHeight(), flash_count,
                      following);
}

int orvo_ansi_display::animation_callback(int ms) {
    int before = flash_count;
    int keep = flash_animation_step(ms);
    // The bar is only reset when the flash step changed flash_count.
    if (flash_count != before)
        set_scrollbar();
    return keep;
}

// A diversion ended: show what arrived with the view where the player had
// it before.
void orvo_ansi_display::end_diversion() {
    bool was_diverted = diverted_;
    diverted_ = false;
    text_window->hold_picture(false);
    refresh_text();
    // The top is read before resume_updates, because rebuilding the text ends in rerender_done,
    // which scrolls to the bottom and moves the thumb.
    int top = was_diverted ? diversion_top_ : get_scroll_position();
    resume_updates();
    disable_and_set_scroll_position(top);
}

void orvo_ansi_display::end_append() {
    refresh_text();
    // Appended text is shown and the view jumps to its end.
    scroll_to_bottom();
}

void orvo_ansi_display::start_colorflash(const char *args) {
    if (args)
        text_window->parse_colorflash(args);
}
