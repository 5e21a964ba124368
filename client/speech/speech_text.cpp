#include "speech/speech_text.h"

#include "status/group_paint.h"
#include "status/vital_stats.h"

#include <cstring>

namespace {

// A line longer than this is spoken in pieces of this size: no line of
// server text may hold the voice (or the memory) forever.
constexpr std::size_t max_line = 2000;

std::string trim(const std::string &s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

} // namespace

std::string clean_speech_line(const std::string &line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == 0x1b) {
            // ESC [ parameters final, or ESC and one byte.
            if (i + 1 < line.size() && line[i + 1] == '[') {
                i += 2;
                while (i < line.size() &&
                       !(static_cast<unsigned char>(line[i]) >= 0x40 &&
                         static_cast<unsigned char>(line[i]) <= 0x7e))
                    ++i;
            } else {
                ++i;
            }
            continue;
        }
        if (c == '\t') {
            out += ' ';
            continue;
        }
        if (c < 0x20 || c >= 0x7f)
            continue;
        out += static_cast<char>(c);
    }
    return trim(out);
}

void speech_line_splitter::feed(const char *text, std::size_t length,
                                std::vector<std::string> &out) {
    if (!text)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\n' || pending_.size() >= max_line) {
            std::string line = clean_speech_line(pending_);
            pending_.clear();
            if (!line.empty())
                out.push_back(std::move(line));
            if (c == '\n')
                continue;
        }
        if (c != '\r')
            pending_ += c;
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
    pos_ = lines_.size() - 1;
}

std::string reading_cursor::current() const {
    return lines_.empty() ? std::string() : lines_[pos_];
}

std::string reading_cursor::previous() {
    if (lines_.empty())
        return "no text";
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
    if (v.enemy_percent >= 0) {
        std::string name = v.enemy_name.substr(0, 200);
        s += ", enemy " + (name.empty() ? std::string("unknown") : name) + " " +
             std::to_string(v.enemy_percent) + " percent";
    }
    return s;
}

std::string map_sentence(const std::string &area, int exit_mask) {
    static const char *const names[10] = {"north", "northeast", "east", "southeast", "south",
                                          "southwest", "west",      "northwest", "up", "down"};
    std::string a = clean_speech_line(area.substr(0, 200));
    std::string s = a.empty() ? std::string("Unknown area.") : a + ".";
    if (exit_mask < 0)
        return s + " Exits not known.";
    std::vector<const char *> exits;
    for (int i = 0; i < 10; ++i)
        if (exit_mask & (1 << i))
            exits.push_back(names[i]);
    if (exits.empty())
        return s + " No obvious exits.";
    s += " Exits: ";
    for (std::size_t i = 0; i < exits.size(); ++i) {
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
        std::string name = clean_speech_line(m.name.substr(0, 200));
        s += (name.empty() ? std::string("unnamed") : name) + ", health " + std::to_string(m.hp) +
             " of " + std::to_string(m.hp_max) + ", mana " + std::to_string(m.mana) + " of " +
             std::to_string(m.mana_max) + ", movement " + std::to_string(m.move) + " of " +
             std::to_string(m.move_max);
    }
    return s + ".";
}
