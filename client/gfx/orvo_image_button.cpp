/*
 * Implements the image button. Each picture setter stores a picture and drops any painter;
 * paint_pictures_with drops the pictures and paints through the callback instead. Mouse events are
 * classified and passed to image_button_state, whose outcome decides whether a click is reported
 * and whether to redraw. repaint_dc asks that same state which picture to show, then draws the
 * flash border over it.
 */
#include "gfx/orvo_image_button.h"

#include "gfx/orvo_button_paint.h"
#include "gfx/ui_sounds.h"

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_image_button, orvo_embedded_window)
    EVT_MOUSE_EVENTS(orvo_image_button::mouse_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_image_button::orvo_image_button(wxWindow *parent, int id)
    : orvo_embedded_window(parent, id, "image button", wxDefaultPosition, wxSize(20, 20),
                           wxBORDER_NONE) {}

void orvo_image_button::set_image_default(const orvo_bitmap &bmp) {
    // Clearing the painter makes repaint_dc show the stored pictures again; Refresh(false) redraws
    // later without erasing the background.
    painter = nullptr;
    image_default = bmp;
    Refresh(false);
}

void orvo_image_button::set_image_default_hover(const orvo_bitmap &bmp) {
    painter = nullptr;
    image_default_hover = bmp;
    // mouse.picture receives this flag, so the hover picture can be chosen only once one was
    // given.
    has_default_hover = 1;
    Refresh(false);
}

void orvo_image_button::set_image_clicked(const orvo_bitmap &bmp) {
    painter = nullptr;
    image_clicked = bmp;
    Refresh(false);
}

void orvo_image_button::set_image_clicked_hover(const orvo_bitmap &bmp) {
    painter = nullptr;
    image_clicked_hover = bmp;
    has_clicked_hover = 1;
    Refresh(false);
}

void orvo_image_button::set_image_disabled(const orvo_bitmap &bmp) {
    painter = nullptr;
    image_disabled = bmp;
    Refresh(false);
}

void orvo_image_button::set_button_state(int state) {
    mouse.button_state = state;
    Refresh(false);
}

void orvo_image_button::set_enabled(int enabled) {
    // Hover is reset as well, so re-enabling starts from the plain picture.
    mouse.hover = 0;
    set_button_state(enabled ? image_button_state::state_normal
                             : image_button_state::state_disabled);
}

bool orvo_image_button::Show(bool show) {
    // Hover is reset on both showing and hiding, so a button shown again starts without its hover
    // picture.
    mouse.hover = 0;
    return orvo_embedded_window::Show(show);
}

// The shading uses the window's current size, not the bitmap's.
void orvo_image_button::draw_button_background(orvo_bitmap &bmp, const orvo_color &background,
                                               int mode) {
    bmp.Clear(background);
    ::draw_shading(bmp, GetSize().GetWidth(), GetSize().GetHeight(), background, mode);
}

void orvo_image_button::draw_shading(orvo_bitmap &bmp, int w, int h, const orvo_color &c,
                                     int mode) {
    ::draw_shading(bmp, w, h, c, mode);
}

int orvo_image_button::get_max_char_count(const orvo_glyph_table *font, const char *text, int width,
                                          int height) {
    return ::get_max_char_count(font, text, width, height);
}

int orvo_image_button::animation_callback(int ms) {
    return flash_animation_step(ms);
}

void orvo_image_button::paint_pictures_with(picture_painter p) {
    painter = std::move(p);
    // The stored pictures are shrunk to empty bitmaps, and both hover flags are set so the painter
    // is also asked for the hover variants.
    for (orvo_bitmap *b : {&image_default, &image_default_hover, &image_clicked,
                           &image_clicked_hover, &image_disabled})
        *b = orvo_bitmap(0, 0);
    has_default_hover = has_clicked_hover = 1;
    Refresh(false);
}

void orvo_image_button::repaint_dc(orvo_bitmap &bmp) {
    const button_picture which = mouse.picture(has_default_hover, has_clicked_hover);
    if (painter) {
        painter(bmp, which);
    } else {
        // int(which) indexes this array, so its order must stay that of button_picture's values.
        const orvo_bitmap *pictures[] = {&image_default, &image_default_hover, &image_clicked,
                                         &image_clicked_hover, &image_disabled};
        bmp.DrawBitmap(*pictures[int(which)], 0, 0);
    }
    // The border alternates with the count: 3 draws white, 2 black, 0 none.
    if (flash_count > 0)
        draw_thin_border(bmp, flash_count % 2 ? orvo_WHITE : orvo_BLACK, bmp.GetWidth(),
                         bmp.GetHeight());
}

namespace {

// Maps a toolkit mouse event to the state machine's input; entering, leaving, left presses and
// releases get their own kinds, other buttons' presses count as other_down, and everything else as
// other.
button_mouse classify(const wxMouseEvent &event) {
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_ENTER_WINDOW)
        return button_mouse::enter;
    if (t == wxEVT_LEAVE_WINDOW)
        return button_mouse::leave;
    // A quick second press arrives as a double-click alone: a press too.
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK)
        return button_mouse::left_down;
    if (t == wxEVT_LEFT_UP)
        return button_mouse::left_up;
    if (t == wxEVT_MIDDLE_DOWN || t == wxEVT_RIGHT_DOWN || t == wxEVT_AUX1_DOWN ||
        t == wxEVT_AUX2_DOWN || t == wxEVT_MIDDLE_DCLICK || t == wxEVT_RIGHT_DCLICK ||
        t == wxEVT_AUX1_DCLICK || t == wxEVT_AUX2_DCLICK)
        return button_mouse::other_down;
    return button_mouse::other;
}

} // namespace

void orvo_image_button::mouse_event_handler(wxMouseEvent &event) {
    // The outcome carries both decisions, so a click is reported even when no redraw follows.
    const image_button_state::outcome out = mouse.on_mouse(classify(event));
    if (out.click)
        report_click();
    if (out.redraw)
        Refresh(false);
}

void orvo_image_button::report_click() {
    // QueueEvent takes ownership of the heap event and delivers it later, so the click handler
    // runs after this mouse handler returns.
    auto *click = new wxCommandEvent(wxEVT_COMMAND_BUTTON_CLICKED, 0);
    click->SetEventObject(this);
    GetEventHandler()->QueueEvent(click);
    play_ui_sound(ui_sound::click);
}
