// Fixed-capacity text accumulator: appends never fail, overlong text is cut
// at 7999 bytes. Used by value for every bounded text the client builds.
#pragma once

#include <cstring>

struct Buffer {
    static constexpr int kCapacity = 8000;

    char text[kCapacity];
    int capacity;
    int length;

    Buffer() { clear(); }

    void clear() {
        capacity = kCapacity;
        length = 0;
        text[0] = 0;
    }

    void append(char c) {
        if (length < capacity - 1) {
            text[length++] = c;
            text[length] = 0;
        }
    }

    void append(const char *s) {
        if (!s)
            return;
        while (*s && length < capacity - 1)
            text[length++] = *s++;
        text[length] = 0;
    }

    void append(const char *s, int n) {
        for (int i = 0; i < n && length < capacity - 1; i++)
            text[length++] = s[i];
        text[length] = 0;
    }
};
