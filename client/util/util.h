// Word and argument helpers, string ownership and the line reader.
// Everything here works on plain 8-bit NUL-terminated byte strings.
#pragma once

#include <cstdio>

// Whitespace for all word helpers: space, tab and line feed (not CR).
inline bool is_word_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

int is_abbrev(const char *word, const char *keyword, int min_length);
int wordcmp(const char *a, const char *b);
const char *next_arg(const char *text);
char *next_arg(char *text);
int is_int(const char *text, int *value);

int safe_strcpy(char *dst, const char *src, int size);
char *copy_string(const char *src);
char *copy_string(const char *src, int n);
void free_string(const char **slot);
const char *replace_string(const char **slot, const char *src);

int fget_line(FILE *file, char *buf, int size);
