#include "input/recent_words.h"

#include <algorithm>
#include <cctype>
#include <cstring>

void recent_words::push(const char *text, size_t length) {
    while (length > 0) {
        size_t n = std::min(length, kKeep - next_);
        std::memcpy(&ring_[next_], text, n);
        text += n;
        length -= n;
        next_ += n;
        if (next_ == kKeep) {
            next_ = 0;
            full_ = true;
        }
    }
}

// A flood of text pays for one copy a run; the escapes are taken out only
// when the player asks for completions.
void recent_words::add(const char *text, size_t length) {
    if (length > kKeep) {
        text += length - kKeep;
        length = kKeep;
    }
    push(text, length);
}

namespace {

bool starts_without_case(const std::string &word, const std::string &prefix) {
    if (word.size() <= prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); i++)
        if (std::tolower(static_cast<unsigned char>(word[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

// The kept bytes, oldest first, without their escapes. Once the ring has
// wrapped, its oldest word is cut (perhaps inside an escape) and left out.
std::string recent_words::kept_text() const {
    std::string raw = full_ ? ring_.substr(next_) + ring_.substr(0, next_) : ring_.substr(0, next_);
    size_t i = 0;
    if (full_) {
        // Up to the first blank: an escape has none, so a cut one goes too.
        const size_t blank = raw.find_first_of(" \t\r\n");
        i = blank == std::string::npos ? raw.size() : blank + 1;
    }
    std::string out;
    out.reserve(raw.size() - i);
    while (i < raw.size()) {
        if (raw[i] != 27) {
            out.push_back(raw[i++]);
            continue;
        }
        // ESC and one byte, or ESC '[' up to the sequence's final byte.
        i++;
        if (i < raw.size() && raw[i] == '[') {
            i++;
            while (i < raw.size() && !(raw[i] >= 0x40 && raw[i] <= 0x7E))
                i++;
        }
        i++;
    }
    return out;
}

// Walks the kept text from its newest byte back, a word at a time.
std::vector<std::string> recent_words::completions(const std::string &prefix, size_t limit) const {
    std::vector<std::string> out;
    const std::string text = kept_text();
    const size_t size = text.size();
    std::string word;
    auto take = [&] {
        if (word.size() >= kMinLength) {
            std::reverse(word.begin(), word.end());
            if (starts_without_case(word, prefix) &&
                std::find(out.begin(), out.end(), word) == out.end())
                out.push_back(word);
        }
        word.clear();
    };
    for (size_t back = 0; back < size && out.size() < limit; back++) {
        const char c = text[size - 1 - back];
        if (is_word_char(c))
            word.push_back(c);
        else
            take();
    }
    // Once the ring wrapped its cut word was left out, so the oldest word is
    // whole.
    if (out.size() < limit)
        take();
    return out;
}
