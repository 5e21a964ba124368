// The map behind the map window, without the window: the grid, the picture
// drawn from it, the queue of maps that arrive while one is still moving,
// the slide, zoom and bump transitions, the exit mask and the compass under
// the pointer. The wx renderer (orvo_automap_renderer) owns one and forwards
// tags, ticks, mouse events and paints to it.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "automap/automap_grid.h"
#include "gfx/orvo_bitmap.h"

class orvo_glyph_table;

class automap_model {
  public:
    static constexpr int min_cell_size = 5;
    // 18 * 41 + 3 = 741 pixels of window; the picture is 944 square. Larger
    // cells would only make a bitmap the size of several screens.
    static constexpr int max_cell_size = 41;
    // A burst of maps beyond this drops the oldest waiting ones, so memory
    // stays bounded and the map never lags far behind the player.
    static constexpr int max_queued_maps = 32;
    static constexpr int queued_map_bytes = 4080;

    // connection_state reports the main window's connection state (2 =
    // playing); without one the player counts as playing.
    explicit automap_model(int cell_size, std::function<int()> connection_state = nullptr);

    // Odd, within min_cell_size..max_cell_size.
    static int clamp_cell_size(int n);

    int cell_size() const { return s; }
    int view_size() const { return view; }
    int map_size() const { return map_side; }
    // The map drawn from the grid, one pixel larger than map_size() each
    // way. It is drawn (and its pixels allocated) when first asked for after
    // a change, so a map that is never shown costs no picture.
    const orvo_bitmap &map_picture() const;
    const automap_grid &grid() const { return cells; }

    // Size steps: each recomputes the sizes and redraws the picture.
    void incr_size();
    void decr_size();
    void set_size(int n);

    // ---- Tags.
    // "map": parsed now, or queued while a transition runs.
    void display_socket_data(const char *text, int length);
    // "walkfail": a bump towards direction 0..7; returns true when it
    // started (the caller plays the bump sound then).
    bool walk_fail(const char *text, int length);
    // The exit mask of "dirs"; only the ten direction bits are kept, and a
    // negative mask means none.
    void set_exits(int mask);
    unsigned exits() const { return exit_mask; }

    void parse_socket_data(const char *text, int length);
    void queue_socket_data(const char *text, int length);
    int dequeue_socket_data();
    void clear_queued_data();
    int queued_maps() const { return static_cast<int>(queue.size()); }
    void clear_map_data();
    int map_in_transition() const { return slide_x || slide_y || zoom_step; }
    // The connection closed: nothing on the map, nothing waiting.
    void full_clear();
    // Marks map_picture() for drawing anew from the grid (black while not
    // playing, as the connection is now).
    void redraw();

    // One animation tick; true when the window must be repainted.
    bool periodic_update();

    // Compass sector of a window point: 0 centre, 1 east, 2 southeast ...
    // 8 northeast, 9 down, 10 up.
    int calc_mouseover_sector(int x, int y) const;

    enum class mouse_kind { enter, leave, left_down, other };
    struct mouse_result {
        bool repaint = false;
        const char *command = nullptr; // the walking command a click sends
    };
    mouse_result mouse_event(mouse_kind kind, int x, int y);

    // The window picture: map at the slide offset, centre marker, zoom
    // frames and (while the pointer is inside) the compass. out is
    // view_size() square. font may be null (no compass labels).
    void paint(orvo_bitmap &out, const orvo_glyph_table *font) const;

    // The extra pixels per step while maps wait (for tests and benchmarks).
    int catch_up_pixels() const { return catch_up; }
    // Random part of the animation step, 0..n-1 (xrand by default).
    std::function<int(int)> jitter;

    // State shown to tests and the renderer.
    int slide_x = 0;
    int slide_y = 0;
    int zoom_mode = 0;
    int zoom_step = 0;
    int animating = 0;
    int mouse_inside = 0;
    int hover_sector = 0;

  private:
    bool playing() const;
    void recalc_sizes();
    void paint_centre_marker(orvo_bitmap &out, int d) const;
    void paint_compass(orvo_bitmap &out, const orvo_glyph_table *font) const;

    std::function<int()> connection_state;
    automap_grid cells;
    int s = min_cell_size;
    int view = 0;
    int map_side = 0;
    int catch_up = 0;
    unsigned exit_mask = 0;
    // Drawn on demand: see map_picture().
    mutable orvo_bitmap map_bitmap{0, 0};
    mutable bool picture_stale = true;
    bool picture_playing = false;
    std::deque<std::string> queue;
};
