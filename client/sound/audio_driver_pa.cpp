/*
 * Drives the stereo 16-bit output stream through PortAudio. start_audio sets global_audio_enabled
 * before the stream opens, and the library's thread then runs patestCallback for each buffer,
 * mixing the queued sounds into it. Every failed step goes through audio_fail, which terminates
 * the library and forgets the stream, so the next start initialises it again. stop_audio clears
 * global_audio_enabled before release_audio stops and closes the stream.
 */
#include "sound/audio_driver_pa.h"

#include "sound/orvo_audio_base.h"

#include <alsa/asoundlib.h>
#include <portaudio.h>

namespace {

PaStream *audio_stream = nullptr;
bool library_initialised = false;

// Diagnostics only: the last failed step, for a debugger or a core file.
const char *last_fail_where = nullptr;
const char *last_fail_what = nullptr;
int last_fail_error = 0;

// Runs on the audio library's thread: frame_count interleaved stereo frames are mixed straight
// into output. Clearing global_audio_starting marks that a buffer has been delivered, and
// returning paComplete once global_audio_enabled is cleared lets the stream end by itself.
int patestCallback(const void *, void *output, unsigned long frame_count,
                   const PaStreamCallbackTimeInfo *, PaStreamCallbackFlags, void *) {
    orvo_audio_object::mix_buffer(static_cast<short *>(output), frame_count);
    global_audio_starting = 0;
    return global_audio_enabled ? paContinue : paComplete;
}

// ALSA reports every device it probes and fails to find on standard error;
// sound failures are silent in this client.
void quiet_alsa(const char *, int, const char *, int, const char *, ...) {}

int start_audio_internal() {
    if (!library_initialised) {
        // Installed and initialised once per library lifetime; audio_fail clears
        // library_initialised, so a later start repeats both.
        snd_lib_error_set_handler(quiet_alsa);
        PaError err = Pa_Initialize();
        if (err != paNoError) {
            audio_fail("start_audio_internal", "unable to initialize", err);
            return 0;
        }
        library_initialised = true;
    }
    PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
        // paNoDevice is passed as the error number, since no library error code exists here.
        audio_fail("start_audio_internal", "no device available", device);
        return 0;
    }
    const PaDeviceInfo *info = Pa_GetDeviceInfo(device);
    if (!info) {
        audio_fail("start_audio_internal", "bad device index?", device);
        return 0;
    }
    PaStreamParameters out = {};
    out.device = device;
    out.channelCount = 2;
    out.sampleFormat = paInt16;
    out.suggestedLatency = info->defaultLowOutputLatency;
    out.hostApiSpecificStreamInfo = nullptr;
    // The mixer already limits every sample: the library must not clip.
    PaError err = Pa_OpenStream(&audio_stream, nullptr, &out, 44100.0, 1024, paClipOff,
                                patestCallback, nullptr);
    if (err != paNoError) {
        audio_stream = nullptr;
        audio_fail("start_audio_internal", "unable to open stream", err);
        return 0;
    }
    err = Pa_StartStream(audio_stream);
    if (err != paNoError) {
        audio_fail("start_audio_internal", "unable to start stream", err);
        return 0;
    }
    return 1;
}

} // namespace

void audio_fail(const char *where, const char *what, int error) {
    last_fail_where = where;
    last_fail_what = what;
    last_fail_error = error;
    // Terminating also closes a stream that is still open.
    if (library_initialised)
        Pa_Terminate();
    library_initialised = false;
    audio_stream = nullptr;
}

int start_audio() {
    // Refuses while output runs or is still starting. Enabled is set before the stream opens, so
    // the first callback returns paContinue rather than paComplete.
    if (global_audio_starting || global_audio_enabled)
        return 0;
    orvo_audio_object::clear_queues();
    global_audio_enabled = 1;
    if (!start_audio_internal()) {
        global_audio_starting = 0;
        global_audio_enabled = 0;
        audio_stream = nullptr;
        // The queues are cleared again so a failed start leaves no sound queued.
        orvo_audio_object::clear_queues();
        return 0;
    }
    global_audio_starting = 1;
    return 1;
}

void release_audio() {
    if (!audio_stream) {
        // With no stream, release counts as a failure and shuts the library down.
        audio_fail("release_audio", "stream not yet allocated?", 0);
        return;
    }
    PaError err = Pa_StopStream(audio_stream);
    if (err != paNoError) {
        audio_fail("release_audio", "unable to stop stream", err);
        return;
    }
    err = Pa_CloseStream(audio_stream);
    if (err != paNoError) {
        audio_fail("release_audio", "unable to close stream", err);
        return;
    }
    audio_stream = nullptr;
}

void stop_audio() {
    if (!global_audio_enabled)
        return;
    // Cleared before stopping, so a callback running meanwhile asks for completion.
    global_audio_enabled = 0;
    release_audio();
    global_audio_starting = 0;
    orvo_audio_object::clear_queues();
}
