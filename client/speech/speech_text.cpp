/*
 * Turns raw server text into what the voice says. clean_speech_line strips escapes, control
 * characters and bytes beyond 7 bits, then trims spaces. speech_line_splitter holds one stream's
 * unfinished line and emits cleaned lines at each line feed, at max_line bytes, or on flush.
 * speech_queue bounds the lines waiting and announces how many were dropped. reading_cursor keeps
 * a bounded history with a movable position, and the sentence builders word the vitals, map and
 * group.
 */
#include "speech/speech_text.h"

#include "status/group_paint.h"
#include "status/vital_stats.h"

#include <algorithm>
#include <cstring>

namespace {

// A line longer than this is spoken in pieces of this size: no line of
// server text may hold the voice (or the memory) forever.
constexpr std::size_t max_line = 2000;

} // namespace

// Example: "\x1b[1;31mHi\tthere  " gives "Hi there". The escape is skipped through its final byte
// 'm', the tab becomes a space, and the trailing spaces are trimmed.
std::string clean_speech_line(const std::string &line) {
    const char *p = line.data();
    const std::size_t n = line.size();
    auto printable = [p](std::size_t i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        return c >= 0x20 && c < 0x7f;
    };
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        // Plain text is copied a stretch at a time.
        std::size_t j = i;
        while (j < n && printable(j))
            ++j;
        out.append(p + i, j - i);
        if (j >= n)
            break;
        const unsigned char c = static_cast<unsigned char>(p[j]);
        i = j + 1;
        if (c == 0x1b) {
            // ESC [ parameters final, or ESC and one byte.
            if (i < n && p[i] == '[') {
                ++i;
                // Parameter bytes are skipped until a final byte in 0x40..0x7e.
                while (i < n && !(static_cast<unsigned char>(p[i]) >= 0x40 &&
                                  static_cast<unsigned char>(p[i]) <= 0x7e))
                    ++i;
            }
            // Skips the final byte, or the single byte after a lone ESC. A sequence cut off at the
            // end leaves i past n, which ends the loop.
            ++i;
        } else if (c == '\t') {
            out += ' ';
        }
        // Other control characters and bytes beyond 7 bits are left out.
    }
    // Empty or all-space output gives "", which the splitter then drops as a blank line.
    const std::size_t e = out.find_last_not_of(' ');
    if (e == std::string::npos)
        return {};
    out.erase(e + 1);
    out.erase(0, out.find_first_not_of(' '));
    return out;
}

void speech_line_splitter::feed(const char *text, std::size_t length,
                                std::vector<std::string> &out) {
    if (!text)
        return;
    // Whole stretches up to the next line feed at a time: every byte of the
    // main display's text passes here, spoken or not.
    while (length > 0) {
        // Capping the take at max_line minus what is pending keeps pending_ at or below max_line.
        // Example: with 1990 bytes pending, a 50-byte run without a line feed takes 10, flushes a
        // 2000-byte piece, and loops with the other 40.
        const std::size_t n = std::min(length, max_line - pending_.size());
        const char *lf = static_cast<const char *>(std::memchr(text, '\n', n));
        const std::size_t take = lf ? std::size_t(lf - text) : n;
        pending_.append(text, take);
        // The line feed is consumed but never kept in the line.
        const std::size_t used = lf ? take + 1 : take;
        text += used;
        length -= used;
        if (lf || pending_.size() >= max_line)
            flush(out);
    }
}

void speech_line_splitter::flush(std::vector<std::string> &out) {
    std::string line = clean_speech_line(pending_);
    pending_.clear();
    if (!line.empty())
        out.push_back(std::move(line));
}

// ---------------------------------------------------------------- queue

void speech_queue::push(std::string line) {
    lines_.push_back(std::move(line));
    // capacity_ is at least 1, so the newest line always survives; each dropped line is counted
    // for the next pop.
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++skipped_;
    }
}

bool speech_queue::pop(std::string &text) {
    if (lines_.empty())
        return false;
    text.clear();
    if (skipped_ > 0) {
        // Example: with capacity 12 and 15 pushes before a pop, this returns "skipped 3 lines. "
        // followed by the oldest line kept.
        text = "skipped " + std::to_string(skipped_) + (skipped_ == 1 ? " line. " : " lines. ");
        skipped_ = 0;
    }
    text += lines_.front();
    lines_.pop_front();
    return true;
}

void speech_queue::clear() {
    lines_.clear();
    skipped_ = 0;
}

// ---------------------------------------------------------------- cursor

void reading_cursor::add(std::string line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_)
        lines_.pop_front();
    // Every new line moves the cursor back to the newest, so reading older lines starts again from
    // the bottom.
    pos_ = lines_.size() - 1;
}

std::string reading_cursor::current() const {
    return lines_.empty() ? std::string() : lines_[pos_];
}

std::string reading_cursor::previous() {
    if (lines_.empty())
        return "no text";
    // At the oldest line the cursor stays put and repeats that line with a "top." prefix.
    if (pos_ == 0)
        return "top. " + lines_[0];
    return lines_[--pos_];
}

std::string reading_cursor::next() {
    if (lines_.empty())
        return "no text";
    if (pos_ + 1 >= lines_.size())
        return "bottom. " + lines_[pos_];
    return lines_[++pos_];
}

void reading_cursor::clear() {
    lines_.clear();
    pos_ = 0;
}

// ---------------------------------------------------------------- sentences

std::string vitals_sentence(const vital_stats &v, bool have_hp) {
    std::string s;
    if (!have_hp) {
        s = "no vitals yet";
    } else {
        s = "health " + std::to_string(v.hp) + " of " + std::to_string(v.hp_max) + ", mana " +
            std::to_string(v.mana) + " of " + std::to_string(v.mana_max) + ", movement " +
            std::to_string(v.move) + " of " + std::to_string(v.move_max);
    }
    // A negative percent leaves the enemy out. The enemy part is still added when no "hp" has come
    // yet.
    if (v.enemy_percent >= 0) {
        std::string name = v.enemy_name.substr(0, 200);
        s += ", enemy " + (name.empty() ? std::string("unknown") : name) + " " +
             std::to_string(v.enemy_percent) + " percent";
    }
    return s;
}

std::string map_sentence(const std::string &area, int exit_mask) {
    static const char *const names[10] = {"north", "northeast", "east", "southeast",
                                          "south", "southwest", "west", "northwest",
                                          "up",    "down"};
    std::string a = clean_speech_line(area.substr(0, 200));
    std::string s = a.empty() ? std::string("Unknown area.") : a + ".";
    if (exit_mask < 0)
        return s + " Exits not known.";
    std::vector<const char *> exits;
    // Bit i selects names[i]. Example: mask 261 (bits 0, 2 and 8) gives north, east and up; bits
    // above 9 are ignored.
    for (int i = 0; i < 10; ++i)
        if (exit_mask & (1 << i))
            exits.push_back(names[i]);
    if (exits.empty())
        return s + " No obvious exits.";
    s += " Exits: ";
    for (std::size_t i = 0; i < exits.size(); ++i) {
        // Items are joined with ", ", and " and " comes before the last one, so a single exit
        // stands alone.
        if (i > 0)
            s += i + 1 == exits.size() ? " and " : ", ";
        s += exits[i];
    }
    return s + ".";
}

std::string group_sentence(const std::vector<hpbar_display_data> &members) {
    if (members.empty())
        return "No group.";
    std::string s = "Group: ";
    for (std::size_t i = 0; i < members.size(); ++i) {
        const hpbar_display_data &m = members[i];
        if (i > 0)
            s += "; ";
        // Names are cut to 200 bytes before cleaning, so a long name cannot swamp the sentence.
        std::string name = clean_speech_line(m.name.substr(0, 200));
        s += (name.empty() ? std::string("unnamed") : name) + ", health " + std::to_string(m.hp) +
             " of " + std::to_string(m.hp_max) + ", mana " + std::to_string(m.mana) + " of " +
             std::to_string(m.mana_max) + ", movement " + std::to_string(m.move) + " of " +
             std::to_string(m.move_max);
    }
    return s + ".";
}
