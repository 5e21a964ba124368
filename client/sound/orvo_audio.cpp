/*
 * Sound sources that the mixer pulls frame by frame. Memory playouts read 16-bit little-endian
 * PCM, mono or stereo, from shared data kept alive by a shared_ptr. Three effects are synthesised
 * instead. Every constructor registers its object with add_global. fetch_data yields one stereo
 * frame and tells whether more follow, and fetch_block adds up to frames frames into interleaved
 * int sums and returns how many it added.
 */
#include "sound/orvo_audio.h"

#include <utility>

// With no data, size becomes 0, so every fetch returns nothing.
orvo_audio_playout_memory::orvo_audio_playout_memory(std::shared_ptr<const uint8_t> keep_data,
                                                     long size, orvo_slots *done)
    : size(keep_data ? size : 0), data(keep_data.get()), done(done), keep(std::move(keep_data)) {}

orvo_audio_playout_memory::~orvo_audio_playout_memory() {
    if (done)
        done->post();
}

orvo_audio_playout_mono_memory::orvo_audio_playout_mono_memory(std::shared_ptr<const uint8_t> d,
                                                               long size, orvo_slots *done)
    : orvo_audio_playout_memory(std::move(d), size, done) {
    add_global(this);
}

int orvo_audio_playout_mono_memory::fetch_data(short *left, short *right) {
    // A frame needs two bytes, so an odd trailing byte is never played: for size 5, frames start
    // at 0 and 2, then 5 >= 5 stops.
    if (offset + 1 >= size)
        return 0;
    // The low byte comes first, and the cast to short restores the sign.
    short sample = static_cast<short>(data[offset] | data[offset + 1] << 8);
    *left = *right = sample;
    offset += 2;
    return 1;
}

int orvo_audio_playout_mono_memory::fetch_block(int *sums, int frames) {
    // Whole frames left: size 10 and offset 4 give 3.
    long available = size - offset >= 2 ? (size - offset) / 2 : 0;
    int n = available < frames ? static_cast<int>(available) : frames;
    const uint8_t *p = data + offset;
    for (int f = 0; f < n; f++, p += 2) {
        int sample = static_cast<short>(p[0] | p[1] << 8);
        sums[2 * f] += sample;
        sums[2 * f + 1] += sample;
    }
    offset += 2 * n;
    return n;
}

orvo_audio_playout_stereo_memory::orvo_audio_playout_stereo_memory(std::shared_ptr<const uint8_t> d,
                                                                   long size, orvo_slots *done)
    : orvo_audio_playout_memory(std::move(d), size, done) {
    add_global(this);
}

int orvo_audio_playout_stereo_memory::fetch_data(short *left, short *right) {
    if (offset + 3 >= size)
        return 0;
    *left = static_cast<short>(data[offset] | data[offset + 1] << 8);
    *right = static_cast<short>(data[offset + 2] | data[offset + 3] << 8);
    offset += 4;
    return 1;
}

int orvo_audio_playout_stereo_memory::fetch_block(int *sums, int frames) {
    long available = size - offset >= 4 ? (size - offset) / 4 : 0;
    int n = available < frames ? static_cast<int>(available) : frames;
    const uint8_t *p = data + offset;
    for (int f = 0; f < n; f++, p += 4) {
        sums[2 * f] += static_cast<short>(p[0] | p[1] << 8);
        sums[2 * f + 1] += static_cast<short>(p[2] | p[3] << 8);
    }
    offset += 4 * n;
    return n;
}

orvo_audio_wall_bump::orvo_audio_wall_bump() {
    add_global(this);
}

int orvo_audio_wall_bump::fetch_data(short *left, short *right) {
    // A triangle wave bouncing between plus and minus limit. The last frame is still written when
    // remaining reaches 0 and 0 is returned.
    value = static_cast<int16_t>(value + step);
    if (value >= limit)
        step = -step;
    if (value <= -limit)
        step = -step;
    *left = *right = value;
    remaining--;
    return remaining > 0;
}

orvo_audio_noise_tick::orvo_audio_noise_tick() {
    add_global(this);
}

int orvo_audio_noise_tick::fetch_data(short *left, short *right) {
    // Amplitude falls linearly from 2048 toward 0 as remaining runs down.
    int amplitude = remaining * 2048 / total;
    generator = generator * 1103515245u + 12345u;
    int noise = static_cast<int>(generator & 0xFFF) - 2048;
    // Leaky sum losing a sixteenth each frame, which smooths the noise. Dividing by 4096 scales it
    // back.
    accumulator = accumulator - (accumulator >> 4) + noise * amplitude;
    *left = *right = static_cast<short>(accumulator / 4096);
    remaining--;
    return remaining > 0;
}

// Milliseconds become frames at 44100 Hz: 100 ms gives 4410; zero or negative gives none.
orvo_audio_white_noise::orvo_audio_white_noise(int ms)
    : remaining(ms > 0 ? static_cast<int>(static_cast<long long>(ms) * 44100 / 1000) : 0),
      random(static_cast<unsigned int>(xrand())) {
    add_global(this);
}

int orvo_audio_white_noise::fetch_data(short *left, short *right) {
    *left = static_cast<short>(static_cast<int>(random.iterate() & 0xFFF) - 2048);
    *right = static_cast<short>(static_cast<int>(random.iterate() & 0xFFF) - 2048);
    remaining--;
    return remaining > 0;
}
