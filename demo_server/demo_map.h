// The demo world's ground: a village inside a town wall, a forest to the
// north, meadows to the south and a lake to the east, laid out on a grid so
// the server can send the client's automap ("map", "dirs", "areaname") the
// way the game does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "demo_world.h"

// Every room of the world; room 0 is the Town Square, where players start.
std::vector<demo_world::room> demo_map_rooms();

// The tags that follow a player into `room`: the map around it (sliding in
// from `moved`, 0..5 = north, east, south, west, up, down; -1 for none),
// the exits for the direction buttons and the name of the area.
std::vector<std::pair<std::string, std::string>> demo_map_tags(int room, int moved);

// The walk-failure direction of a diagonal word ("northeast", "se" ...):
// 4 northeast, 5 southeast, 6 southwest, 7 northwest; -1 for other words.
int demo_map_diagonal(const std::string &word);
