// The mixer with 32 sounds playing: CPU per 1024-frame buffer (a buffer
// lasts 23.2 ms of playback). Decoding the longest effect the pack accepts.
// A server naming ever new sounds: 10,000 "sound" tags with new names,
// first and after 30,000 others.
#include "net/orvo_download.h"
#include "sound/orvo_audio.h"
#include "sound/orvo_soundpack.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kSeconds = 60;

std::shared_ptr<const uint8_t> long_noise() {
    static std::shared_ptr<const uint8_t> data = [] {
        long size = kSeconds * 44100 * 4;
        auto *p = new uint8_t[size];
        unsigned x = 12345;
        for (long i = 0; i < size; i++) {
            x = x * 1103515245u + 12345u;
            p[i] = static_cast<uint8_t>(x >> 16);
        }
        return std::shared_ptr<const uint8_t>(p, std::default_delete<const uint8_t[]>());
    }();
    return data;
}

// Keeps n sounds playing: half mono, half stereo, over the same samples.
void top_up(int n) {
    while (orvo_audio_object::playing_count() < n) {
        if (orvo_audio_object::playing_count() % 2)
            new orvo_audio_playout_mono_memory(long_noise(), kSeconds * 44100 * 4, nullptr);
        else
            new orvo_audio_playout_stereo_memory(long_noise(), kSeconds * 44100 * 4, nullptr);
    }
}

void BM_mix_buffer(benchmark::State &state) {
    int sounds = static_cast<int>(state.range(0));
    global_audio_enabled = 1;
    std::vector<short> out(2 * 1024);
    top_up(sounds);
    for (auto _ : state) {
        orvo_audio_object::mix_buffer(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        if (orvo_audio_object::playing_count() < sounds) {
            state.PauseTiming();
            orvo_audio_object::clear_queues();
            top_up(sounds);
            state.ResumeTiming();
        }
    }
    global_audio_enabled = 0;
    orvo_audio_object::clear_queues();
}
BENCHMARK(BM_mix_buffer)->Arg(0)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

// Generated sounds are short: 32 bumps and clicks started for every buffer.
void BM_mix_generated(benchmark::State &state) {
    global_audio_enabled = 1;
    std::vector<short> out(2 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        orvo_audio_object::clear_queues();
        for (int i = 0; i < 16; i++) {
            new orvo_audio_wall_bump;
            new orvo_audio_noise_tick;
        }
        state.ResumeTiming();
        orvo_audio_object::mix_buffer(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    global_audio_enabled = 0;
    orvo_audio_object::clear_queues();
}
BENCHMARK(BM_mix_generated)->Unit(benchmark::kMicrosecond);

struct temp_dir {
    std::string path;
    temp_dir() {
        char name[] = "/tmp/vh-bench-XXXXXX";
        path = ::mkdtemp(name) ? name : "/tmp";
    }
    ~temp_dir() {
        std::string command = "rm -rf '" + path + "'";
        if (std::system(command.c_str()) != 0)
            return;
    }
};

void BM_decode(benchmark::State &state, int channels, double seconds) {
    temp_dir dir;
    std::string file = dir.path + "/effect.ogg";
    std::string command = "sox -q -n -r 44100 -c " + std::to_string(channels) + " '" + file +
                          "' synth " + std::to_string(seconds) + " pinknoise vol 0.5";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("sox could not make the effect");
        return;
    }
    orvo_soundpack::settings settings;
    settings.directory = dir.path;
    orvo_soundpack pack(settings);
    orvo_sound_effect *effect = pack.find_or_create_sound_effect("soundpack/effect.ogg");
    for (auto _ : state) {
        pack.load_from_file(effect, file.c_str());
        if (effect->state != effect_ready) {
            state.SkipWithError("the effect did not decode");
            return;
        }
    }
    state.counters["decoded_bytes"] = static_cast<double>(effect->size);
}
BENCHMARK_CAPTURE(BM_decode, mono_9_9s, 1, 9.9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_decode, stereo_4_9s, 2, 4.9)->Unit(benchmark::kMillisecond);

// Names without files, so each one that still fits asks for a download;
// the web host is never reached, so the downloads stay waiting.
void BM_new_sound_names(benchmark::State &state) {
    temp_dir dir;
    orvo_download::settings unreachable;
    unreachable.directory = dir.path;
    unreachable.host = parse_host_setting("127.0.0.1:1");
    unreachable.retry_pause_ms = 600000;
    auto *site = new orvo_download(unreachable);
    orvo_soundpack::settings settings;
    settings.directory = dir.path;
    settings.downloader = site;
    orvo_soundpack named(settings);
    // Gone before the pack: its last callback still finds the effect.
    std::unique_ptr<orvo_download> downloader(site);
    long before = state.range(0), counter = 0;
    auto name_next = [&named, &counter] {
        named.parse_audio_tag(("n" + std::to_string(counter++) + " 1").c_str());
    };
    while (counter < before)
        name_next();
    for (auto _ : state)
        for (int i = 0; i < 10000; i++)
            name_next();
    state.counters["names_kept"] = static_cast<double>(named.effect_count());
}
BENCHMARK(BM_new_sound_names)->Arg(0)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
