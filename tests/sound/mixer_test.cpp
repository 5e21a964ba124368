// The mixer and the generated sounds, without a device: mix_buffer is all
// the output callback runs.
#include "sound/orvo_audio.h"
#include "sound/sound_effects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Output switched on without a stream, as the callback sees it.
class mixer : public ::testing::Test {
  protected:
    void SetUp() override { global_audio_enabled = 1; }
    void TearDown() override {
        global_audio_enabled = 0;
        orvo_audio_object::clear_queues();
    }

    // Mixes until the play list is empty (at most max_frames); the left
    // channel of every frame, the right channel checked against it when
    // `mono` is set.
    static std::vector<short> play_out(int max_frames, bool mono = true) {
        std::vector<short> left;
        short frame[2];
        while (orvo_audio_object::playing_count() > 0 && max_frames-- > 0) {
            orvo_audio_object::mix_buffer(frame, 1);
            if (orvo_audio_object::playing_count() == 0 && frame[0] == 0 && frame[1] == 0)
                break; // the call that found the sound finished adds nothing
            if (mono) {
                EXPECT_EQ(frame[0], frame[1]);
            }
            left.push_back(frame[0]);
        }
        return left;
    }
};

int playing_count_after_clear() {
    orvo_audio_object::clear_queues();
    return orvo_audio_object::playing_count();
}

std::shared_ptr<const uint8_t> bytes(std::vector<uint8_t> v) {
    auto *p = new uint8_t[v.size()];
    std::copy(v.begin(), v.end(), p);
    return std::shared_ptr<const uint8_t>(p, std::default_delete<const uint8_t[]>());
}

// A sound that yields the same pair for n frames.
class constant_sound final : public orvo_audio_object {
  public:
    constant_sound(short l, short r, int n) : l(l), r(r), n(n) { add_global(this); }
    int fetch_data(short *left, short *right) override {
        if (n-- <= 0)
            return 0;
        *left = l;
        *right = r;
        return 1;
    }

  private:
    short l, r;
    int n;
};

} // namespace

TEST(soft_saturate, bands) {
    struct {
        int in, out;
    } cases[] = {
        {0, 0},
        {16383, 16383},
        {16384, 16384},
        {32767, 20479},
        {32768, 20480},
        {65534, 24575},
        {65535, 24575},
        {65536, 24576},
        {131071, 28671},
        {131072, 28672},
        {262143, 32767},
        {262144, 32767},
        {1 << 30, 32767},
        {-16383, -16383},
        {-16384, -16384},
        {-20000, -17288},
        {-32767, -20480},
        {-32768, -20480},
        {-65535, -24576},
        {-65536, -24576},
        {-131071, -28672},
        {-131072, -28671},
        {-262143, -32767},
        {-262144, -32767},
        {-300000, -32767},
        {-(1 << 30), -32767},
    };
    for (const auto &c : cases)
        EXPECT_EQ(soft_saturate(c.in), c.out) << c.in;
    // Continuous: no step between neighbours exceeds 1 (the band edge at
    // -131072 steps back by one, the price of never reaching -32768).
    for (int x = -300000; x < 300000; x++) {
        int d = soft_saturate(x + 1) - soft_saturate(x);
        ASSERT_TRUE(d == 0 || d == 1 || (d == -1 && x == -131072)) << x;
    }
}

TEST_F(mixer, sums_then_saturates_and_drops_finished_sounds) {
    new constant_sound(32767, -100, 2);
    new constant_sound(32767, -200, 1);
    short out[8];
    orvo_audio_object::mix_buffer(out, 4);
    // Two at full scale: 65534 >> 3 + 16384.
    EXPECT_EQ(out[0], 24575);
    EXPECT_EQ(out[1], -300);
    EXPECT_EQ(out[2], 20479);
    EXPECT_EQ(out[3], -100);
    for (int i = 4; i < 8; i++)
        EXPECT_EQ(out[i], 0);
    EXPECT_EQ(orvo_audio_object::playing_count(), 0);
    // Finished sounds wait for the next registration, start or stop.
    EXPECT_EQ(orvo_audio_object::finished_count(), 2);
    orvo_audio_object::clear_queues();
    EXPECT_EQ(orvo_audio_object::finished_count(), 0);
}

TEST_F(mixer, frame_by_frame_equals_one_buffer) {
    std::vector<short> whole(2 * 3000), single(2 * 3000);
    new orvo_audio_wall_bump;
    new orvo_audio_noise_tick;
    new constant_sound(1000, -1000, 2500);
    orvo_audio_object::mix_buffer(whole.data(), 3000);
    orvo_audio_object::clear_queues();
    new orvo_audio_wall_bump;
    new orvo_audio_noise_tick;
    new constant_sound(1000, -1000, 2500);
    for (int f = 0; f < 3000; f++)
        orvo_audio_object::fetch_channel_data(&single[2 * f], &single[2 * f + 1]);
    EXPECT_EQ(whole, single);
}

TEST_F(mixer, wall_bump_is_a_triangle_of_660_samples) {
    play_bump_sound();
    std::vector<short> s = play_out(2000);
    ASSERT_EQ(s.size(), 660u);
    EXPECT_EQ(s[0], 74);
    EXPECT_EQ(s[1], 148);
    EXPECT_EQ(s[110], 8214);
    EXPECT_EQ(s[111], 8140);
    EXPECT_EQ(s[332], -8214);
    EXPECT_EQ(s[333], -8140);
    EXPECT_EQ(s[554], 8214);
    for (size_t i = 1; i < s.size(); i++)
        EXPECT_EQ(std::abs(s[i] - s[i - 1]), 74) << i;
}

TEST_F(mixer, click_is_a_decaying_filtered_noise_of_351_samples) {
    play_click_sound();
    std::vector<short> s = play_out(2000);
    ASSERT_EQ(s.size(), 351u);
    const short first[] = {-813, -574, -898, -140, -748, -1297, -1087, -742};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(s[i], first[i]) << i;
    EXPECT_EQ(s[100], 721);
    EXPECT_EQ(s[349], -5);
    EXPECT_EQ(s[350], -2);
}

TEST_F(mixer, white_noise_lasts_its_time_with_independent_channels) {
    new orvo_audio_white_noise(10); // 441 frames, the last one silent
    std::vector<short> out(2 * 600);
    orvo_audio_object::mix_buffer(out.data(), 600);
    int differ = 0;
    for (int f = 0; f < 440; f++) {
        EXPECT_GE(out[2 * f], -2048);
        EXPECT_LE(out[2 * f], 2047);
        differ += out[2 * f] != out[2 * f + 1];
    }
    EXPECT_GT(differ, 400);
    for (int f = 440; f < 600; f++)
        EXPECT_EQ(out[2 * f], 0);
}

TEST_F(mixer, memory_playouts_read_little_endian_and_stop_at_the_end) {
    orvo_slots slots(3);
    ASSERT_TRUE(slots.try_wait());
    // Five bytes of mono: two samples, the fifth byte never plays.
    new orvo_audio_playout_mono_memory(bytes({0x34, 0x12, 0xff, 0xff, 0x7f}), 5, &slots);
    std::vector<short> s = play_out(10);
    EXPECT_EQ(s, (std::vector<short>{0x1234, -1}));
    EXPECT_EQ(slots.available(), 2); // still on the delete list
    orvo_audio_object::clear_queues();
    EXPECT_EQ(slots.available(), 3);

    new orvo_audio_playout_stereo_memory(bytes({1, 0, 2, 0, 0, 0x80, 0xff, 0x7f, 9, 9, 9}), 11,
                                         nullptr);
    short out[6];
    orvo_audio_object::mix_buffer(out, 3);
    // Full-scale samples on their own already pass through the curve.
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], soft_saturate(-32768));
    EXPECT_EQ(out[3], soft_saturate(32767));
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 0);
}

TEST_F(mixer, memory_playouts_mix_in_blocks_as_sample_by_sample) {
    std::vector<uint8_t> raw(3001); // odd: the last byte never plays
    unsigned x = 99;
    for (uint8_t &b : raw)
        b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    for (int stereo = 0; stereo < 2; stereo++) {
        auto make = [&]() -> orvo_audio_object * {
            if (stereo)
                return new orvo_audio_playout_stereo_memory(bytes(raw), 3001, nullptr);
            return new orvo_audio_playout_mono_memory(bytes(raw), 3001, nullptr);
        };
        // One by one, straight from fetch_data.
        orvo_audio_object *one = make();
        std::vector<int> want;
        short l, r;
        while (one->fetch_data(&l, &r)) {
            want.push_back(soft_saturate(l));
            want.push_back(soft_saturate(r));
        }
        short frame[2];
        orvo_audio_object::mix_buffer(frame, 1); // finds it finished
        EXPECT_EQ(playing_count_after_clear(), 0);
        EXPECT_EQ(want.size(), stereo ? 1500u : 3000u);

        // The mixer's blocks, in pieces of 7 frames.
        make();
        std::vector<int> got;
        std::vector<short> piece(14);
        for (size_t i = 0; i < want.size() / 2 + 14; i += 7) {
            orvo_audio_object::mix_buffer(piece.data(), 7);
            got.insert(got.end(), piece.begin(), piece.end());
        }
        got.resize(want.size() + 4);
        EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + want.size()), want) << stereo;
        EXPECT_EQ(std::vector<int>(got.end() - 4, got.end()), std::vector<int>(4, 0));
        orvo_audio_object::clear_queues();
    }
}

TEST(mixer_off, sounds_made_while_output_is_off_are_freed_at_once) {
    global_audio_enabled = 0;
    orvo_slots slots(3);
    ASSERT_TRUE(slots.try_wait());
    new orvo_audio_playout_mono_memory(bytes({1, 2, 3, 4}), 4, &slots);
    EXPECT_EQ(slots.available(), 3);
    EXPECT_EQ(orvo_audio_object::playing_count(), 0);
    // The shortcuts for other windows do not even make one.
    play_click_sound();
    play_bump_sound();
    EXPECT_EQ(orvo_audio_object::playing_count(), 0);
}

TEST(slots, three_then_none) {
    orvo_slots slots(3);
    EXPECT_TRUE(slots.try_wait());
    EXPECT_TRUE(slots.try_wait());
    EXPECT_TRUE(slots.try_wait());
    EXPECT_FALSE(slots.try_wait());
    slots.post();
    EXPECT_TRUE(slots.try_wait());
}
