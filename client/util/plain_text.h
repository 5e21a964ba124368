// The one conversion of outside text into the client's 7-bit text: tab, line
// feed, carriage return and the printable ASCII characters are kept, every
// other character becomes one '.'. The input is UTF-8 as the toolkit hands it
// over, decoded leniently so that stray bytes never stop the conversion.
#pragma once

#include <cstddef>
#include <string>

#include "util/buffer.h"

// Appends to `out`, cut like every Buffer at 7999 bytes.
void utf8_buffer_print(const char *utf8, size_t length, Buffer &out);
void utf8_buffer_print(const char *utf8, Buffer &out);

// Appends to `out` without a length limit; for the clipboard, the logs and
// re-rendering, where cutting would lose text.
void utf8_string_print(const char *utf8, size_t length, std::string &out);
