// Finding a web link in a line of text around the character that was clicked.
#pragma once

#include "util/buffer.h"

// 1 if `s` begins with "http://", "https://" or "ftp://".
int is_url_header(const char *s);

// 1 for printable ASCII other than space ! " ' ( ) * < > and `.
int is_allowed_url_char(char c);

// Finds a link that covers character `pos` of `text`. On success appends it
// to `out`, stores the indices of its first and last character and returns 1;
// otherwise returns 0. Mail addresses, words without a full stop and words
// whose last part is not a plausible domain ending are not links.
int extract_url(Buffer &out, const char *text, int pos, int *start, int *end);
