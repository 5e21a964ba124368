#include "gfx/orvo_embedded_window.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "gfx/orvo_bitmap_wx.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_embedded_window, wxWindow)
    EVT_PAINT(orvo_embedded_window::repaint_handler)
    EVT_SIZE(orvo_embedded_window::resize_handler)
    EVT_ERASE_BACKGROUND(orvo_embedded_window::discard_erase_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_embedded_window *orvo_embedded_window::animation_list = nullptr;
orvo_embedded_window *orvo_embedded_window::animation_walk_current = nullptr;
orvo_embedded_window *orvo_embedded_window::animation_walk_next = nullptr;

orvo_embedded_window::orvo_embedded_window(wxWindow *parent, int id, const wxString &name,
                                           const wxPoint &pos, const wxSize &size, long style)
    : wxWindow(parent, id, pos, size, style, name),
      bitmap(new orvo_bitmap(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1))),
      bitmap_width(std::max(size.GetWidth(), 1)), bitmap_height(std::max(size.GetHeight(), 1)) {
    // Every paint covers the whole window, so the toolkit must not clear it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

orvo_embedded_window::~orvo_embedded_window() {
    stop_animation();
    if (animation_walk_current == this)
        animation_walk_current = nullptr;
    screen_copy.forget();
    delete bitmap;
}

int orvo_embedded_window::animation_callback(int) {
    return 0;
}

void orvo_embedded_window::replace_bitmap_if_resized(int width, int height, int *bitmap_changed) {
    *bitmap_changed = 0;
    if (bitmap_width == width && bitmap_height == height)
        return;
    screen_copy.forget();
    delete bitmap;
    bitmap_width = width;
    bitmap_height = height;
    bitmap = bitmap_only_while_painting ? nullptr : new orvo_bitmap(width, height);
    *bitmap_changed = 1;
}

void orvo_embedded_window::keep_bitmap_only_while_painting() {
    bitmap_only_while_painting = true;
    screen_copy.forget();
    delete bitmap;
    bitmap = nullptr;
}

void orvo_embedded_window::release_bitmap_after_paint() {
    if (!bitmap_only_while_painting)
        return;
    // The cairo surface over the pixels goes with them; every paint of such
    // a window sends the whole picture anyway.
    screen_copy.forget();
    delete bitmap;
    bitmap = nullptr;
}

orvo_bitmap *orvo_embedded_window::get_bitmap() {
    if (!bitmap)
        paint_bitmap();
    return bitmap;
}

void orvo_embedded_window::SetSize(int x, int y, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    int changed;
    replace_bitmap_if_resized(width, height, &changed);
    // A position of -1 is a real position here, not "keep the current one".
    wxWindow::SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
    resize(changed);
}

void orvo_embedded_window::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    int changed;
    replace_bitmap_if_resized(width, height, &changed);
    wxWindow::SetSize(width, height);
    resize(changed);
}

void orvo_embedded_window::ResetSize() {
    resize(1);
}

void orvo_embedded_window::set_changed_rows(int top, int bottom, int scrolled) {
    changed_top = top;
    changed_bottom = bottom;
    changed_scroll = scrolled;
}

void orvo_embedded_window::paint_bitmap() {
    if (!bitmap)
        bitmap = new orvo_bitmap(bitmap_width, bitmap_height);
    changed_top = 0;
    changed_bottom = bitmap->GetHeight();
    changed_scroll = 0;
    repaint_dc(*bitmap);
}

void orvo_embedded_window::show_bitmap(wxDC &dc, int top, int bottom,
                                       const std::vector<orvo_rect> *covered) {
    // Without a usable device context the change is not sent: the screen
    // copy then starts afresh next time.
    screen_copy.show(*bitmap, dc, top, bottom, changed_top, changed_bottom, changed_scroll,
                     covered);
}

// The shown custom-drawn children, each covering all of its rectangle with
// its own picture.
std::vector<orvo_rect> orvo_embedded_window::drawn_by_children() const {
    std::vector<orvo_rect> covered;
    for (const wxWindow *child : GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel() ||
            !dynamic_cast<const orvo_embedded_window *>(child))
            continue;
        const wxRect r = child->GetRect();
        covered.push_back({r.x, r.y, r.width, r.height});
    }
    return covered;
}

void orvo_embedded_window::take_unsent_changes() {
    if (!unsent)
        return;
    unsent = false;
    changed_top = 0;
    changed_bottom = bitmap->GetHeight();
    changed_scroll = 0;
}

void orvo_embedded_window::repaint_for_next_paint() {
    if (!IsShown())
        return;
    // A window that keeps no bitmap paints in the paint event alone.
    if (!bitmap_only_while_painting) {
        paint_bitmap();
        unsent = true;
    }
    Refresh(false);
}

void orvo_embedded_window::repaint() {
    if (!IsShown())
        return;
    paint_bitmap();
    take_unsent_changes();
    // Only what changed goes to the screen; nothing when nothing did, and
    // all of it when it moved.
    int top = changed_top, bottom = changed_bottom;
    if (changed_scroll != 0) {
        top = 0;
        bottom = bitmap->GetHeight();
    }
    // Only a window on the screen is copied to it: one inside a hidden
    // window (the sky in the status bar before login), or in a frame not yet
    // shown, would be drawn where it does not stand, at the frame's top left.
    // Its paint event shows all of it when it comes on the screen.
    if (top < bottom && !IsShownOnScreen())
        screen_copy.invalidate();
    else if (top < bottom) {
        // Drawn straight on the window, the picture would cover the
        // children until they paint again.
        wxClientDC dc(this);
        const std::vector<orvo_rect> covered = drawn_by_children();
        show_bitmap(dc, top, bottom, covered.empty() ? nullptr : &covered);
    }
    release_bitmap_after_paint();
}

void orvo_embedded_window::repaint_handler(wxPaintEvent &) {
    wxPaintDC dc(this); // must exist during every paint event, shown or not
    if (!IsShown())
        return;
    in_paint_event = true;
    paint_bitmap();
    in_paint_event = false;
    take_unsent_changes();
    // The toolkit may need any part of the window again (it was covered):
    // offer all of it, the toolkit clips to what it needs; but what the
    // children paint over in this same pass is not copied only to be hidden.
    const std::vector<orvo_rect> covered = drawn_by_children();
    show_bitmap(dc, 0, bitmap->GetHeight(), covered.empty() ? nullptr : &covered);
    release_bitmap_after_paint();
}

void orvo_embedded_window::resize_handler(wxSizeEvent &) {}

void orvo_embedded_window::discard_erase_event_handler(wxEraseEvent &) {}

bool orvo_embedded_window::is_animating() const {
    for (const orvo_embedded_window *w = animation_list; w; w = w->next_animating_window)
        if (w == this)
            return true;
    return false;
}

void orvo_embedded_window::start_animation() {
    if (is_animating())
        return;
    next_animating_window = animation_list;
    animation_list = this;
}

void orvo_embedded_window::stop_animation() {
    for (orvo_embedded_window **link = &animation_list; *link;
         link = &(*link)->next_animating_window) {
        if (*link != this)
            continue;
        *link = next_animating_window;
        // A walk in progress that was about to visit this window moves on.
        if (animation_walk_next == this)
            animation_walk_next = next_animating_window;
        next_animating_window = nullptr;
        return;
    }
}

void orvo_embedded_window::animation_update(int ms) {
    animation_walk_next = animation_list;
    while (animation_walk_next) {
        orvo_embedded_window *w = animation_walk_next;
        animation_walk_current = w;
        animation_walk_next = w->next_animating_window;
        const int keep = w->animation_callback(ms);
        // The callback may have destroyed its own window; then it is gone.
        if (!keep && animation_walk_current)
            w->stop_animation();
    }
    animation_walk_current = nullptr;
}

int orvo_embedded_window::animation_list_length() {
    int n = 0;
    for (const orvo_embedded_window *w = animation_list; w; w = w->next_animating_window)
        n++;
    return n;
}

void orvo_embedded_window::start_newbie_demo_mode_flashing() {
    flash_state = 0;
    flash_count = 16;
    flash_elapsed = 0;
    flash_interval = 200;
    start_animation();
    if (flash_count != flash_state) {
        flash_state = flash_count;
        repaint();
    }
}

int orvo_embedded_window::flash_animation_step(int ms) {
    flash_elapsed += ms;
    if (flash_elapsed >= flash_interval) {
        flash_elapsed -= flash_interval;
        if (ms >= flash_interval)
            flash_elapsed = 0;
        if (flash_count > 0) // stays at the normal look once it is over
            flash_count -= 1;
    }
    if (flash_state == flash_count)
        return flash_state > 0;
    flash_state = flash_count;
    repaint();
    return flash_count > 0;
}
