// Base of every custom-drawn window: it owns an off-screen orvo_bitmap of the
// window's size, lets the subclass paint all of it in repaint_dc() and copies
// it to the screen in one go. It also runs the class-wide animation list that
// the main tick advances, and the highlight flashing that points a new player
// at a widget.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_bitmap_wx.h"

class wxDC;

class orvo_embedded_window : public wxWindow {
  public:
    // The bitmap gets the window's size; a side of 0 or less becomes 1.
    orvo_embedded_window(wxWindow *parent, int id, const wxString &name, const wxPoint &pos,
                         const wxSize &size, long style);
    ~orvo_embedded_window() override;

    // Called after every size change; bitmap_changed is 1 when the off-screen
    // bitmap was replaced by one of the new size.
    virtual void resize(int bitmap_changed) = 0;
    // One animation tick of ms milliseconds; non-zero keeps the window in the
    // animation list. The base asks to be removed.
    virtual int animation_callback(int ms);
    // Sizes below 1 become 1. The bitmap is replaced only when the size
    // changes; then resize(1), else resize(0).
    virtual void SetSize(int x, int y, int width, int height);
    virtual void SetSize(int width, int height);
    // Recomputes the layout without a size change (after a font change).
    virtual void ResetSize();
    // Paints the whole window content into bmp.
    virtual void repaint_dc(orvo_bitmap &bmp) = 0;
    // Highlight flashing: 16 steps of 200 ms, counted down by
    // flash_animation_step() from the subclass's animation_callback().
    virtual void start_newbie_demo_mode_flashing();

    // Re-renders the window now and shows it when it is on the screen; a
    // hidden window is not painted.
    void repaint();

    void start_animation();
    void stop_animation();
    bool is_animating() const;
    // Advances every animating window by ms; the main tick calls it with 20.
    static void animation_update(int ms);
    static int animation_list_length();

    // The off-screen picture. A window that keeps no bitmap between paints
    // paints one for the caller, kept until its next paint.
    orvo_bitmap *get_bitmap();

    void repaint_handler(wxPaintEvent &event);
    void resize_handler(wxSizeEvent &event);
    void discard_erase_event_handler(wxEraseEvent &event);

  protected:
    // Advances the highlight flashing by ms, for animation_callback():
    // returns what the callback should return, and repaints when the look
    // changes.
    int flash_animation_step(int ms);
    // True while repaint_dc() runs for a toolkit paint event. The toolkit
    // draws the child windows in the same pass, so a repaint_dc() that
    // refreshes a child must not do it then: that child refresh asks for
    // another pass over this window, and a quiet window would be painted
    // again and again.
    bool painting_for_paint_event() const { return in_paint_event; }
    // For repaint_dc() of a window that redraws only what changed: the
    // picture moved up by `scrolled` rows (down when negative), then rows
    // [top, bottom) were drawn (none when top >= bottom). Without a call
    // every row counts as changed.
    void set_changed_rows(int top, int bottom, int scrolled = 0);
    // For a window whose children cover all of it but a thin frame (the main
    // text area): a bitmap of its whole size exists only while it paints and
    // is let go once the picture is on the screen. Idle, such a window holds
    // no pixels; `bitmap` is then null.
    void keep_bitmap_only_while_painting();

    orvo_bitmap *bitmap;
    orvo_embedded_window *next_animating_window = nullptr;
    int flash_state = 0;
    int flash_count = 0;
    int flash_elapsed = 0;
    int flash_interval = 200;

  private:
    void replace_bitmap_if_resized(int width, int height, int *bitmap_changed);
    void paint_bitmap();
    void show_bitmap(wxDC &dc, int top, int bottom);
    void release_bitmap_after_paint();

    orvo_screen_copy screen_copy;
    bool in_paint_event = false;
    bool bitmap_only_while_painting = false;
    // The window's size as the bitmap has it, also while there is none.
    int bitmap_width = 1, bitmap_height = 1;
    int changed_top = 0, changed_bottom = 0, changed_scroll = 0;

    static orvo_embedded_window *animation_list;
    // The walk of animation_update(): the window being called back and the
    // one visited next, kept up to date when windows leave the list.
    static orvo_embedded_window *animation_walk_current;
    static orvo_embedded_window *animation_walk_next;

    wxDECLARE_EVENT_TABLE();
};
