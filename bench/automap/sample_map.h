// A busy map for the benchmarks: every room present, paved streets, trails,
// water, forest, walls, doors and corner passages, so each pass has work.
#pragma once

#include "automap/automap_grid.h"

inline automap_grid busy_map() {
    automap_grid g;
    static const int terrains[] = {2, 4, 5, 10, 20, 8, 15, 28, 3, 11, 19};
    for (int x = 1; x < 23; x += 2)
        for (int y = 1; y < 23; y += 2) {
            map_cell &c = g.at_mut(x, y);
            const int i = (x / 2) * 11 + y / 2;
            c.terrain = terrains[(x * 7 + y * 3) % 11];
            c.flags = (x == 11 || y == 11) ? 2 : ((i % 3) ? 4 : 0);
            if (i % 17 == 0)
                c.flags |= 1;
            else if (i % 13 == 0)
                c.flags |= 8 | 16;
            c.seed = 1 + i;
        }
    for (int x = 0; x < 23; x++)
        for (int y = 0; y < 23; y++) {
            if ((x + y) % 2 == 1) // an edge
                g.at_mut(x, y).code =
                    (x * 5 + y * 11) % 9 == 0 ? 4 : ((x + y * 3) % 7 == 0 ? 2 : 0);
            else if (x % 2 == 0 && y % 2 == 0) // a corner
                g.at_mut(x, y).code =
                    ((x * y) % 5 == 0 ? 4 : 0) | (((x + y) % 6 == 0 ? 3 : 0) << 16);
        }
    return g;
}
