// Background colour flashes requested by the server: each flash fades from a
// start colour through a list of (target colour, duration in ticks) steps.
// Several flashes may run at once; the background shows the brightest value
// of each channel over them.
#pragma once

#include <cstddef>
#include <deque>
#include <list>

#include "text/text_rgb.h"

// The colour of the first six characters of `s` read as a hexadecimal
// number; black unless all six are hexadecimal digits.
text_rgb GetColorFromHexString(const char *s);

class color_flash_list {
  public:
    // Flashes running at once; a new one beyond them replaces the oldest, so
    // a server cannot make every tick walk an ever longer list.
    static constexpr size_t kMaxFlashes = 32;

    // Starts a flash from "start target duration [target duration]...".
    // Returns the number of ticks it lasts, or -1 when the arguments are
    // malformed and nothing was started.
    int parse_colorflash(const char *args);
    // How many flashes, in every list of the process, gave way to a newer
    // one: the main window tells the player the first time it grows.
    static long flashes_replaced() { return replaced_; }
    size_t size() const { return entries_.size(); }

    // One tick of every flash; returns the colour to paint, or `base` when
    // no flash is left.
    text_rgb calc_colorflash_color(text_rgb base);

    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    struct step {
        text_rgb target;
        int duration;
        int elapsed;
    };
    struct entry {
        text_rgb current;
        std::deque<step> steps;
    };
    std::list<entry> entries_; // newest first
    static long replaced_;
};
