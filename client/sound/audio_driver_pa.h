// The audio output stream: the default output device, stereo, 16-bit,
// 44100 Hz, 1024 frames per buffer, pulled by the audio library's own
// thread, which only runs the mixer. Start and stop on the user-interface
// thread.
#pragma once

// Opens and starts the output. 1 on success; 0 when it failed (no device,
// a device that cannot be opened) or output is already running or starting.
// A failure leaves output off and nothing else changed.
int start_audio();
// Stops output if it is on and frees every sound.
void stop_audio();
// Stops and closes the stream; the library stays initialised.
void release_audio();
// Shuts the audio library down after a failed step. The texts name the step
// for a debugger; they are not shown to the player.
void audio_fail(const char *where, const char *what, int error);
