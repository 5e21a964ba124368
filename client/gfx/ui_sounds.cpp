/*
 * Holds the one installed sound player and forwards each request to it while one is set.
 */
#include "gfx/ui_sounds.h"

namespace {

ui_sound_player installed = nullptr;

} // namespace

void play_ui_sound(ui_sound sound) {
    if (installed)
        installed(sound);
}

void set_ui_sound_player(ui_sound_player player) {
    installed = player;
}
