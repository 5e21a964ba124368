// The words of recent server text, for completing a word in the command
// line (Tab). Only the last stretch of text is kept, as it came; its escapes
// are taken out and the words picked out of it when the player asks, so the
// flow of text pays only for a copy.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class recent_words {
  public:
    static constexpr size_t kKeep = 32768; // bytes of text kept
    static constexpr size_t kMinLength = 2;

    // Server text with its escapes (a sequence may be cut between calls).
    void add(const char *text, size_t length);
    // The words that begin with `prefix` (letters compared without case)
    // and are longer than it, newest first, each once, at most `limit`.
    std::vector<std::string> completions(const std::string &prefix, size_t limit = 64) const;

  private:
    void push(const char *text, size_t length);
    std::string kept_text() const;

    std::string ring_ = std::string(kKeep, ' ');
    size_t next_ = 0; // where the next byte goes
    bool full_ = false;
};

// A word character: letters, digits, '_' and the bytes of UTF-8 characters.
inline bool is_word_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0x80;
}
