/*
 * Writes and reads the element-only dialect on a stream owned by the caller. The writer keeps a
 * stack of open names, so end_tag can name the element it closes, and a depth for indentation. A
 * single field goes on one line as start tag, escaped value and end tag. The reader works one
 * character at a time: skip_chunk moves past the next '<' and read_block takes the text up to the
 * next '<' or '>'. read_tag, read_data and skip_data combine these two while keeping the reader's
 * stack of open elements in step.
 */
#include "config/orvo_xml.h"

#include "util/buffer.h"
#include "util/plain_text.h"
#include "util/util.h"

#include <cstring>

namespace {

// This text is written in place of a name when end_tag finds no open element.
const char kBogusEndTag[] = "_BOGUS_ENDING_TAG_";

bool printable(int c) {
    return c >= 32 && c <= 126;
}

void write_escaped(FILE *file, const char *text) {
    // Only '<', '>' and '&' are escaped. compact_string on the reading side undoes exactly these
    // three.
    for (const char *p = text; *p; p++) {
        switch (*p) {
        case '<':
            std::fputs("&lt;", file);
            break;
        case '>':
            std::fputs("&gt;", file);
            break;
        case '&':
            std::fputs("&amp;", file);
            break;
        default:
            std::fputc(*p, file);
        }
    }
}

} // namespace

// ---------------------------------------------------------------- writer

void orvo_xml_writer::start_tag(const char *name, int own_line) {
    if (!file || !name)
        return;
    stack.emplace_back(name);
    print_indent();
    std::fputc('<', file);
    write_escaped(file, name);
    // With own_line 0 the stream stays right after '>', so a value and an end_tag(0) follow on the
    // same line.
    std::fputs(own_line ? ">\n" : ">", file);
    depth++;
}

void orvo_xml_writer::end_tag(int indent) {
    if (!file)
        return;
    // depth is lowered before indenting, so the end tag lines up with its start tag.
    depth--;
    if (indent)
        print_indent();
    std::fputs("</", file);
    if (stack.empty()) {
        std::fputs(kBogusEndTag, file);
    } else {
        write_escaped(file, stack.back().c_str());
        stack.pop_back();
    }
    std::fputs(">\n", file);
}

void orvo_xml_writer::write_string(const char *text) {
    if (file && text)
        write_escaped(file, text);
}

void orvo_xml_writer::write_single_field(const char *name, int value) {
    if (!file || !name)
        return;
    // For example, at depth 1 this writes four spaces, "<font_size>10</font_size>" and a newline.
    // end_tag(0) adds no indentation of its own.
    start_tag(name, 0);
    std::fprintf(file, "%d", value);
    end_tag(0);
}

void orvo_xml_writer::write_single_field(const char *name, const char *text) {
    if (!file || !name)
        return;
    // The client's one conversion to 7-bit text: a stray Latin-1 byte
    // becomes a '.' and never cuts the rest of the value off.
    Buffer plain;
    utf8_buffer_print(text, plain);
    start_tag(name, 0);
    write_escaped(file, plain.text);
    end_tag(0);
}

void orvo_xml_writer::print_blank_line() {
    if (file)
        std::fputc('\n', file);
}

void orvo_xml_writer::print_indent() {
    if (!file)
        return;
    for (int i = 0; i < depth; i++)
        std::fputs("    ", file);
}

// ---------------------------------------------------------------- reader

void orvo_xml_reader::push_stack_entry(const char *name) {
    // Dropping the oldest entry keeps the stack at kMaxStackDepth entries or fewer.
    if (static_cast<int>(stack.size()) >= kMaxStackDepth)
        stack.pop_front();
    // Each stored name is cut to at most kMaxNameLength bytes.
    stack.emplace_back(name, strnlen(name, kMaxNameLength));
}

void orvo_xml_reader::pop_stack_entry() {
    if (!stack.empty())
        stack.pop_back();
}

int orvo_xml_reader::skip_chunk() {
    if (!file)
        return 0;
    for (;;) {
        int c = std::getc(file);
        if (c == EOF)
            return 0;
        if (c == '<')
            return 1;
    }
}

// For example, after skip_chunk has consumed the '<' of "<font>Arial</font>", this returns "font"
// and consumes the '>'.
int orvo_xml_reader::read_block(char *text, int size, int /*is_end_tag*/) {
    if (!text || size < 1 || !file)
        return 0;
    int c = std::getc(file);
    if (c != '>' && c != '<') {
        int stored = 0;
        bool bad = false;
        while (c != EOF && c != '>' && c != '<') {
            // Characters beyond size - 1 are still read but dropped. A long value is truncated,
            // but the stream still ends up past its delimiter. Only the stored characters are
            // checked for being printable.
            if (stored < size - 1) {
                text[stored++] = static_cast<char>(c);
                bad = bad || !printable(c);
            }
            c = std::getc(file);
        }
        text[stored] = 0;
        // Reaching EOF before a delimiter, or storing a non-printable byte, gives 0, although text
        // still holds what was stored.
        if (c == EOF || bad)
            return 0;
    } else {
        // A delimiter as the first character gives an empty block; that delimiter has already been
        // consumed.
        text[0] = 0;
    }
    compact_string(text);
    return 1;
}

void orvo_xml_reader::compact_string(char *text) {
    if (!text)
        return;
    char *out = text;
    const char *in = text;
    while (*in) {
        // Decoding in place works because the write position never gets ahead of the read
        // position. Any other entity, such as "&quot;", is copied as it stands.
        if (*in != '&') {
            *out++ = *in++;
        } else if (std::strncmp(in, "&lt;", 4) == 0) {
            *out++ = '<';
            in += 4;
        } else if (std::strncmp(in, "&gt;", 4) == 0) {
            *out++ = '>';
            in += 4;
        } else if (std::strncmp(in, "&amp;", 5) == 0) {
            *out++ = '&';
            in += 5;
        } else {
            *out++ = *in++;
        }
    }
    *out = 0;
}

int orvo_xml_reader::read_tag(char *name, int size) {
    if (!skip_chunk())
        return 0;
    if (!read_block(name, size, 0))
        return 0;
    // An end tag pops its element and returns 0, the same as EOF, so a loop that reads child tags
    // stops at its parent's end tag.
    if (name[0] == '/') {
        pop_stack_entry();
        return 0;
    }
    push_stack_entry(name);
    return 1;
}

int orvo_xml_reader::read_data(int *value) {
    char text[100];
    // The value ends at the '<' of its end tag, and read_block consumes that '<'.
    if (!read_block(text, sizeof text, 0))
        return 0;
    int parsed = 0;
    // *value changes only when is_int accepts the text.
    int ok = is_int(text, &parsed);
    if (ok && value)
        *value = parsed;
    char end[1000];
    // The end tag is read even when the value was rejected, so the stream and the stack stay in
    // step. Its name is not compared with the open element.
    read_block(end, sizeof end, 1);
    pop_stack_entry();
    return ok ? 1 : 0;
}

int orvo_xml_reader::read_data(char *text, int size) {
    if (!text || size <= 0)
        return 0;
    // A longer value is cut to size - 1 characters, and the rest of it is still consumed.
    if (!read_block(text, size, 0))
        return 0;
    char end[1000];
    read_block(end, sizeof end, 1);
    pop_stack_entry();
    return 1;
}

void orvo_xml_reader::skip_data() {
    // Only the nesting depth below the current element matters while
    // skipping, so count it instead of stacking the names of skipped
    // elements: a hostile file cannot make skipping use memory.
    if (stack.empty())
        return;
    char tag[1000];
    long nested = 0;
    // For example, with <a> open and "<b>1</b></a>" ahead: b raises nested to 1, /b lowers it to
    // 0, and /a pops a. EOF or a bad block ends the loop without popping.
    while (skip_chunk() && read_block(tag, sizeof tag, 0)) {
        if (tag[0] != '/') {
            nested++;
        } else if (nested > 0) {
            nested--;
        } else {
            pop_stack_entry();
            return;
        }
    }
}
