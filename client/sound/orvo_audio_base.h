// The mixer. Every playing sound is an orvo_audio_object that yields one
// stereo sample pair per call; the output thread adds up all of them and
// squeezes the sum into 16 bits with soft_saturate.
//
// Two lists: the play list (guarded by play_mutex) holds the sounds being
// mixed, the delete list (guarded by delete_mutex) the finished ones, which
// are deleted on the user-interface thread by the next clear_queues(). The
// output thread takes each mutex only to splice a list, once per buffer; it
// never allocates, frees or waits on anything else.
#pragma once

#include <atomic>

class orvo_audio_object {
  public:
    orvo_audio_object() = default;
    orvo_audio_object(const orvo_audio_object &) = delete;
    orvo_audio_object &operator=(const orvo_audio_object &) = delete;

    // Non-zero while the object produced a sample pair; 0 when it is
    // finished (and then the pair is not used).
    virtual int fetch_data(short *left, short *right) = 0;
    virtual ~orvo_audio_object() = default;
    // Adds up to `frames` sample pairs to sums (interleaved left, right) and
    // returns how many it produced; fewer than asked means it is finished.
    // The same samples as calling fetch_data frame by frame, which is what
    // this default does; sounds that can do it faster override it.
    virtual int fetch_block(int *sums, int frames);

    orvo_audio_object *next = nullptr;

    // Hands obj to the mixer, which owns it from now on. While output is off
    // the object is deleted before this returns.
    static void add_global(orvo_audio_object *obj);
    // Deletes the finished sounds, and every sound while output is off.
    // User-interface thread only.
    static void clear_queues();

    // Mixes `frames` interleaved stereo frames into out. This is all the
    // output callback does; tests call it directly.
    static void mix_buffer(short *out, unsigned long frames);
    // One mixed frame.
    static void fetch_channel_data(short *left, short *right);

    // Sounds on the play list and on the delete list (for tests and
    // diagnostics; takes both mutexes).
    static int playing_count();
    static int finished_count();
};

// The compression curve: identity up to +-16383, then each band halves the
// slope; the result always fits in 16 bits and never reaches -32768.
int soft_saturate(int sum);

// 1 while output is wanted.
extern std::atomic<int> global_audio_enabled;
// 1 from a successful start until the first buffer was produced.
extern std::atomic<int> global_audio_starting;
