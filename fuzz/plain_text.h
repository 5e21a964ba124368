// The conversion of outside text (UTF-8 from the toolkit, logs, clipboard)
// into the client's 7-bit text on arbitrary bytes, shared by the libFuzzer
// target and the replay test. Returns an empty string when every check held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "util/buffer.h"
#include "util/plain_text.h"

inline std::string run_plain_text(const uint8_t *data, size_t size) {
    const char *text = reinterpret_cast<const char *>(data);
    std::string whole;
    utf8_string_print(text, size, whole);
    for (unsigned char c : whole)
        if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126)))
            return "converted text holds a byte outside plain text";
    // Each character comes from at least one byte.
    if (whole.size() > size)
        return "converted text is longer than its input";

    Buffer cut;
    utf8_buffer_print(text, size, cut);
    if (cut.length != static_cast<int>(std::string(cut.text).size()) ||
        std::string(cut.text) != whole.substr(0, Buffer::kCapacity - 1))
        return "buffer conversion differs from the string conversion";

    // A terminated string converts like its bytes up to the terminator.
    std::string terminated(text, size);
    Buffer from_string;
    utf8_buffer_print(terminated.c_str(), from_string);
    Buffer from_prefix;
    utf8_buffer_print(text,
                      terminated.find('\0') == std::string::npos ? size : terminated.find('\0'),
                      from_prefix);
    if (std::string(from_string.text) != from_prefix.text)
        return "terminated conversion differs from the counted one";

    // Plain text stays as it is.
    std::string plain;
    for (size_t i = 0; i < size; i++)
        if (data[i] == '\t' || data[i] == '\n' || data[i] == '\r' ||
            (data[i] >= 32 && data[i] <= 126))
            plain += static_cast<char>(data[i]);
    std::string again;
    utf8_string_print(plain.data(), plain.size(), again);
    if (again != plain)
        return "plain text changed by the conversion";
    return std::string();
}
