// Sound output end to end: PortAudio opens the default ALSA device, which a
// test home's .asoundrc makes a file plugin writing into a FIFO. The test
// reads the FIFO at the pace of real playback (the null device behind the
// file has no clock of its own) and checks the samples that arrive.
#include "config/vyconfig.h"
#include "sound/audio_driver_pa.h"
#include "sound/orvo_soundpack.h"
#include "sound/sound_effects.h"
#include "sound/sound_subsystem.h"

#include "support/wait_until.h"
#include "test_http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int kBytesPerSecond = 44100 * 4;

// Reads the FIFO until told to stop, reopening it whenever the writer
// closed it (PortAudio opens the device once just to look at it).
class fifo_reader {
  public:
    explicit fifo_reader(std::string path) : path(std::move(path)) {
        worker = std::thread([this] { run(); });
    }
    ~fifo_reader() { finish(); }

    void finish() {
        if (!worker.joinable())
            return;
        done = true;
        // Unblock an open() that waits for a writer.
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        worker.join();
    }

    // Interleaved stereo frames captured so far.
    std::vector<short> samples() {
        std::lock_guard<std::mutex> lock(m);
        return std::vector<short>(reinterpret_cast<const short *>(data.data()),
                                  reinterpret_cast<const short *>(data.data()) + data.size() / 2);
    }
    size_t bytes() {
        std::lock_guard<std::mutex> lock(m);
        return data.size();
    }

  private:
    void run() {
        auto start = clock_type::now();
        long long total = 0;
        while (!done) {
            int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0 && errno == EINTR)
                continue;
            if (fd < 0) {
                std::perror("fifo");
                return;
            }
            char buf[4096];
            ssize_t n;
            while (!done && (n = ::read(fd, buf, sizeof buf)) > 0) {
                {
                    std::lock_guard<std::mutex> lock(m);
                    data.insert(data.end(), buf, buf + n);
                }
                total += n;
                // Real-time pace: never ahead of what playback would take.
                auto due = start + std::chrono::microseconds(total * 1000000 / kBytesPerSecond);
                std::this_thread::sleep_until(due);
            }
            ::close(fd);
        }
    }

    std::string path;
    std::thread worker;
    std::atomic<bool> done{false};
    std::mutex m;
    std::string data;
};

// Index of the first frame at or after `from` whose left sample is not 0.
size_t first_sound(const std::vector<short> &s, size_t from) {
    for (size_t f = from; 2 * f < s.size(); f++)
        if (s[2 * f] != 0)
            return f;
    return std::string::npos;
}

// The home's default ALSA device writes into a FIFO; returns its path.
std::string fifo_device(const temp_folder &home) {
    std::string fifo = home.file("out.fifo");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    write_file(home.file(".asoundrc"), "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                       "  file \"" +
                                           fifo + "\"\n  format \"raw\"\n}\n");
    ::setenv("HOME", home.path().c_str(), 1);
    return fifo;
}

// A one-channel tone of the given length as the pack's effect name.ogg.
void make_tone(const temp_folder &config, const char *name, const char *seconds) {
    ::mkdir(config.file("soundpack").c_str(), 0755);
    ASSERT_EQ(std::system(("sox -q -n -r 44100 -c 1 '" + config.file("soundpack/") + name +
                           ".ogg' synth " + seconds + " sine 441 vol 0.5")
                              .c_str()),
              0);
}

} // namespace

TEST(sound_output, samples_reach_the_default_device) {
    temp_folder home;
    fifo_reader reader(fifo_device(home));
    // Output stops before the reader does, even when a check fails.
    struct stop_guard {
        ~stop_guard() { stop_audio(); }
    } stop_first;

    ASSERT_EQ(start_audio(), 1);
    EXPECT_EQ(start_audio(), 0); // already running: nothing changes
    ASSERT_TRUE(wait_until([&] { return reader.bytes() >= 4 * 4096; }));

    // The bump, sample for sample.
    size_t before = reader.bytes() / 4;
    play_bump_sound();
    ASSERT_TRUE(
        wait_until([&] { return first_sound(reader.samples(), before) != std::string::npos; }));
    ASSERT_TRUE(wait_until(
        [&] { return reader.bytes() / 4 > first_sound(reader.samples(), before) + 700; }));
    std::vector<short> s = reader.samples();
    size_t at = first_sound(s, before);
    for (int i = 0; i < 660; i++) {
        if (i < 111) {
            ASSERT_EQ(s[2 * (at + i)], 74 * (i + 1)) << i;
        }
        ASSERT_EQ(s[2 * (at + i)], s[2 * (at + i) + 1]) << i;
        ASSERT_LE(std::abs(s[2 * (at + i)]), 8214) << i;
    }
    EXPECT_EQ(s[2 * (at + 110)], 8214);
    EXPECT_EQ(s[2 * (at + 332)], -8214);
    EXPECT_EQ(s[2 * (at + 660)], 0);

    // An effect of the sound pack: a 441 Hz tone of 0.3 s at half scale.
    temp_folder config;
    make_tone(config, "tone", "0.3");
    orvo_soundpack::settings settings;
    settings.directory = config.path();
    orvo_soundpack pack(settings);
    before = reader.bytes() / 4;
    pack.parse_audio_tag("tone");
    ASSERT_TRUE(
        wait_until([&] { return first_sound(reader.samples(), before) != std::string::npos; }));
    size_t start = first_sound(reader.samples(), before);
    ASSERT_TRUE(wait_until([&] { return reader.bytes() / 4 > start + 44100 * 4 / 10; }));
    s = reader.samples();
    size_t end = start;
    int crossings = 0, peak = 0;
    for (size_t f = start; f < start + 44100 * 4 / 10; f++) {
        short v = s[2 * f];
        EXPECT_EQ(v, s[2 * f + 1]);
        if (v != 0)
            end = f;
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (f > start && (s[2 * (f - 1)] < 0) != (v < 0))
            crossings++;
    }
    double seconds = static_cast<double>(end - start + 1) / 44100;
    EXPECT_NEAR(seconds, 0.3, 0.01);
    // 441 Hz crosses zero 882 times a second.
    EXPECT_NEAR(crossings / seconds, 882, 15);
    // Half scale (plus the codec's small overshoot) passes the curve almost
    // untouched; nothing comes near full scale.
    EXPECT_GT(peak, 15000);
    EXPECT_LT(peak, 17500);

    stop_audio();
    EXPECT_EQ(global_audio_enabled, 0);
    // Output can start again after a stop.
    EXPECT_EQ(start_audio(), 1);
    stop_audio();
    reader.finish();
}

// The subsystem opens the device only after the window has shown; a sound
// the server asks for before that opens it at once and is heard.
TEST(sound_output, a_sound_before_the_deferred_start_is_played) {
    temp_folder home;
    fifo_reader reader(fifo_device(home));
    struct stop_guard {
        ~stop_guard() { stop_audio(); }
    } stop_first;
    temp_folder config;
    make_tone(config, "tone", "0.2");
    orvo_soundpack::settings settings;
    settings.directory = config.path();
    orvo_soundpack pack(settings);

    VyConfig::SetSystemAudio(1);
    sound_subsystem sound(&pack);
    EXPECT_EQ(global_audio_enabled, 0);
    sound.sound_tag("tone");
    EXPECT_EQ(global_audio_enabled, 1);
    ASSERT_TRUE(wait_for([&] { return first_sound(reader.samples(), 0) != std::string::npos; }));
    sound.on_first_paint(); // already started: nothing changes
    EXPECT_EQ(global_audio_enabled, 1);
    EXPECT_EQ(VyConfig::GetSystemAudio(), 1);
    stop_audio();
    reader.finish();
}

TEST(sound_output, no_device_leaves_sound_off) {
    temp_folder home;
    // A default device that cannot be opened.
    write_file(home.file(".asoundrc"),
               "pcm.!default { type hw card 97 }\nctl.!default { type hw card 97 }\n");
    ::setenv("HOME", home.path().c_str(), 1);
    EXPECT_EQ(start_audio(), 0);
    EXPECT_EQ(global_audio_enabled, 0);
    play_click_sound();
    EXPECT_EQ(orvo_audio_object::playing_count(), 0);
    stop_audio();
}
