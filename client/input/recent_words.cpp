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

// The text between escapes goes in whole; only the escapes are read a byte
// at a time. Of a run longer than what is kept only its end matters.
void recent_words::add(const char *text, size_t length) {
    if (length > kKeep) {
        text += length - kKeep;
        length = kKeep;
        escape_ = 0;
    }
    size_t i = 0;
    while (i < length) {
        if (escape_ == 1) {
            escape_ = text[i++] == '[' ? 2 : 0;
            continue;
        }
        if (escape_ == 2) {
            if (text[i] >= 0x40 && text[i] <= 0x7E)
                escape_ = 0;
            i++;
            continue;
        }
        const void *esc = std::memchr(text + i, 27, length - i);
        size_t stop = esc ? static_cast<size_t>(static_cast<const char *>(esc) - text) : length;
        push(text + i, stop - i);
        if (!esc)
            break;
        i = stop + 1;
        escape_ = 1;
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
