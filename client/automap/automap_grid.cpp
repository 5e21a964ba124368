#include "automap/automap_grid.h"

namespace {

const map_cell empty_cell{};

// One block of rows of the payload: which rows it covers, which columns of
// each row, and how many characters each cell takes.
struct block_shape {
    int first_row; // 0 or 1, then every other row
    int rows;
    int first_col; // 0 or 1, then every other column
    int cells_per_row;
    int chars_per_cell; // 4 for the rooms, 1 otherwise
};

constexpr block_shape blocks[5] = {
    {0, 12, 1, 11, 1}, // horizontal edges
    {1, 11, 0, 12, 1}, // vertical edges
    {0, 12, 0, 12, 1}, // corners, first code
    {0, 12, 0, 12, 1}, // corners, second code
    {1, 11, 1, 11, 4}, // rooms: terrain, flags, seed, spare
};

void store(map_cell &cell, int block, int index_in_cell, unsigned char ch) {
    const int value = int(ch) - 64;
    switch (block) {
    case 0:
    case 1:
        cell.code = value;
        break;
    case 2:
        cell.code = ch & 63;
        break;
    case 3:
        cell.code |= (ch & 63) << 16;
        break;
    default:
        switch (index_in_cell) {
        case 0:
            cell.terrain = value;
            break;
        case 1:
            cell.flags = value;
            break;
        case 2:
            cell.seed = value;
            break;
        default:
            cell.spare = value;
            break;
        }
    }
}

} // namespace

void automap_grid::clear() {
    for (auto &column : cells)
        for (auto &c : column)
            c = map_cell{};
}

const map_cell &automap_grid::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= automap_grid_cells || y >= automap_grid_cells)
        return empty_cell;
    return cells[x][y];
}

bool automap_grid::has_room(int x, int y) const {
    return (x & 1) && (y & 1) && at(x, y).seed != 0;
}

parsed_map parse_map_payload(automap_grid &grid, const char *text) {
    grid.clear();
    parsed_map result;
    if (!text || !*text)
        return result;
    result.direction = static_cast<unsigned char>(*text);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text + 1);

    for (int b = 0; b < 5; b++) {
        const block_shape &shape = blocks[b];
        const int slots = shape.cells_per_row * shape.chars_per_cell;
        for (int r = 0; r < shape.rows; r++) {
            const int y = shape.first_row + 2 * r;
            int slot = 0;
            while (*p && *p != '\n') {
                if (slot < slots) {
                    const int x = shape.first_col + 2 * (slot / shape.chars_per_cell);
                    store(grid.cells[x][y], b, slot % shape.chars_per_cell, *p);
                    slot++;
                }
                p++;
            }
            if (!*p)
                return result; // the payload ended: no zoom character
            while (*p == '\n')
                p++;
        }
    }
    result.zoom_char = *p;
    return result;
}
