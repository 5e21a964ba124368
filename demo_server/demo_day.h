// The demo world's day: a clock that turns the client's sky (a game minute
// every two seconds), weather that comes and goes, a companion and her hound
// who join the player's group and get hurt when the player fights, hint
// buttons that follow the room and the player's state, function-key macros,
// and the status icons for sleeping and fighting.
#pragma once

#include <string>

class demo_world;
class demo_session;

// Called on every turn of the server's loop: advances the clock when it is
// time and tells everyone playing.
void demo_day_tick(demo_world &world);
// A player logged in or walked into a room: sky, hint buttons, group.
void demo_day_entered(demo_session &s);
// A command word before the world reads it: true when the day answered it
// ("sleep", "wake", "pray", "flee", "time"); the function-key words "f01".."f08"
// become the command they stand for. Fighting words are noticed, not taken.
bool demo_day_command(demo_session &s, std::string &word);
