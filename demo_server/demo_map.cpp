#include "demo_map.h"

#include <algorithm>

namespace {

// One character per room. F dense forest, f forest, g meadow, : trail,
// = street, ~ lake shore, w deep water (no way in), h the weaver's house,
// T the temple, L the tavern; N, S and M are the gate, the square and the
// market. The town wall runs between rows 3 and 4, the gate at N.
const char *const kGround[] = {
    "FFFFFF:FFFFfwww", //
    "FFFfff:ffFFfwww", //
    "Fffggg:gggff~ww", //
    "gggggg:gggg~www", //
    "======N====~www", //
    "hh==TTSMM==~www", //
    "hh==TTLL===~www", //
    "gg===:=====~www", //
    "ggggg:gggg~wwww", //
    "fffgg:ggff~wwww", //
    "FFFff:fFFFwwwww", //
};
constexpr int kWidth = 15;
constexpr int kHeight = 11;
constexpr int kSquareX = 6, kSquareY = 5;

struct ground_kind {
    char tile;
    int terrain;
    int flags; // 1 star, 2 paved road, 4 trail, 8 up, 16 down
    const char *name;
    const char *description;
};

const ground_kind kKinds[] = {
    {'F', 6, 0, "Deep Pinewood", "Old pines shut out the sky; needles muffle every step."},
    {'f', 5, 0, "Birch Copse", "Pale birches lean together over a carpet of ferns."},
    {'g', 8, 0, "Meadow", "Long grass ripples in the wind off the lake."},
    {':', 15, 4, "Woodcutters' Trail", "A rutted trail winds between the trees."},
    {'=', 1, 2, "Cobbled Street", "Grey cobbles, worn smooth, run between tall houses."},
    {'~', 30, 0, "Lake Shore", "Pale sand meets the cold grey water of Lake Varn."},
    {'w', 20, 0, "Lake Varn", "Deep water."},
    {'h', 2, 0, "Weaver's House", "Looms and baskets of wool crowd the low room."},
    {'T', 13, 0, "Temple Aisle", "Pillars of sea-green stone hold up a painted ceiling."},
    {'L', 28, 0, "Taproom", "Tables sticky with ale; a fire smoulders in the hearth."},
    {'N', 11, 2 | 8, "North Gate", "A squat gatehouse frowns over the road to the northern moors."},
    {'S', 10, 2 | 1, "Town Square",
     "Cobbles worn smooth by centuries of boots surround a dry fountain."},
    {'M', 26, 2, "Market Row",
     "Stalls lean against each other; a fishwife shouts prices at no one."},
};

// Rooms with names of their own, by position.
struct named_room {
    int x, y;
    int flags; // replaces the kind's flags
    const char *name;
    const char *description;
};
const named_room kNamed[] = {
    {5, 5, 1, "Temple of the Tide", "Blue glass windows throw shifting light over the altar."},
    {6, 6, 16, "The Drowned Lantern", "A smoky tavern. Someone is singing badly in the corner."},
};

// Doors: the edge between (x, y) and its neighbour in direction d (0 north,
// 1 east, 2 south, 3 west); 2 an open door, 3 a locked one.
struct door {
    int x, y, d, code;
};
const door kDoors[] = {
    {5, 5, 1, 2}, // temple to the square
    {6, 5, 2, 2}, // square to the tavern
    {1, 5, 1, 2}, // weaver's house to the street
    {7, 6, 1, 3}, // the tavern's back door, locked
};

const int kDx[4] = {0, 1, 0, -1};
const int kDy[4] = {-1, 0, 1, 0};

// Rooms above and below the ground: index after the grid rooms.
enum { roof_room = kWidth * kHeight, cellar_room, room_count };

bool on_grid(int x, int y) {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}
char tile(int x, int y) {
    return on_grid(x, y) ? kGround[y][x] : 0;
}
bool building(char t) {
    return t == 'h' || t == 'T' || t == 'L';
}
bool walkable(char t) {
    return t && t != 'w';
}

const ground_kind &kind_of(char t) {
    for (const ground_kind &k : kKinds)
        if (k.tile == t)
            return k;
    return kKinds[2];
}

const named_room *named_at(int x, int y) {
    for (const named_room &n : kNamed)
        if (n.x == x && n.y == y)
            return &n;
    return nullptr;
}

// Room index of a grid place: the square is room 0, so players start there.
int index_of(int x, int y) {
    const int plain = y * kWidth + x, square = kSquareY * kWidth + kSquareX;
    return plain == square ? 0 : (plain == 0 ? square : plain);
}
void place_of(int index, int &x, int &y) {
    const int square = kSquareY * kWidth + kSquareX;
    const int plain = index == 0 ? square : (index == square ? 0 : index);
    x = plain % kWidth;
    y = plain / kWidth;
}

// Edge code between (x, y) and its neighbour in direction d: the town wall
// and building walls 4, doors 2 or 3, the gate an opening, open ground 0.
int edge_code(int x, int y, int d) {
    const int nx = x + kDx[d], ny = y + kDy[d];
    if (!on_grid(x, y) || !on_grid(nx, ny))
        return 0;
    for (const door &o : kDoors) {
        if ((o.x == x && o.y == y && o.d == d) || (o.x == nx && o.y == ny && o.d == (d + 2) % 4))
            return o.code;
    }
    const char a = tile(x, y), b = tile(nx, ny);
    if ((building(a) || building(b)) && a != b)
        return 4;
    if ((d == 0 || d == 2) && std::min(y, ny) == 3 && std::max(x, nx) <= 10)
        return (x == kSquareX) ? 1 : 4; // the gate, or the town wall
    return 0;
}

bool passable(int x, int y, int d) {
    const int code = edge_code(x, y, d);
    return walkable(tile(x + kDx[d], y + kDy[d])) && code != 4 && code != 3;
}

char value(int v) {
    return static_cast<char>(64 + v);
}

// Room cell of the 23 x 23 window around (px, py): grid (gx, gy), both odd.
void room_chars(std::string &s, int wx, int wy) {
    if (!on_grid(wx, wy)) {
        s += "@@@@";
        return;
    }
    const char t = tile(wx, wy);
    const ground_kind &k = kind_of(t);
    const named_room *n = named_at(wx, wy);
    s += value(k.terrain);
    s += value(n ? n->flags : k.flags);
    s += value(1 + wy * kWidth + wx);
    s += '@';
}

std::string grid_map(int px, int py, char direction) {
    auto world = [](int g, int p) { return p + (g - 11) / 2; }; // g odd
    std::string s(1, direction);
    // Horizontal edges: below room (x, y) where Y = 2y + 2 in the window.
    for (int gy = 0; gy < 23; gy += 2, s += '\n')
        for (int gx = 1; gx < 23; gx += 2)
            s += value(edge_code(world(gx, px), world(gy - 1, py), 2));
    for (int gy = 1; gy < 23; gy += 2, s += '\n')
        for (int gx = 0; gx < 23; gx += 2)
            s += value(edge_code(world(gx - 1, px), world(gy, py), 1));
    // Corners: both diagonals closed (nobody walks diagonally here).
    for (int block = 0; block < 2; block++)
        for (int gy = 0; gy < 23; gy += 2, s += '\n')
            s += std::string(12, 'D');
    for (int gy = 1; gy < 23; gy += 2, s += '\n')
        for (int gx = 1; gx < 23; gx += 2)
            room_chars(s, world(gx, px), world(gy, py));
    s += '@';
    return s;
}

// A room of its own (roof, cellar): walled in, seen zooming.
std::string lone_map(int terrain, int flags, int seed, char zoom) {
    std::string s("@");
    for (int gy = 0; gy < 23; gy += 2, s += '\n')
        for (int gx = 1; gx < 23; gx += 2)
            s += (gx == 11 && (gy == 10 || gy == 12)) ? 'D' : '@';
    for (int gy = 1; gy < 23; gy += 2, s += '\n')
        for (int gx = 0; gx < 23; gx += 2)
            s += (gy == 11 && (gx == 10 || gx == 12)) ? 'D' : '@';
    for (int block = 0; block < 2; block++)
        for (int gy = 0; gy < 23; gy += 2, s += '\n')
            s += std::string(12, 'D');
    for (int gy = 1; gy < 23; gy += 2, s += '\n')
        for (int gx = 1; gx < 23; gx += 2) {
            if (gx == 11 && gy == 11) {
                s += value(terrain);
                s += value(flags);
                s += value(seed);
                s += '@';
            } else {
                s += "@@@@";
            }
        }
    s += zoom;
    return s;
}

const char *area_of(int x, int y) {
    const char t = tile(x, y);
    if (t == 'T')
        return "Temple of the Tide";
    if (t == 'L')
        return "The Drowned Lantern";
    if (t == 'h')
        return "The Weaver's House";
    if (t == '~' || t == 'w')
        return "Shore of Lake Varn";
    if (y <= 3)
        return "Northwood";
    if (y >= 8)
        return "Southern Meadows";
    return "Varnholm Town";
}

std::string dirs_of(int mask) {
    std::string s = "on ";
    s += static_cast<char>('A' + (mask >> 5));
    s += static_cast<char>('A' + (mask & 31));
    return s;
}

} // namespace

std::vector<demo_world::room> demo_map_rooms() {
    std::vector<demo_world::room> rooms(room_count);
    for (int i = 0; i < roof_room; i++) {
        int x, y;
        place_of(i, x, y);
        const ground_kind &k = kind_of(tile(x, y));
        const named_room *n = named_at(x, y);
        demo_world::room &r = rooms[static_cast<size_t>(i)];
        r.name = n ? n->name : k.name;
        r.description = n ? n->description : k.description;
        for (int d = 0; d < 6; d++)
            r.exits[d] = -1;
        for (int d = 0; d < 4; d++)
            if (walkable(tile(x, y)) && passable(x, y, d))
                r.exits[d] = index_of(x + kDx[d], y + kDy[d]);
    }
    const int gate = index_of(kSquareX, kSquareY - 1), tavern = index_of(kSquareX, kSquareY + 1);
    rooms[static_cast<size_t>(gate)].exits[4] = roof_room;
    rooms[static_cast<size_t>(tavern)].exits[5] = cellar_room;
    rooms[roof_room] = {"Gatehouse Roof",
                        "The wind tugs at you. The whole town lies spread out below.",
                        {-1, -1, -1, -1, -1, gate}};
    rooms[cellar_room] = {"Tavern Cellar",
                          "Barrels, cobwebs and a suspicious trapdoor that will not open.",
                          {-1, -1, -1, -1, tavern, -1}};
    return rooms;
}

std::vector<std::pair<std::string, std::string>> demo_map_tags(int room, int moved) {
    static const std::vector<demo_world::room> rooms = demo_map_rooms();
    if (room < 0 || room >= room_count)
        return {};
    int mask = 0;
    static const int bits[6] = {1, 4, 16, 64, 256, 512};
    for (int d = 0; d < 6; d++)
        if (rooms[static_cast<size_t>(room)].exits[d] >= 0)
            mask |= bits[d];
    std::vector<std::pair<std::string, std::string>> tags;
    if (room == roof_room) {
        tags.emplace_back("map", lone_map(11, 16, 1, 'A'));
        tags.emplace_back("areaname", "Varnholm Town");
    } else if (room == cellar_room) {
        tags.emplace_back("map", lone_map(22, 8, 2, 'B'));
        tags.emplace_back("areaname", "The Drowned Lantern");
    } else {
        int x, y;
        place_of(room, x, y);
        // The map slides in from the side the player came from; climbing
        // back out of a lone room zooms instead.
        static const char letters[4] = {'A', 'B', 'C', 'D'};
        const char direction = (moved >= 0 && moved < 4) ? letters[moved] : '@';
        std::string map = grid_map(x, y, direction);
        if (moved >= 4)
            map.back() = moved == 4 ? 'A' : 'B';
        tags.emplace_back("map", map);
        tags.emplace_back("areaname", area_of(x, y));
    }
    tags.emplace_back("dirs", dirs_of(mask));
    return tags;
}

int demo_map_diagonal(const std::string &word) {
    static const char *const names[8] = {"northeast", "southeast", "southwest", "northwest",
                                         "ne",        "se",        "sw",        "nw"};
    for (int i = 0; i < 8; i++)
        if (word == names[i])
            return 4 + i % 4;
    return -1;
}
