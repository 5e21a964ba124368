// The demo world's chat channels and popup windows: other players talk on
// "chat", "trade" and "newbie" (and the player can too), and at login the
// server makes three popup windows: the character sheet, the who-list that
// its refresh command fills, and a notice board of long lines with "nowrap".
#pragma once

#include <string>

class demo_world;
class demo_session;

// Called on every turn of the server's loop: now and then someone talks.
void demo_channels_tick(demo_world &world);
// A player logged in: the popup windows are made.
void demo_channels_entered(demo_world &world, demo_session &s);
// A player left: the who-lists of the others are refreshed.
void demo_channels_left(demo_world &world, const demo_session *gone);
// A command before the world reads it: true when it was taken ("chat",
// "trade", "newbie", "score", "news", "who", and the client's "vylwindow").
bool demo_channels_command(demo_world &world, demo_session &s, const std::string &word,
                           const std::string &rest);
