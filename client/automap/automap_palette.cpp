/*
 * Turns terrain codes into the three shades the painter uses, picks door colours for edge codes
 * and steps the road wobble. Most terrains store only a base and derive dark and light from it;
 * the few with fixed_shades carry their own.
 */
#include "automap/automap_palette.h"

#include <algorithm>

#include "automap/automap_grid.h"

namespace {

struct terrain_shades {
    orvo_color base;
    bool fixed_shades;
    orvo_color dark;
    orvo_color light;
};

constexpr orvo_color grey{64, 64, 64};

// Index = terrain code 0..32; code 0 and 27 are the grey default.
constexpr terrain_shades terrains[33] = {
    {grey, false, {}, {}},
    {{96, 96, 96}, false, {}, {}},
    {{128, 90, 34}, false, {}, {}},
    {{0, 255, 0}, false, {}, {}},
    {{0, 192, 0}, false, {}, {}},
    {{0, 128, 0}, false, {}, {}},
    {{0, 64, 0}, false, {}, {}},
    {{64, 96, 128}, false, {}, {}},
    {{96, 160, 96}, false, {}, {}},
    {{240, 240, 32}, false, {}, {}},
    {{192, 192, 192}, false, {}, {}},
    {{128, 128, 128}, false, {}, {}},
    {{240, 240, 64}, false, {}, {}},
    {{128, 80, 128}, false, {}, {}},
    {{240, 240, 96}, false, {}, {}},
    {{64, 144, 64}, false, {}, {}},
    {{240, 240, 128}, false, {}, {}},
    {{32, 192, 64}, false, {}, {}},
    {{0, 0, 128}, false, {}, {}},
    {{0, 240, 240}, true, {0, 192, 240}, {128, 255, 255}},
    {{0, 32, 208}, false, {}, {}},
    {{0, 0, 96}, false, {}, {}},
    {{48, 48, 48}, false, {}, {}},
    {{0, 0, 0}, false, {}, {}},
    {{255, 255, 255}, true, {160, 240, 255}, {192, 255, 255}},
    {{255, 32, 0}, true, {224, 0, 0}, {255, 160, 0}},
    {{128, 96, 96}, false, {}, {}},
    {grey, false, {}, {}},
    {{144, 112, 64}, false, {}, {}},
    {{32, 160, 96}, false, {}, {}},
    {{240, 240, 160}, false, {}, {}},
    {{255, 255, 255}, false, {}, {}},
    {{0, 16, 160}, false, {}, {}},
};

// Scales one channel and caps it: 96 * 9 / 10 = 86, while 240 * 12 / 10 = 288 is capped to 255.
int shade(int v, int num, int den) {
    return std::min(255, v * num / den);
}

} // namespace

void get_terrain_color(orvo_color &dark, orvo_color &base, orvo_color &light, int terrain) {
    // Codes outside 0..32 fall back to entry 0.
    const terrain_shades &t = (terrain >= 0 && terrain <= 32) ? terrains[terrain] : terrains[0];
    base = t.base;
    if (t.fixed_shades) {
        dark = t.dark;
        light = t.light;
        return;
    }
    dark = {shade(base.red, 9, 10), shade(base.green, 9, 10), shade(base.blue, 9, 10)};
    light = {shade(base.red, 12, 10), shade(base.green, 12, 10), shade(base.blue, 12, 10)};
}

const orvo_color *automap_door_color(int code) {
    if (code == edge_green_door)
        return &automap_door_green;
    if (code == edge_red_door)
        return &automap_door_red;
    return nullptr;
}

// Low bits 0..3 step the state down and 12..15 step it up, a quarter of the values each; down
// never leaves 0 and up never leaves 6. Down from 5 and 2 jumps to 3 and 0, up from 1 and 4 jumps
// to 3 and 6: state 2 with k = 0x13 has k & 15 = 3 and becomes 0.
int o2_modify(int state, int k) {
    k &= 15;
    if (k <= 3 && state > 0) {
        if (state == 5)
            return 3;
        if (state == 2)
            return 0;
        return state - 1;
    }
    if (k >= 12 && state <= 5) {
        if (state == 1)
            return 3;
        if (state == 4)
            return 6;
        return state + 1;
    }
    return state;
}
