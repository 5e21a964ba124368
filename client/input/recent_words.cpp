#include "input/recent_words.h"

#include <algorithm>
#include <cctype>

void recent_words::push(char c) {
    ring_[next_] = c;
    if (++next_ == kKeep) {
        next_ = 0;
        full_ = true;
    }
}

void recent_words::add(const char *text, size_t length) {
    for (size_t i = 0; i < length; i++) {
        const char c = text[i];
        switch (escape_) {
        case 0:
            if (c == 27)
                escape_ = 1;
            else
                push(c);
            break;
        case 1:
            escape_ = c == '[' ? 2 : 0;
            break;
        default:
            if (c >= 0x40 && c <= 0x7E)
                escape_ = 0;
        }
    }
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

// Walks the kept text from its newest byte back, a word at a time.
std::vector<std::string> recent_words::completions(const std::string &prefix, size_t limit) const {
    std::vector<std::string> out;
    const size_t size = full_ ? kKeep : next_;
    std::string word;
    auto at = [&](size_t back) { return ring_[(next_ + kKeep - 1 - back) % kKeep]; };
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
        const char c = at(back);
        if (is_word_char(c))
            word.push_back(c);
        else
            take();
    }
    // The oldest word may have lost its beginning when the text wrapped.
    if (!full_ && out.size() < limit)
        take();
    return out;
}
