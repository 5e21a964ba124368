// Writes a grid back into the text of a "map" payload, so tests can state a
// map as cells and send it the way the server does.
#pragma once

#include <string>

#include "automap/automap_grid.h"

inline std::string map_payload(char direction, const automap_grid &g, char zoom = '@') {
    auto ch = [](int v) { return static_cast<char>(v + 64); };
    std::string s(1, direction);
    for (int y = 0; y < 23; y += 2, s += '\n')
        for (int x = 1; x < 23; x += 2)
            s += ch(g.at(x, y).code);
    for (int y = 1; y < 23; y += 2, s += '\n')
        for (int x = 0; x < 23; x += 2)
            s += ch(g.at(x, y).code);
    for (int y = 0; y < 23; y += 2, s += '\n')
        for (int x = 0; x < 23; x += 2)
            s += static_cast<char>(64 | g.first_corner_code(x, y));
    for (int y = 0; y < 23; y += 2, s += '\n')
        for (int x = 0; x < 23; x += 2)
            s += static_cast<char>(64 | g.second_corner_code(x, y));
    for (int y = 1; y < 23; y += 2, s += '\n')
        for (int x = 1; x < 23; x += 2) {
            const map_cell &c = g.at(x, y);
            s += ch(c.terrain);
            s += ch(c.flags);
            s += ch(c.seed);
            s += ch(c.spare);
        }
    if (zoom)
        s += zoom;
    return s;
}

inline void put_room(automap_grid &g, int x, int y, int terrain, int flags, int seed) {
    map_cell &c = g.at_mut(x, y);
    c.terrain = terrain;
    c.flags = flags;
    c.seed = seed;
}
