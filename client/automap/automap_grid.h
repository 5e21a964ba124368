// The map grid the server's "map" tag fills: 23 x 23 cells around the
// player, whose role (room, edge, corner) follows from the parity of the
// coordinates, and the parser of the payload. Plain data, no drawing.
#pragma once

constexpr int automap_grid_cells = 23;
constexpr int automap_centre = 11;

// Which fields mean something depends on the role of the cell:
// rooms use terrain, flags, seed (0 = no room) and spare; edges and corners
// only code (a corner keeps its first code in bits 0-5 and the second in
// bits 16-21).
struct map_cell {
    int terrain = 0;
    int flags = 0;
    int seed = 0;
    int spare = 0;
    int code = 0;
};

// Room flag bits.
constexpr int room_flag_star = 1;
constexpr int room_flag_paved = 2;
constexpr int room_flag_trail = 4;
constexpr int room_flag_up = 8;
constexpr int room_flag_down = 16;

// Edge codes; corners use 2..4 for each of their two diagonals.
constexpr int edge_opening = 1;
constexpr int edge_green_door = 2;
constexpr int edge_red_door = 3;
constexpr int edge_wall = 4;

struct automap_grid {
    map_cell cells[automap_grid_cells][automap_grid_cells]; // [x][y]

    void clear();
    // Out-of-grid coordinates read as an empty cell.
    const map_cell &at(int x, int y) const;
    map_cell &at_mut(int x, int y) { return cells[x][y]; }
    // A room exists at (x, y): inside the grid, both odd, seed non-zero.
    bool has_room(int x, int y) const;
    int first_corner_code(int x, int y) const { return at(x, y).code & 63; }
    int second_corner_code(int x, int y) const { return (at(x, y).code >> 16) & 63; }
};

// What the payload said besides the cells.
struct parsed_map {
    int direction = 0; // the first character (0 for an empty payload)
    int zoom_char = 0; // the character after the rooms, 0 when the payload ended first
};

// Fills grid (after clearing it) from a NUL-terminated payload. Reads at most
// up to the terminating NUL and never writes outside the grid: missing rows
// and short rows leave cells 0, long rows are cut at their slots.
parsed_map parse_map_payload(automap_grid &grid, const char *text);
