/*
 * Drives color_flash_list by parsing argument strings with parse_colorflash and then sampling
 * calc_colorflash_color once per tick against the fixed base colour kBase. Each sample moves the
 * flashes on by one tick, and finished flashes drop out so kBase returns. The tests cover fade
 * timing, chained steps, channelwise blending of overlapping flashes, non-positive and very long
 * durations, the kMaxFlashes cap with its replacement counter, malformed input, and the hex colour
 * parser.
 */
#include <gtest/gtest.h>

#include <vector>

#include "text/color_flash.h"

namespace {

const text_rgb kBase = 0x102030;

// Entry i is the colour on tick i, since each calc_colorflash_color call itself advances the list.
std::vector<text_rgb> run(color_flash_list &flashes, int ticks) {
    std::vector<text_rgb> colours;
    for (int i = 0; i < ticks; i++)
        colours.push_back(flashes.calc_colorflash_color(kBase));
    return colours;
}

TEST(ColorFlash, FadesOverDurationPlusOneTicksThenBase) {
    color_flash_list flashes;
    EXPECT_EQ(flashes.parse_colorflash("FF0000 000000 10"), 11);
    std::vector<text_rgb> expected;
    for (int e = 0; e <= 10; e++)
        expected.push_back(static_cast<text_rgb>((10 - e) * 255 / 10) << 16);
    expected.push_back(kBase);
    EXPECT_EQ(run(flashes, 12), expected);
    EXPECT_TRUE(flashes.empty());
}

TEST(ColorFlash, StepsChainFromTheLastTarget) {
    color_flash_list flashes;
    // The second step starts from the first step's target 0000ff, and "zz" is ignored. Five ticks
    // are expected: the third is the 2-step fade's midpoint, 255/2=127 blue.
    EXPECT_EQ(flashes.parse_colorflash("000000 0000ff 2 00ff00 1 zz"), 5);
    EXPECT_EQ(run(flashes, 6),
              (std::vector<text_rgb>{0x000000, 0x00007f, 0x0000ff, 0x0000ff, 0x00ff00, kBase}));
}

TEST(ColorFlash, OverlappingFlashesShowTheLargerChannel) {
    color_flash_list flashes;
    flashes.parse_colorflash("FF0000 FF0000 5");
    flashes.parse_colorflash("00FF40 00FF40 5");
    // Red FF0000 and 00FF40 combine per channel by maximum to FFFF40.
    EXPECT_EQ(flashes.calc_colorflash_color(kBase), 0xFFFF40u);
}

TEST(ColorFlash, ZeroOrNegativeDurationJumpsWithoutDividing) {
    for (const char *args : {"FF0000 00FF00 0", "FF0000 00FF00 -7"}) {
        color_flash_list flashes;
        EXPECT_EQ(flashes.parse_colorflash(args), 1) << args;
        EXPECT_EQ(run(flashes, 2), (std::vector<text_rgb>{0x00FF00, kBase})) << args;
    }
    color_flash_list flashes;
    // Two steps of INT_MAX ticks are expected to report INT_MAX rather than a sum beyond int
    // range.
    EXPECT_EQ(flashes.parse_colorflash("000000 FFFFFF 2147483647 000000 2147483647"), 2147483647);
    EXPECT_EQ(flashes.calc_colorflash_color(kBase), 0u);
}

// The oldest of 32 long flashes is the only red one: the 33rd takes its
// place, and red leaves the background.
TEST(ColorFlash, ANewFlashBeyondThirtyTwoReplacesTheOldest) {
    color_flash_list flashes;
    // The replacement counter is static and shared across lists, so only its change is checked.
    const long replaced = color_flash_list::flashes_replaced();
    flashes.parse_colorflash("800000 800000 100000");
    for (size_t i = 1; i < color_flash_list::kMaxFlashes; i++)
        flashes.parse_colorflash("000080 000080 100000");
    EXPECT_EQ(flashes.calc_colorflash_color(kBase), 0x800080u);
    EXPECT_EQ(color_flash_list::flashes_replaced(), replaced);

    // Each extra flash displaces the oldest one, so the count rises by exactly 1000 while the size
    // stays capped.
    for (int i = 0; i < 1000; i++)
        flashes.parse_colorflash("000080 000080 100000");
    EXPECT_EQ(flashes.size(), color_flash_list::kMaxFlashes);
    EXPECT_EQ(flashes.calc_colorflash_color(kBase), 0x000080u);
    EXPECT_EQ(color_flash_list::flashes_replaced(), replaced + 1000);
}

TEST(ColorFlash, MalformedArgumentsStartNothing) {
    for (const char *args :
         {"", "FF0000", "FF0000 00FF00", "FF0000 00FF00 x", static_cast<const char *>(nullptr)}) {
        color_flash_list flashes;
        EXPECT_EQ(flashes.parse_colorflash(args), -1);
        EXPECT_TRUE(flashes.empty());
    }
}

TEST(ColorFlash, HexColourWords) {
    struct {
        const char *word;
        text_rgb rgb;
    } cases[] = {
        {"ff8000", 0xFF8000}, {"A0b0C0extra", 0xA0B0C0}, {"12345", 0}, {"12345g", 0}, {"", 0},
        {"#ff0000", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(GetColorFromHexString(c.word), c.rgb) << c.word;
}

} // namespace
