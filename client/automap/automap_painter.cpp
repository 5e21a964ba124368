/*
 * Paints a map grid into a bitmap in five passes and draws the compass arrows. Rooms sit at odd
 * grid indices on both axes, the edges between them at one odd and one even index, and corners at
 * even indices on both; cx and cy give the pixel centre of any grid index for cell size s. Later
 * passes paint over earlier ones, so walls cover the ends of roads and passages, and roads lie on
 * top of the room colours. Each speckle and wobble comes from a room_random seeded from room
 * seeds, so one grid always yields the same picture.
 */
#include "automap/automap_painter.h"

#include <cmath>

#include "automap/automap_palette.h"

room_random::room_random(int seed) : generator(static_cast<unsigned int>(seed)) {
    // The first draws are stirred away so small neighbouring seeds (rooms
    // are seeded 1, 2, 3 ...) do not start alike.
    for (int i = 0; i < 8; i++)
        generator.iterate();
}

namespace {

// Holds the target bitmap, the grid and the cell size for one picture; half is s / 2, so for s =
// 11 the centre of grid index 1 is cx(1) = 11 + 5 + 1 = 17.
struct map_painter {
    orvo_bitmap &bmp;
    const automap_grid &grid;
    int s;
    int half;

    map_painter(orvo_bitmap &b, const automap_grid &g, int size)
        : bmp(b), grid(g), s(size), half(size / 2) {}

    int cx(int x) const { return s * x + half + 1; }
    int cy(int y) const { return s * y + half + 1; }

    // Missing rooms count as black, so blends and gradients fade into the black background at the
    // map's open sides.
    orvo_color base_of(int x, int y) const {
        if (!grid.has_room(x, y))
            return orvo_BLACK;
        orvo_color dark, base, light;
        get_terrain_color(dark, base, light, grid.at(x, y).terrain);
        return base;
    }

    void line(int x1, int y1, int x2, int y2, const orvo_color &c) {
        bmp.DrawLine(x1, y1, x2, y2, c);
    }
    void white(int x1, int y1, int x2, int y2) { bmp.DrawLine(x1, y1, x2, y2, orvo_WHITE); }
    void dot(int x, int y, const orvo_color &c) { bmp.DrawPixel(x, y, c); }

    void rooms();
    void room_texture(int x, int y);
    void corner_blend(int x, int y);
    void intersections();
    void intersection(int x, int y);
    bool nwse_diagonal(int x, int y);
    bool nesw_diagonal(int x, int y);
    void roads();
    void straight_road(int c, int m, bool paved, int seed, bool vertical);
    void diagonal_road_at(int x, int y, bool nesw);
    void diagonal_road(int c, int m, bool paved, int seed, bool nesw);
    void marks();
    void walls();
};

// ---- Pass 1: rooms, the blends between them, and their speckles.

void map_painter::rooms() {
    // Each room is filled as a 2s-pixel square from cx - s + 1 to cx + s, so it reaches half a
    // cell into the edges around it; for s = 11 and x = 1 that is pixels 7..28.
    for (int x = 1; x < automap_grid_cells; x += 2)
        for (int y = 1; y < automap_grid_cells; y += 2)
            if (grid.has_room(x, y))
                bmp.DrawFilledRectangle(cx(x) - s + 1, cy(y) - s + 1, cx(x) + s, cy(y) + s,
                                        base_of(x, y));
    // Across each horizontal edge between interior rows, a three-pixel band at s * yg + half fades
    // from the room above to the one below, two pixels narrower than the room at each side; it is
    // drawn when either room exists, the missing one counting as black.
    for (int yg = 2; yg <= 20; yg += 2)
        for (int x = 1; x < automap_grid_cells; x += 2)
            if (grid.has_room(x, yg - 1) || grid.has_room(x, yg + 1))
                bmp.DrawYGradientRectangle(cx(x) - s + 2, s * yg + half, cx(x) + s - 2,
                                           s * yg + half + 2, base_of(x, yg - 1),
                                           base_of(x, yg + 1));
    // The same blend across vertical edges, fading from the left room to the right one.
    for (int y = 1; y < automap_grid_cells; y += 2)
        for (int xg = 2; xg <= 20; xg += 2)
            if (grid.has_room(xg - 1, y) || grid.has_room(xg + 1, y))
                bmp.DrawXGradientRectangle(s * xg + half, cy(y) - s + 2, s * xg + half + 2,
                                           cy(y) + s - 2, base_of(xg - 1, y), base_of(xg + 1, y));
    // Corners are blended after both edge bands, so their 3x3 patch sits on top where the bands
    // cross.
    for (int x = 2; x <= 20; x += 2)
        for (int y = 2; y <= 20; y += 2)
            corner_blend(x, y);
    // Speckles come last, so no blend covers them.
    for (int x = 1; x < automap_grid_cells; x += 2)
        for (int y = 1; y < automap_grid_cells; y += 2)
            if (grid.has_room(x, y))
                room_texture(x, y);
}

// A 3x3 patch starting at (s * x + half, s * y + half), blended bilinearly from the four diagonal
// rooms; when none of the four exists the corner is left untouched.
void map_painter::corner_blend(int x, int y) {
    if (!grid.has_room(x - 1, y - 1) && !grid.has_room(x + 1, y - 1) &&
        !grid.has_room(x - 1, y + 1) && !grid.has_room(x + 1, y + 1))
        return;
    const orvo_color nw = base_of(x - 1, y - 1), ne = base_of(x + 1, y - 1);
    const orvo_color sw = base_of(x - 1, y + 1), se = base_of(x + 1, y + 1);
    // Quarter steps from a towards b, with the difference divided before multiplying: from 0 to
    // 255 the steps 1, 2, 3 give 63, 126, 189.
    auto mix = [](int a, int b, int step) { return a + step * ((b - a) / 4); };
    // Row r takes the (r + 1)th quarter down the left and right sides, and each column then blends
    // between those two colours.
    for (int r = 0; r < 3; r++) {
        const orvo_color left{mix(nw.red, sw.red, r + 1), mix(nw.green, sw.green, r + 1),
                              mix(nw.blue, sw.blue, r + 1)};
        const orvo_color right{mix(ne.red, se.red, r + 1), mix(ne.green, se.green, r + 1),
                               mix(ne.blue, se.blue, r + 1)};
        for (int c = 0; c < 3; c++)
            dot(s * x + half + c, s * y + half + r,
                {mix(left.red, right.red, c + 1), mix(left.green, right.green, c + 1),
                 mix(left.blue, right.blue, c + 1)});
    }
}

// Two passes of n dots, light then dark, drawn from one generator seeded by the room, so a room
// keeps the same speckles each time the picture is drawn.
void map_painter::room_texture(int x, int y) {
    orvo_color dark, base, light;
    get_terrain_color(dark, base, light, grid.at(x, y).terrain);
    room_random rng(grid.at(x, y).seed);
    const int span = 2 * s - 3;
    // About one dot per 32 pixels of the inner square: s = 11 gives span 19 and n = 361 / 32 = 11
    // dots per pass.
    const int n = span * span / 32;
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < n; i++) {
            // Scales a 15-bit draw to 0..span-1, keeping every dot within cx - s + 2 .. cx + s -
            // 2.
            const int px = cx(x) - s + 2 + (((rng.next() & 0x7FFF) * span) >> 15);
            const int py = cy(y) - s + 2 + (((rng.next() & 0x7FFF) * span) >> 15);
            dot(px, py, pass == 0 ? light : dark);
        }
    }
}

// ---- Pass 2: the diagonal passages and wall stubs at the corners.

void map_painter::intersections() {
    // Visits every corner, including those on the border rows and columns.
    for (int x = 0; x < automap_grid_cells; x += 2)
        for (int y = 0; y < automap_grid_cells; y += 2)
            intersection(x, y);
}

// The passage from the room up left to the room down right; the first
// corner code closes it (4) or puts a door across it (2, 3).
bool map_painter::nwse_diagonal(int x, int y) {
    // Returns false when the corner is walled or neither of the two rooms it would join exists;
    // intersection then draws wall stubs if the other diagonal also failed.
    const int a = grid.first_corner_code(x, y);
    const bool nw = grid.has_room(x - 1, y - 1), se = grid.has_room(x + 1, y + 1);
    if (a == edge_wall || (!nw && !se))
        return false;
    const orvo_color from = base_of(x - 1, y - 1), to = base_of(x + 1, y + 1);
    const int c = cx(x), m = cy(y), sx = s * x, sy = s * y;
    const int above = grid.at(x, y - 1).code, below = grid.at(x, y + 1).code;
    const int left = grid.at(x - 1, y).code, right = grid.at(x + 1, y).code;
    // Each half, the upper one facing the NE room and the lower one facing the SW room, is drawn
    // when that room is missing or when both edges bounding that side carry a nonzero code.
    const bool upper = !grid.has_room(x + 1, y - 1) || (above && right);
    const bool lower = !grid.has_room(x - 1, y + 1) || (below && left);
    // Four white strokes form the passage's border on that side, then half gradient lines fill it
    // from the NW room's colour to the SE room's.
    if (upper) {
        white(c, sy + 1, c + half, m);
        white(c + 1, sy + 1, c + half, m - 1);
        white(c + 2, sy + 1, c + half, m - 2);
        white(c + 2, sy, c + half + 1, m - 2);
        for (int i = 0; i < half; i++)
            bmp.DrawGradientLine(c - 1, sy + 1 + i, c + half - i, m + 1, from, to);
    }
    if (lower) {
        white(sx + 1, m, c, m + half);
        white(sx + 1, m + 1, c - 1, m + half);
        white(sx + 1, m + 2, c - 2, m + half);
        white(sx, m + 2, c - 2, m + half + 1);
        for (int i = 0; i < half; i++)
            bmp.DrawGradientLine(sx + 1 + i, m - 1, c + 1, m + half - i, from, to);
    }
    // A door only when both halves are drawn: a two-pixel-thick stroke running NE to SW across the
    // passage, sized by q = s / 4 (2 for s = 11).
    if (upper && lower) {
        if (const orvo_color *door = automap_door_color(a)) {
            const int q = s / 4;
            line(c + q - 1, m - q + 1, c - q + 1, m + q - 1, *door);
            line(c + q, m - q + 1, c - q + 1, m + q, *door);
        }
    }
    // True tells intersection that a passage took the corner, so no wall stubs are drawn there.
    return true;
}

// The passage from the room down left to the room up right, closed or
// doored by the second corner code.
bool map_painter::nesw_diagonal(int x, int y) {
    // Mirror of nwse_diagonal: the upper half faces the NW room, the lower half the SE room, and
    // the gradient runs from the SW room's colour to the NE room's.
    const int b = grid.second_corner_code(x, y);
    const bool ne = grid.has_room(x + 1, y - 1), sw = grid.has_room(x - 1, y + 1);
    if (b == edge_wall || (!ne && !sw))
        return false;
    const orvo_color from = base_of(x - 1, y + 1), to = base_of(x + 1, y - 1);
    const int c = cx(x), m = cy(y), sx = s * x, sy = s * y;
    const int above = grid.at(x, y - 1).code, below = grid.at(x, y + 1).code;
    const int left = grid.at(x - 1, y).code, right = grid.at(x + 1, y).code;
    const bool upper = !grid.has_room(x - 1, y - 1) || (left && above);
    const bool lower = !grid.has_room(x + 1, y + 1) || (below && right);
    if (upper) {
        white(sx + 1, m, c, sy + 1);
        white(sx + 1, m - 1, c - 1, sy + 1);
        white(sx + 1, m - 2, c - 2, sy + 1);
        white(sx, m - 2, c - 2, sy);
        for (int i = 0; i < half; i++)
            bmp.DrawGradientLine(sx + 1 + i, m + 1, c + 1, sy + 1 + i, from, to);
    }
    if (lower) {
        white(c, m + half, c + half, m);
        white(c + 1, m + half, c + half, m + 1);
        white(c + 2, m + half, c + half, m + 2);
        white(c + 2, m + half + 1, c + half + 1, m + 2);
        for (int i = 0; i < half; i++)
            bmp.DrawGradientLine(c - 1, m + half - i, c + half - i, m - 1, from, to);
    }
    // The door stroke here runs NW to SE, across this passage.
    if (upper && lower) {
        if (const orvo_color *door = automap_door_color(b)) {
            const int q = s / 4;
            line(c - q + 1, m - q + 1, c + q - 1, m + q - 1, *door);
            line(c - q + 1, m - q, c + q, m + q - 1, *door);
        }
    }
    return true;
}

// Both diagonals are tried first; wall stubs appear only where neither passage was drawn.
void map_painter::intersection(int x, int y) {
    const bool nwse = nwse_diagonal(x, y);
    const bool nesw = nesw_diagonal(x, y);
    if (nwse || nesw)
        return;
    // Wall stubs: three pixels wide, from the corner's centre to its border.
    const int c = cx(x), m = cy(y), sx = s * x, sy = s * y;
    // Each stub needs a nonzero code on the adjacent edge, and its middle stroke reaches one pixel
    // past the outer two at both ends.
    if (y > 0 && grid.at(x, y - 1).code) {
        white(c - 1, sy + 1, c - 1, m);
        white(c, sy, c, m + 1);
        white(c + 1, sy + 1, c + 1, m);
    }
    if (y < automap_grid_cells - 1 && grid.at(x, y + 1).code) {
        white(c - 1, m, c - 1, m + half);
        white(c, m - 1, c, m + half + 1);
        white(c + 1, m, c + 1, m + half);
    }
    if (x > 0 && grid.at(x - 1, y).code) {
        white(sx + 1, m - 1, c, m - 1);
        white(sx, m, c + 1, m);
        white(sx + 1, m + 1, c, m + 1);
    }
    if (x < automap_grid_cells - 1 && grid.at(x + 1, y).code) {
        white(c, m - 1, c + half, m - 1);
        white(c - 1, m, c + half + 1, m);
        white(c, m + 1, c + half, m + 1);
    }
}

// ---- Pass 3: roads and trails between rooms that both have a road side.

struct road_kind {
    bool exists;
    bool paved;
};

// Symmetric in its two rooms: a road needs both rooms present with a paved or trail flag, and it
// is paved only when both are paved, so a paved room beside a trail room gives a trail.
road_kind road_between(const automap_grid &g, int x1, int y1, int x2, int y2) {
    if (!g.has_room(x1, y1) || !g.has_room(x2, y2))
        return {false, false};
    const int f1 = g.at(x1, y1).flags, f2 = g.at(x2, y2).flags;
    if (!(f1 & (room_flag_paved | room_flag_trail)) || !(f2 & (room_flag_paved | room_flag_trail)))
        return {false, false};
    return {true, (f1 & room_flag_paved) && (f2 & room_flag_paved)};
}

// The sideways wobble of a road, stepped once per pixel along it.
struct wobble {
    // Offset is 0 in states 0 and 1, 1 in states 2 to 4 and 2 in states 5 and 6; starting at state
    // 3 gives offset 1, which shifts the road by 1 - 1 = 0, so it begins centred.
    int state = 3;
    int offset = 1;
    void step(room_random &rng) {
        state = o2_modify(state, rng.next());
        offset = state < 2 ? 0 : (state <= 4 ? 1 : 2);
    }
};

void map_painter::roads() {
    for (int x = 2; x <= 20; x += 2)
        for (int y = 1; y < automap_grid_cells; y += 2) {
            const road_kind k = road_between(grid, x - 1, y, x + 1, y);
            // A wall edge between two road rooms gets no road.
            if (k.exists && grid.at(x, y).code != edge_wall)
                straight_road(cx(x), cy(y), k.paved,
                              grid.at(x - 1, y).seed ^ grid.at(x + 1, y).seed, false);
        }
    for (int x = 1; x < automap_grid_cells; x += 2)
        for (int y = 2; y <= 20; y += 2) {
            const road_kind k = road_between(grid, x, y - 1, x, y + 1);
            if (k.exists && grid.at(x, y).code != edge_wall)
                straight_road(cx(x), cy(y), k.paved,
                              2 * grid.at(x, y - 1).seed ^ grid.at(x, y + 1).seed, true);
        }
    // All NE-SW roads first, then all NW-SE roads over them. Both take their
    // seed from the NE and SW rooms (a missing room counts 0). The first
    // corner code closes the NE-SW road and the second the NW-SE one: the
    // other way round from the passages of the intersection pass, and the
    // server's maps are drawn for this pairing.
    for (int pass = 0; pass < 2; pass++)
        for (int x = 2; x <= 20; x += 2)
            for (int y = 2; y <= 20; y += 2)
                diagonal_road_at(x, y, pass == 0);
}

void map_painter::diagonal_road_at(int x, int y, bool nesw) {
    const road_kind k = nesw ? road_between(grid, x + 1, y - 1, x - 1, y + 1)
                             : road_between(grid, x - 1, y - 1, x + 1, y + 1);
    const int code = nesw ? grid.first_corner_code(x, y) : grid.second_corner_code(x, y);
    if (!k.exists || code == edge_wall)
        return;
    const int seed = 2 * grid.at(x + 1, y - 1).seed ^ grid.at(x - 1, y + 1).seed;
    diagonal_road(cx(x), cy(y), k.paved, seed, nesw);
}

// A road across an edge: along x (vertical false) or along y. (c, m) is the
// edge's centre; pt() swaps the axes for a vertical road.
void map_painter::straight_road(int c, int m, bool paved, int seed, bool vertical) {
    // A fresh generator per road, so one edge's road looks the same on every redraw.
    room_random rng(seed);
    wobble w;
    const int along0 = vertical ? m : c; // centre along the road
    const int across0 = vertical ? c : m;
    auto pt = [&](int along, int across, const orvo_color &col) {
        if (vertical)
            dot(across, along, col);
        else
            dot(along, across, col);
    };
    // Paved: a three-pixel band, light on both sides of a dark middle, shifted by 1 - offset
    // (offset 0 moves it +1, offset 2 moves it -1), for 2s pixels from along0 - s.
    if (paved) {
        // Only horizontal roads get this extra dark pixel before their start.
        if (!vertical)
            pt(along0 - s - 1, across0, automap_road_dark);
        for (int a = along0 - s; a < along0 + s; a++) {
            const int b = across0 + 1 - w.offset;
            pt(a, b - 1, automap_road_light);
            pt(a, b + 1, automap_road_light);
            pt(a, b, automap_road_dark);
            w.step(rng);
        }
        // The end cap at along0 + s sits on the centre line whatever the wobble, with one more
        // dark pixel past it.
        const int a = along0 + s;
        pt(a, across0 - 1, automap_road_light);
        pt(a, across0 + 1, automap_road_light);
        pt(a, across0, automap_road_dark);
        pt(a + 1, across0, automap_road_dark);
        return;
    }
    // Trail: one dark pixel per step, wobbling only away from the two ends, so each end stays on
    // the centre line.
    for (int a = along0 - s; a < along0 + s; a++) {
        const bool inner = along0 - s + 1 < a && a < along0 + s - 2;
        const int b = inner ? across0 + 1 - w.offset : across0;
        // A draw whose bits 4..7 are all zero leaves a gap; that holds for a sixteenth of the
        // values 0..32767.
        if (rng.next() & 0xF0)
            pt(a, b, automap_road_dark);
        // The wobble draws from the same generator as the gap test, so each step takes two draws.
        w.step(rng);
    }
}

// A road through a corner: from SW up to NE (nesw) or from SE up to NW.
void map_painter::diagonal_road(int c, int m, bool paved, int seed, bool nesw) {
    room_random rng(seed);
    // The road climbs one pixel per step from the lower corner, moving right for SW to NE and left
    // for SE to NW.
    const int dir = nesw ? 1 : -1; // x step per step up
    if (paved) {
        // Paved roads get two light lines, one pixel to either side of the diagonal, under the
        // dark track.
        line(c - dir * (s + 1), m + s, c + dir * s, m - s - 1, automap_road_light);
        line(c - dir * s, m + s + 1, c + dir * (s + 1), m - s, automap_road_light);
    }
    // 2s steps, each drawing the dark pixel (w - dir, u + 1) plus either (w - dir, u) or (w, u +
    // 1) chosen by the low bit of a draw, so the track is two pixels thick with a ragged edge.
    int w = c - dir * (s - 1), u = m + s - 1;
    for (int i = 0; i < 2 * s; i++) {
        if (rng.next() & 1)
            dot(w - dir, u, automap_road_dark);
        else
            dot(w, u + 1, automap_road_dark);
        dot(w - dir, u + 1, automap_road_dark);
        w += dir;
        u -= 1;
    }
    // Closes the track at its upper end.
    dot(w - dir, u + 1, automap_road_dark);
}

// ---- Pass 4: star and stair marks.

void map_painter::marks() {
    for (int x = 1; x < automap_grid_cells; x += 2)
        for (int y = 1; y < automap_grid_cells; y += 2) {
            if (!grid.has_room(x, y))
                continue;
            const int f = grid.at(x, y).flags, c = cx(x), m = cy(y);
            // A star replaces any stair marks: the continue skips them.
            if (f & room_flag_star) {
                const int r = s - 2;
                // Eight strokes at 135 degree steps from the top point (c, m - r) with r = s - 2:
                // 8 x 135 = 1080 degrees is three full turns, so the eighth vertex is the top
                // again and the outline is an eight-pointed star; coordinates are truncated toward
                // zero.
                int px = c, py = m - r;
                for (int i = 1; i <= 8; i++) {
                    const double theta = 135.0 * i * 3.1415926536 / 180.0;
                    const int nx = c - static_cast<int>(std::sin(theta) * r);
                    const int ny = m - static_cast<int>(std::cos(theta) * r);
                    line(px, py, nx, ny, orvo_BLACK);
                    px = nx;
                    py = ny;
                }
                continue;
            }
            // Up marks are two stacked chevrons with arms of t = s / 3 (3 for s = 11) at the top
            // of the room; down marks mirror them at the bottom, and a room may carry both.
            const int t = s / 3;
            if (f & room_flag_up)
                for (int k = 0; k < 2; k++) {
                    const int top = m - s + 2 + k;
                    line(c, top, c - t, top + t, orvo_BLACK);
                    line(c, top, c + t, top + t, orvo_BLACK);
                }
            if (f & room_flag_down)
                for (int k = 0; k < 2; k++) {
                    const int bottom = m + s - 2 - k;
                    line(c, bottom, c - t, bottom - t, orvo_BLACK);
                    line(c, bottom, c + t, bottom - t, orvo_BLACK);
                }
        }
}

// ---- Pass 5: walls and doors on the edges.

void map_painter::walls() {
    // Horizontal edges, odd x and even y: a door is one line at y0 + 1 across the cell, a wall is
    // three lines with the middle one a pixel longer at each end, and any other code draws
    // nothing.
    for (int x = 1; x < automap_grid_cells; x += 2)
        for (int y = 0; y < automap_grid_cells; y += 2) {
            const int code = grid.at(x, y).code, sx = s * x, y0 = s * y + half;
            if (const orvo_color *door = automap_door_color(code)) {
                line(sx + 1, y0 + 1, sx + s, y0 + 1, *door);
            } else if (code == edge_wall) {
                white(sx + 1, y0, sx + s, y0);
                white(sx, y0 + 1, sx + s + 1, y0 + 1);
                white(sx + 1, y0 + 2, sx + s, y0 + 2);
            }
        }
    // Vertical edges, the same with the axes swapped.
    for (int x = 0; x < automap_grid_cells; x += 2)
        for (int y = 1; y < automap_grid_cells; y += 2) {
            const int code = grid.at(x, y).code, sy = s * y, x0 = s * x + half;
            if (const orvo_color *door = automap_door_color(code)) {
                line(x0 + 1, sy + 1, x0 + 1, sy + s, *door);
            } else if (code == edge_wall) {
                white(x0, sy + 1, x0, sy + s);
                white(x0 + 1, sy, x0 + 1, sy + s + 1);
                white(x0 + 2, sy + 1, x0 + 2, sy + s);
            }
        }
}

} // namespace

void draw_map_picture(orvo_bitmap &bmp, const automap_grid &grid, int s) {
    // The order of the passes is the stacking order: each one paints over those before it.
    bmp.Clear(orvo_BLACK);
    map_painter p(bmp, grid, s);
    p.rooms();
    p.intersections();
    p.roads();
    p.marks();
    p.walls();
}

// ---- Compass arrows.

void draw_arrow(orvo_bitmap &b, int x, int y, int angle, int size, const orvo_color &outline,
                const orvo_color &fill) {
    // p is the arrow's axis and bq that axis turned 90 degrees, each of length q = size / 4 in
    // whole pixels. At angle 0, p = (q, 0) and bq = (0, q), so comb(0, -4) is the tip 4q above (x,
    // y), comb(4, 0) and comb(-4, 0) the barbs and comb(2, 3) and comb(-2, 3) the foot of the
    // shaft; size 16 puts the tip 16 pixels out.
    const double a = angle * 3.1415926536 / 180.0;
    const double c = std::cos(a), n = std::sin(a);
    const int q = size / 4;
    // Rounds half up, so -0.5 becomes 0.
    auto nearest = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    const orvo_point p{nearest(q * c), nearest(q * n)};
    const orvo_point bq{nearest(-q * n), nearest(q * c)};
    auto comb = [&](int kp, int kq) {
        return orvo_point{kp * p.x + kq * bq.x, kp * p.y + kq * bq.y};
    };
    const orvo_point pts[8] = {comb(0, -4), comb(4, 0),  comb(2, 0),  comb(2, 3),
                               comb(-2, 3), comb(-2, 0), comb(-4, 0), comb(0, -4)};
    static const int shifts[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1},
                                     {1, 0}, {-1, 0}, {0, 1},  {0, -1}};
    // The shadow: each of the seven outline edges is drawn in black at eight one-pixel offsets,
    // then the polygon is drawn over it.
    for (int i = 0; i < 7; i++)
        for (const auto &d : shifts)
            b.DrawLine(x + pts[i].x + d[0], y + pts[i].y + d[1], x + pts[i + 1].x + d[0],
                       y + pts[i + 1].y + d[1], orvo_BLACK);
    b.DrawPolygon(7, pts, x, y, outline, fill);
}

void draw_exit_arrow(orvo_bitmap &b, const orvo_glyph_table *font, int x, int y,
                     int half_text_width, int half_text_height, int angle, int size, int hovered,
                     int present, const char *label) {
    struct look {
        orvo_color outline, fill, label;
    };
    static const look looks[4] = {
        {{96, 96, 96}, {32, 32, 32}, {96, 96, 96}},        // not hovered, absent
        {{255, 255, 255}, {32, 64, 32}, {255, 255, 255}},  // not hovered, present
        {{128, 128, 128}, {64, 32, 32}, {255, 255, 255}},  // hovered, absent
        {{255, 255, 255}, {64, 160, 64}, {255, 255, 255}}, // hovered, present
    };
    // Rows of looks are ordered so that 2 * hovered + present picks the right one.
    const look &l = looks[(hovered ? 2 : 0) + (present ? 1 : 0)];
    draw_arrow(b, x, y, angle, size, l.outline, l.fill);
    // The label is centred on the arrow using the half sizes the caller measured.
    if (font)
        b.RenderTextTransparent(font, label, x - half_text_width, y - half_text_height, l.label);
}
