/*
 * Holds the automap's state and draws its pictures. Map payloads are parsed into the grid, or
 * queued while map_in_transition() reports a transition. periodic_update slides and zooms the view
 * step by step, then takes the next queued map. The map picture is cached and redrawn only after
 * redraw() marks it stale. paint builds the window from that picture, the centre marker and, while
 * the pointer is inside, the compass.
 */
#include "automap/automap_model.h"

#include <algorithm>
#include <cstring>

#include "automap/automap_painter.h"
#include "automap/automap_palette.h"
#include "host/connection_state.h"
#include "util/nrandom.h"
#include "util/util.h"

// A missing state function counts as always playing (see playing()). jitter draws from xrand, so
// the animation step varies a little.
automap_model::automap_model(int cell_size, std::function<int()> state)
    : jitter([](int n) { return xrand(n); }), connection_state(std::move(state)),
      s(clamp_cell_size(cell_size)) {
    recalc_sizes();
}

int automap_model::clamp_cell_size(int n) {
    // The value is clamped, then forced odd by setting bit 0, so 10 becomes 11 when it is in
    // range. The size steps of 2 keep it odd.
    return std::clamp(n, min_cell_size, max_cell_size) | 1;
}

bool automap_model::playing() const {
    return !connection_state || connection_state() == conn_playing;
}

void automap_model::recalc_sizes() {
    // With s = 11 the view is 201 pixels and the grid 253. The picture is dropped and shows black
    // until the next redraw, so no picture of the old size is shown.
    view = 18 * s + 3;
    map_side = 23 * s;
    map_bitmap = orvo_bitmap(0, 0); // the old size's pixels go now
    picture_stale = true;
    picture_playing = false; // black until redrawn, as before the first map
}

void automap_model::incr_size() {
    set_size(s + 2);
}
void automap_model::decr_size() {
    set_size(s - 2);
}

void automap_model::set_size(int n) {
    s = clamp_cell_size(n);
    recalc_sizes();
    redraw();
}

void automap_model::redraw() {
    // The connection state counts as it is now, not when the picture is
    // finally drawn.
    picture_playing = playing();
    picture_stale = true;
    animating = 1;
}

const orvo_bitmap &automap_model::map_picture() const {
    if (!picture_stale)
        return map_bitmap;
    if (map_bitmap.GetWidth() != map_side + 1 || map_bitmap.GetHeight() != map_side + 1)
        map_bitmap = orvo_bitmap(map_side + 1, map_side + 1);
    if (picture_playing)
        draw_map_picture(map_bitmap, cells, s);
    else
        map_bitmap.Clear(orvo_BLACK);
    picture_stale = false;
    return map_bitmap;
}

// ---- Maps, the queue and the transitions.

void automap_model::display_socket_data(const char *text, int length) {
    if (!text)
        return;
    if (map_in_transition())
        queue_socket_data(text, length);
    else
        parse_socket_data(text, length);
}

void automap_model::parse_socket_data(const char *text, int) {
    clear_map_data();
    const parsed_map m = parse_map_payload(cells, text);
    // 'A' gives zoom mode 1, counting up from 1, and 'B' gives zoom mode 2, counting down from 9.
    // Any other character sets a mode with no zoom steps.
    zoom_mode = m.zoom_char ? m.zoom_char - 64 : 0;
    zoom_step = m.zoom_char == 'A' ? 1 : (m.zoom_char == 'B' ? 9 : 0);
    redraw();
    // The new map starts one room back against the direction of travel, so
    // the room just left is still under the marker, and slides home.
    static const int slides[8][2] = {{0, 1},  {-1, 0},  {0, -1}, {1, 0},
                                     {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    // Directions 'A' to 'H' index slides. Each offset is 2*s, one room, because rooms sit two
    // cells apart; any other character leaves no slide.
    const int d = m.direction - 'A';
    if (d >= 0 && d < 8) {
        slide_x = 2 * slides[d][0] * s;
        slide_y = 2 * slides[d][1] * s;
    }
}

void automap_model::queue_socket_data(const char *text, int length) {
    if (!text)
        return;
    // The payload up to its NUL, cut to what a queued map holds.
    const size_t limit = std::clamp(length, 0, queued_map_bytes - 1);
    queue.emplace_back(text, strnlen(text, limit));
    while (static_cast<int>(queue.size()) > max_queued_maps)
        queue.pop_front();
}

int automap_model::dequeue_socket_data() {
    if (queue.empty())
        return 0;
    const std::string next = std::move(queue.front());
    queue.pop_front();
    parse_socket_data(next.c_str(), static_cast<int>(next.size()));
    return 1;
}

void automap_model::clear_queued_data() {
    queue.clear();
}

void automap_model::clear_map_data() {
    slide_x = slide_y = zoom_step = 0;
    cells.clear();
}

void automap_model::full_clear() {
    clear_map_data();
    clear_queued_data();
    redraw();
    catch_up = 0;
}

bool automap_model::walk_fail(const char *text, int) {
    int d = 0;
    // Rejected, returning false, while a transition runs or unless text is an integer from 0 to 7.
    if (!text || map_in_transition() || !is_int(text, &d) || d < 0 || d > 7)
        return false;
    static const int bumps[8][2] = {{0, 1},  {-1, 0},  {0, -1}, {1, 0},
                                    {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    // The view bumps two thirds of a room away from the failed direction: d = 0 with s = 11 gives
    // slide_y = -22/3 = -7.
    slide_x = (-2 * bumps[d][0] * s) / 3;
    slide_y = (-2 * bumps[d][1] * s) / 3;
    animating = 1;
    return true;
}

void automap_model::set_exits(int mask) {
    // A negative mask clears every exit. The ten bits kept are the ten exit bits that
    // paint_compass tests, from 1 for north up to 512 for down.
    exit_mask = mask < 0 ? 0u : unsigned(mask) & 0x3FF;
}

bool automap_model::periodic_update() {
    if (!animating)
        return false;
    // With s = 11, a jitter of 1 and no catch-up, the step is 12 >> 2 = 3 pixels. catch_up adds
    // speed when maps pile up, and the step is never below 1.
    int step = ((s + jitter(4)) >> 2) + catch_up;
    if (step <= 0)
        step = 1;
    auto towards_zero = [step](int v) {
        return v > 0 ? std::max(0, v - step) : std::min(0, v + step);
    };
    slide_x = towards_zero(slide_x);
    slide_y = towards_zero(slide_y);
    if (zoom_step) {
        if (zoom_mode == 1) {
            if (++zoom_step > 9)
                zoom_step = 0;
        } else if (zoom_mode == 2) {
            zoom_step--;
        }
    }
    // Returning true keeps the window repainting. The next map is taken only once the transition
    // has ended.
    if (map_in_transition())
        return true;
    if (dequeue_socket_data()) {
        const int waiting = queued_maps();
        // Two or more maps still waiting speed up the next transitions, and one waiting map eases
        // catch_up back toward 1. An empty queue lowers catch_up and stops the animation.
        if (waiting >= 2)
            catch_up++;
        else if (waiting == 1 && catch_up > 1)
            catch_up--;
    } else {
        if (catch_up > 0)
            catch_up--;
        animating = 0;
    }
    return true;
}

// ---- The pointer.

int automap_model::calc_mouseover_sector(int x, int y) const {
    const int w = view;
    // The right-hand 16% strip holds down (9) at the bottom and up (10) at the top. With a
    // 201-pixel view, down needs both x and y to be 168 or more.
    if (x >= w * 84 / 100) {
        if (y >= w * 84 / 100)
            return 9;
        if (y <= w * 16 / 100)
            return 10;
    }
    const int dx = x - w / 2, dy = y - w / 2;
    if (dx >= -(s + 1) && dx <= s + 1 && dy >= -(s + 1) && dy <= s + 1)
        return 0;
    // Angles round to the nearest 45 degrees, and k + 1 indexes walks. A result of 9 wraps to 1,
    // so angles near a full turn count as east.
    const int k = (calc_angle(dx, dy) + 22) / 45;
    return k + 1 == 9 ? 1 : k + 1;
}

automap_model::mouse_result automap_model::mouse_event(mouse_kind kind, int x, int y) {
    mouse_result r;
    if (!playing())
        return r;
    static const char *const walks[11] = {nullptr,     "east", "southeast", "south",
                                          "southwest", "west", "northwest", "north",
                                          "northeast", "down", "up"};
    const int sector = calc_mouseover_sector(x, y);
    switch (kind) {
    case mouse_kind::enter:
    case mouse_kind::leave:
        mouse_inside = kind == mouse_kind::enter;
        hover_sector = sector;
        r.repaint = true;
        return r;
    case mouse_kind::left_down:
        // Sector 0, the square within s + 1 of the centre, has a null entry in walks, so a click
        // there gives no command.
        r.command = walks[sector];
        break;
    case mouse_kind::other:
        break;
    }
    if (sector != hover_sector) {
        hover_sector = sector;
        r.repaint = true;
    }
    return r;
}

// ---- The window picture.

void automap_model::paint(orvo_bitmap &out, const orvo_glyph_table *font) const {
    const int v = out.GetWidth();
    const int d = v / 2;
    if (!playing()) {
        out.Clear(orvo_BLACK);
        return;
    }
    // While zooming, the map is replaced by a white square outline three pixels thick, whose
    // half-size is s * zoom_step.
    if (zoom_step) {
        out.Clear(orvo_BLACK);
        for (int i = 0; i < 3; i++) {
            const int a = d + i - s * zoom_step, b = d + s * zoom_step - i;
            out.DrawLine(a, a, b, a, orvo_WHITE);
            out.DrawLine(a, a, a, b, orvo_WHITE);
            out.DrawLine(a, b, b + 1, b, orvo_WHITE);
            out.DrawLine(b, a, b, b + 1, orvo_WHITE);
        }
        return;
    }
    out.DrawBitmap(map_picture(), d - map_side / 2 - slide_x - 1, d - map_side / 2 - slide_y - 1);
    paint_centre_marker(out, d);
    if (mouse_inside)
        paint_compass(out, font);
}

void automap_model::paint_centre_marker(orvo_bitmap &out, int d) const {
    orvo_color marker = orvo_WHITE;
    if (cells.has_room(automap_centre, automap_centre)) {
        // A colour that stands out against the player's room.
        orvo_color dark, base, light;
        get_terrain_color(dark, base, light, cells.at(automap_centre, automap_centre).terrain);
        // Each channel is 255 where the room's base colour is below 176 and 0 otherwise: a base of
        // (200, 100, 50) gives (0, 255, 255).
        marker = {base.red < 176 ? 255 : 0, base.green < 176 ? 255 : 0, base.blue < 176 ? 255 : 0};
    }
    const int half = s / 2;
    for (int k = 0; k < 2; k++) {
        const int a = d - half + k, b = d + half - k;
        out.DrawLine(d, a, b, d, marker);
        out.DrawLine(b, d, d, b, marker);
        out.DrawLine(d, b, a, d, marker);
        out.DrawLine(a, d, d, a, marker);
    }
}

void automap_model::paint_compass(orvo_bitmap &out, const orvo_glyph_table *font) const {
    const int v = out.GetWidth();
    const int d = v / 2;
    struct arrow {
        const char *label;
        int x, y, angle, sector;
        unsigned exit;
    };
    int tw = 0, th = 0;
    out.GetTextSize(font, "W", &tw, &th);
    // Straight arrows sit at 41% of the width from the centre, and diagonals at 71% of that, which
    // puts them on about the same circle. Each arrow is told whether its sector is hovered and
    // whether its exit bit is set.
    const int r = v * 41 / 100, z = v * 20 / 250;
    const arrow singles[6] = {
        {"N", d, d - r, 0, 7, 1},
        {"S", d, d + r, 180, 3, 16},
        {"E", d + r, d, 90, 1, 4},
        {"W", d - r, d, 270, 5, 64},
        {"D", v * 92 / 100, v * 92 / 100, 180, 9, 512},
        {"U", v * 92 / 100, v * 8 / 100, 0, 10, 256},
    };
    for (const arrow &a : singles)
        draw_exit_arrow(out, font, a.x, a.y, tw / 2, th / 2, a.angle, z, hover_sector == a.sector,
                        (exit_mask & a.exit) != 0, a.label);
    out.GetTextSize(font, "NW", &tw, &th);
    const int r2 = r * 71 / 100;
    const arrow doubles[4] = {
        {"NW", d - r2, d - r2, -45, 6, 128},
        {"NE", d + r2, d - r2, 45, 8, 2},
        {"SW", d - r2, d + r2, -135, 4, 32},
        {"SE", d + r2, d + r2, 135, 2, 8},
    };
    for (const arrow &a : doubles)
        draw_exit_arrow(out, font, a.x, a.y, tw / 2, th / 2, a.angle, v / 10,
                        hover_sector == a.sector, (exit_mask & a.exit) != 0, a.label);
}
