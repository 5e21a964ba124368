#include "sound/orvo_audio_base.h"

#include <mutex>

std::atomic<int> global_audio_enabled{0};
std::atomic<int> global_audio_starting{0};

namespace {

orvo_audio_object *global_audio_play_list = nullptr;   // newest first
orvo_audio_object *global_audio_delete_list = nullptr; // finished, waiting for deletion
std::mutex play_mutex;
std::mutex delete_mutex;

// The largest buffer mixed in one pass; longer requests are mixed in pieces
// so the sums live on the stack.
constexpr unsigned long kMaxChunk = 1024;

void clear_queue(orvo_audio_object *list) {
    while (list) {
        orvo_audio_object *next = list->next;
        delete list;
        list = next;
    }
}

int count_list(const orvo_audio_object *list) {
    int n = 0;
    for (; list; list = list->next)
        n++;
    return n;
}

// Mixes one chunk. The sounds were taken off the play list, so no lock is
// held while they run; the survivors go back in front of whatever was
// registered meanwhile, the finished ones onto the delete list.
void mix_chunk(short *out, unsigned long frames) {
    orvo_audio_object *playing;
    {
        std::lock_guard<std::mutex> lock(play_mutex);
        playing = global_audio_play_list;
        global_audio_play_list = nullptr;
    }

    int sums[2 * kMaxChunk] = {};
    orvo_audio_object *kept = nullptr, *kept_tail = nullptr;
    orvo_audio_object *finished = nullptr, *finished_tail = nullptr;
    for (orvo_audio_object *obj = playing, *next; obj; obj = next) {
        next = obj->next;
        bool done = obj->fetch_block(sums, static_cast<int>(frames)) < static_cast<int>(frames);
        obj->next = nullptr;
        orvo_audio_object *&head = done ? finished : kept;
        orvo_audio_object *&tail = done ? finished_tail : kept_tail;
        if (tail)
            tail->next = obj;
        else
            head = obj;
        tail = obj;
    }

    if (kept) {
        std::lock_guard<std::mutex> lock(play_mutex);
        kept_tail->next = global_audio_play_list;
        global_audio_play_list = kept;
    }
    if (finished) {
        std::lock_guard<std::mutex> lock(delete_mutex);
        finished_tail->next = global_audio_delete_list;
        global_audio_delete_list = finished;
    }

    for (unsigned long i = 0; i < 2 * frames; i++)
        out[i] = static_cast<short>(soft_saturate(sums[i]));
}

} // namespace

int soft_saturate(int x) {
    // >> on a negative int is an arithmetic shift with every compiler we
    // build with (and guaranteed from C++20 on).
    if (x > 262143)
        return 32767;
    if (x > 131071)
        return (x >> 5) + 24576;
    if (x > 65535)
        return (x >> 4) + 20480;
    if (x > 32767)
        return (x >> 3) + 16384;
    if (x > 16383)
        return (x >> 2) + 12288;
    if (x > -16384)
        return x;
    if (x > -32768)
        return (x >> 2) - 12288;
    if (x > -65536)
        return (x >> 3) - 16384;
    if (x > -131072)
        return (x >> 4) - 20480;
    if (x > -262144)
        return (x >> 5) - 24575;
    return -32767;
}

int orvo_audio_object::fetch_block(int *sums, int frames) {
    for (int f = 0; f < frames; f++) {
        short l = 0, r = 0;
        if (!fetch_data(&l, &r))
            return f;
        sums[2 * f] += l;
        sums[2 * f + 1] += r;
    }
    return frames;
}

void orvo_audio_object::add_global(orvo_audio_object *obj) {
    if (!obj)
        return;
    {
        std::lock_guard<std::mutex> lock(play_mutex);
        obj->next = global_audio_play_list;
        global_audio_play_list = obj;
    }
    clear_queues();
}

void orvo_audio_object::clear_queues() {
    orvo_audio_object *doomed = nullptr;
    if (!global_audio_enabled) {
        std::lock_guard<std::mutex> lock(play_mutex);
        doomed = global_audio_play_list;
        global_audio_play_list = nullptr;
    }
    clear_queue(doomed);
    {
        std::lock_guard<std::mutex> lock(delete_mutex);
        doomed = global_audio_delete_list;
        global_audio_delete_list = nullptr;
    }
    // Destructors run outside the locks: a memory playout's destructor
    // signals its effect, and the mixer must never wait for that.
    clear_queue(doomed);
}

void orvo_audio_object::mix_buffer(short *out, unsigned long frames) {
    while (frames > 0) {
        unsigned long n = frames < kMaxChunk ? frames : kMaxChunk;
        mix_chunk(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void orvo_audio_object::fetch_channel_data(short *left, short *right) {
    short frame[2];
    mix_buffer(frame, 1);
    *left = frame[0];
    *right = frame[1];
}

int orvo_audio_object::playing_count() {
    std::lock_guard<std::mutex> lock(play_mutex);
    return count_list(global_audio_play_list);
}

int orvo_audio_object::finished_count() {
    std::lock_guard<std::mutex> lock(delete_mutex);
    return count_list(global_audio_delete_list);
}
