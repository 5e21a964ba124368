// The client's own short sounds, for windows of other subsystems: the click
// of an image button and the bump of walking into a wall on the map. Each
// call starts one sound; while sound output is off it does nothing. Call
// them from the user-interface thread.
#pragma once

void play_click_sound();
void play_bump_sound();
