#include "sound/sound_effects.h"

#include "sound/orvo_audio.h"

// While output is off a new sound would be deleted at once; skip making it.
void play_click_sound() {
    if (global_audio_enabled)
        new orvo_audio_noise_tick;
}

void play_bump_sound() {
    if (global_audio_enabled)
        new orvo_audio_wall_bump;
}
