// The short sounds of the windows themselves: the click of an image button
// and the bump of walking into a wall on the map. The windows only ask for
// them; the sound subsystem, when it is part of the client, installs the
// player that makes them. Without one (sound left out of the build, tests of
// windows alone) asking does nothing. Call from the user-interface thread.
#pragma once

enum class ui_sound { click, bump };

using ui_sound_player = void (*)(ui_sound);

void play_ui_sound(ui_sound sound);
// Installs the player; null removes it.
void set_ui_sound_player(ui_sound_player player);
