// Colours of the map: terrain codes to their three shades, the road and door
// colours, and the wobble step of the roads.
#pragma once

#include "gfx/orvo_color.h"

// dark and light are 90 % and 120 % (capped) of the base, except for the few
// terrains with their own shades. Codes 0, 27, negative and above 32 are grey.
void get_terrain_color(orvo_color &dark, orvo_color &base, orvo_color &light, int terrain);

inline constexpr orvo_color automap_road_dark{92, 51, 23};
inline constexpr orvo_color automap_road_light{131, 90, 34};
inline constexpr orvo_color automap_door_green{0, 128, 0};
inline constexpr orvo_color automap_door_red{192, 0, 0};

// Door colour of an edge or corner code (2 green, 3 red); null otherwise.
const orvo_color *automap_door_color(int code);

// One step of a road's sideways wobble; k is a random draw (only its low
// four bits count). From 3 the states stay within 0..6.
int o2_modify(int state, int k);
