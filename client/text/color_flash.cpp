/*
 * Parses colour-flash commands into a bounded list of flashes and moves every flash on by one tick
 * per call. parse_colorflash splits its arguments into words and builds an entry whose steps fade,
 * in turn, from the entry's current colour to each target. It puts the entry at the front of the
 * list and drops the back, oldest entry when the list is full. calc_colorflash_color takes the
 * front step of each entry and interpolates each channel linearly by elapsed ticks. It pops a step
 * once its elapsed count reaches its duration and returns the per-channel maximum over the entries
 * it visited.
 */
#include "text/color_flash.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "util/util.h"

// Digits are read most significant first, four bits a shift, so "FF8000" gives 0xFF8000; a null
// pointer or a string shorter than six characters gives 0, because its terminator is not a digit.
text_rgb GetColorFromHexString(const char *s) {
    unsigned v = 0;
    for (int i = 0; i < 6; i++) {
        char c = s ? s[i] : 0;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        v = v << 4 | static_cast<unsigned>(digit);
    }
    return v;
}

namespace {

// Words are cut at is_word_space bytes, and empty words are dropped, so leading, trailing or
// repeated spaces add nothing; a null or empty args gives an empty vector.
std::vector<std::string> split_words(const char *args) {
    std::vector<std::string> words;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(args);
    while (p && *p) {
        while (*p && is_word_space(*p))
            p++;
        const unsigned char *word = p;
        while (*p && !is_word_space(*p))
            p++;
        if (p > word)
            words.emplace_back(reinterpret_cast<const char *>(word), p - word);
    }
    return words;
}

// A step of zero or negative duration still takes one tick (it jumps to its
// colour), so it is counted as one.
int64_t step_ticks(int duration) {
    // For example, duration 10 counts 11 ticks, because the fade runs with elapsed 0 through 10
    // inclusive.
    return (duration > 0 ? int64_t(duration) : 0) + 1;
}

// A weighted average of the target and current channel whose weights sum to duration, which must
// be positive; for example, elapsed 3, remaining 1, target 200, current 0 and duration 4 give 600
// / 4 = 150.
int mix(int elapsed, int target, int remaining, int current, int duration) {
    return static_cast<int>((int64_t(elapsed) * target + int64_t(remaining) * current) / duration);
}

} // namespace

long color_flash_list::replaced_ = 0;

// A trailing colour without a duration is ignored, and the first duration that fails is_int ends
// the list of steps.
int color_flash_list::parse_colorflash(const char *args) {
    std::vector<std::string> words = split_words(args);
    int duration;
    if (words.size() < 3 || !is_int(words[2].c_str(), &duration))
        return -1;
    entry e{GetColorFromHexString(words[0].c_str()), {}};
    e.steps.push_back({GetColorFromHexString(words[1].c_str()), duration, 0});
    int64_t ticks = step_ticks(duration);
    for (size_t i = 3; i + 1 < words.size(); i += 2) {
        if (!is_int(words[i + 1].c_str(), &duration))
            break;
        e.steps.push_back({GetColorFromHexString(words[i].c_str()), duration, 0});
        ticks += step_ticks(duration);
    }
    if (entries_.size() >= kMaxFlashes) {
        entries_.pop_back();
        replaced_++;
    }
    entries_.push_front(std::move(e));
    // Ticks are summed in 64 bits and clamped to INT_MAX; for example, "ff0000 00ff00 5 0000ff 2"
    // gives 6 + 3 = 9.
    return ticks > INT_MAX ? INT_MAX : static_cast<int>(ticks);
}

text_rgb color_flash_list::calc_colorflash_color(text_rgb base) {
    bool visited = false;
    int r = 0, g = 0, b = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // An entry with no steps left is erased here, which invalidates the iterator, so the loop
        // stops and later entries are not advanced this tick.
        if (it->steps.empty()) {
            entries_.erase(it);
            break;
        }
        step &s = it->steps.front();
        text_rgb from = it->current;
        int d = s.duration, e = s.elapsed, remaining = d - e;
        text_rgb now;
        if (d <= 0) {
            now = s.target; // nothing to fade over: show the target at once
        } else {
            now = make_rgb(mix(e, rgb_red(s.target), remaining, rgb_red(from), d),
                           mix(e, rgb_green(s.target), remaining, rgb_green(from), d),
                           mix(e, rgb_blue(s.target), remaining, rgb_blue(from), d));
        }
        // On its last tick (elapsed equal to duration) the step shows its full target; that target
        // then becomes the start of the next step.
        if (remaining <= 0) {
            it->current = s.target;
            it->steps.pop_front();
        } else {
            s.elapsed = e + 1;
        }
        visited = true;
        r = std::max(r, rgb_red(now));
        g = std::max(g, rgb_green(now));
        b = std::max(b, rgb_blue(now));
    }
    return visited ? make_rgb(r, g, b) : base;
}
