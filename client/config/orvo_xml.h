// The client's own XML dialect for its data files: elements only, no
// attributes, printable ASCII values, one element per line, four spaces of
// indentation per level. Neither class opens or closes files; callers own
// the streams and write or skip the prolog line themselves.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

class orvo_xml_writer {
  public:
    explicit orvo_xml_writer(FILE *file) : file(file) {}

    void start_tag(const char *name, int own_line);
    void end_tag(int indent);
    void write_string(const char *text);
    void write_single_field(const char *name, int value);
    void write_single_field(const char *name, const char *text);
    void write_single_field(const char *name, const std::string &text) {
        write_single_field(name, text.c_str());
    }
    void print_blank_line();
    void print_indent();

    int depth = 0;
    std::vector<std::string> stack; // open elements, innermost last
    FILE *file;                     // not owned; null makes every call a no-op
};

class orvo_xml_reader {
  public:
    explicit orvo_xml_reader(FILE *file) : file(file) {}

    int read_tag(char *name, int size);
    int read_data(int *value);
    int read_data(char *text, int size);
    void skip_data();
    int skip_chunk();
    int read_block(char *text, int size, int is_end_tag);
    static void compact_string(char *text);
    void pop_stack_entry();

    // Elements whose start tag was read and whose end tag was not yet
    // consumed, innermost last. Only the top matters to the dialect, so a
    // damaged file that keeps opening elements sheds the oldest entries
    // instead of growing without bound.
    std::deque<std::string> stack;
    FILE *file; // not owned

    static constexpr int kMaxStackDepth = 1000;
    static constexpr int kMaxNameLength = 7999;

  private:
    void push_stack_entry(const char *name);
};
