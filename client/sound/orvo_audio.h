// The sounds the mixer plays: effects from memory (mono or stereo), and the
// generated bump, click and noise. Each registers itself with the mixer at
// the end of its constructor, so `new orvo_audio_wall_bump;` is all it takes
// to play one; the mixer owns and deletes it.
#pragma once

#include "sound/orvo_audio_base.h"
#include "util/nrandom.h"

#include <atomic>
#include <cstdint>
#include <memory>

// A counting semaphore that is only ever tried, never waited on: an effect's
// three playing slots. post() may run on any thread.
class orvo_slots {
  public:
    explicit orvo_slots(int count) : free_count(count) {}
    bool try_wait() {
        int n = free_count.load();
        while (n > 0)
            if (free_count.compare_exchange_weak(n, n - 1))
                return true;
        return false;
    }
    void post() { free_count.fetch_add(1); }
    int available() const { return free_count.load(); }

  private:
    std::atomic<int> free_count;
};

// 16-bit little-endian samples from memory. The playout keeps the buffer
// alive (keep) so a newer version of the effect may replace it meanwhile;
// `done` is posted when the playout is deleted.
class orvo_audio_playout_memory : public orvo_audio_object {
  public:
    ~orvo_audio_playout_memory() override;

  protected:
    orvo_audio_playout_memory(std::shared_ptr<const uint8_t> keep, long size, orvo_slots *done);
    int offset = 0;
    long size;
    const uint8_t *data;
    orvo_slots *done;

  private:
    std::shared_ptr<const uint8_t> keep;
};

class orvo_audio_playout_mono_memory final : public orvo_audio_playout_memory {
  public:
    orvo_audio_playout_mono_memory(std::shared_ptr<const uint8_t> data, long size,
                                   orvo_slots *done);
    int fetch_data(short *left, short *right) override;
    int fetch_block(int *sums, int frames) override;
};

class orvo_audio_playout_stereo_memory final : public orvo_audio_playout_memory {
  public:
    orvo_audio_playout_stereo_memory(std::shared_ptr<const uint8_t> data, long size,
                                     orvo_slots *done);
    int fetch_data(short *left, short *right) override;
    int fetch_block(int *sums, int frames) override;
};

// A triangle wave of amplitude 8192 for 15 ms: walking into a wall.
class orvo_audio_wall_bump final : public orvo_audio_object {
  public:
    orvo_audio_wall_bump();
    int fetch_data(short *left, short *right) override;

  private:
    int remaining = 661;
    int total = 661;
    int limit = 8192;
    int step = 74;
    int16_t value = 0;
};

// A decaying burst of low-passed noise for 8 ms: a button click.
class orvo_audio_noise_tick final : public orvo_audio_object {
  public:
    orvo_audio_noise_tick();
    int fetch_data(short *left, short *right) override;

  private:
    int remaining = 352;
    int total = 352;
    int accumulator = 0;
    uint32_t generator = 689052;
};

// Independent uniform noise on each channel for ms milliseconds. Its
// generator is its own (seeded from the shared one on construction), since
// the shared one has no lock and the mixer runs on another thread.
class orvo_audio_white_noise final : public orvo_audio_object {
  public:
    explicit orvo_audio_white_noise(int ms);
    int fetch_data(short *left, short *right) override;

  private:
    int remaining;
    NRandom random;
};
