// A synthetic but realistic game stream: lines of 40 to 100 characters with
// several colour changes each, room descriptions, prompts and chat, the way
// the server mixes them.
#pragma once

#include <string>

#include "util/nrandom.h"

inline std::string make_mud_stream(size_t bytes, unsigned seed = 42) {
    static const char *words[] = {"the",    "goblin", "strikes", "you",   "hard", "a",    "dark",
                                  "forest", "path",   "leads",   "north", "and",  "east", "shadow",
                                  "gold",   "coins",  "lie",     "here",  "your", "sword"};
    static const char *colors[] = {"\x1b[0m",  "\x1b[1m",  "\x1b[31m", "\x1b[32m",
                                   "\x1b[33m", "\x1b[36m", "\x1b[37m", "\x1b[2m"};
    NRandom rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng.iterate() % static_cast<uint32_t>(n)); };
    std::string out;
    out.reserve(bytes + 200);
    while (out.size() < bytes) {
        int target = 40 + pick(61);
        int written = 0;
        int next_color = pick(20);
        while (written < target) {
            if (next_color-- <= 0) {
                out += colors[pick(8)];
                next_color = 8 + pick(20);
            }
            const char *w = words[pick(20)];
            out += w;
            out += ' ';
            written += static_cast<int>(std::char_traits<char>::length(w)) + 1;
        }
        out += "\x1b[0m\n";
    }
    return out;
}

// The stream's text without its escapes, as a text window stores it.
inline std::string strip_mud_escapes(const std::string &stream) {
    std::string out;
    out.reserve(stream.size());
    bool escape = false;
    for (char c : stream) {
        if (c == 0x1b)
            escape = true;
        else if (escape)
            escape = c == '[' || (c >= '0' && c <= '9');
        else
            out += c;
    }
    return out;
}
