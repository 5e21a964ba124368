#include "net/orvo_stream_parser.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned char IAC = 0xFF;
constexpr unsigned char WILL = 0xFB;
constexpr unsigned char WONT = 0xFC;
constexpr unsigned char DO = 0xFD;
constexpr unsigned char DONT = 0xFE;
constexpr unsigned char TELOPT_ECHO = 1;
constexpr unsigned char BEL = 0x07;

// Bytes that end a stretch of plain text.
struct special_table {
    bool special[256] = {};
    constexpr special_table() : special() {
        special[IAC] = true;
        special[BEL] = true;
        special[static_cast<unsigned char>(';')] = true;
    }
};
constexpr special_table kSpecial;

// How many of the n bytes at p come before the first special one; sixteen
// at a time where SSE2 is there, since special bytes are rare in text.
int plain_prefix(const unsigned char *p, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i iac = _mm_set1_epi8(static_cast<char>(IAC)), bel = _mm_set1_epi8(BEL),
                  semicolon = _mm_set1_epi8(';');
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, iac), _mm_cmpeq_epi8(v, bel)),
                                   _mm_cmpeq_epi8(v, semicolon));
        if (int mask = _mm_movemask_epi8(hit))
            return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (i < n && !kSpecial.special[p[i]])
        i++;
    return i;
}

} // namespace

void orvo_stream_parser::reset() {
    parse_state = text;
    tag_index = 0;
    tag_name[0] = 0;
    end_tag_name[0] = 0;
}

void orvo_stream_parser::flush(run_buffer &run) {
    if (run.count > 0) {
        run.text[run.count] = 0;
        int n = run.count;
        run.count = 0;
        sink_.display_socket_data(run.text, n);
    }
}

void orvo_stream_parser::append_run(run_buffer &run, char c) {
    run.text[run.count++] = c;
    if (run.count == kRunSize)
        flush(run);
}

// Copies the plain bytes at the start of p into the run in blocks; returns how
// many bytes it consumed (it stops before the first special byte).
int orvo_stream_parser::scan_text(run_buffer &run, const unsigned char *p, int n) {
    int i = plain_prefix(p, n);
    int done = 0;
    while (done < i) {
        int room = kRunSize - run.count;
        int take = i - done < room ? i - done : room;
        std::memcpy(run.text + run.count, p + done, static_cast<size_t>(take));
        run.count += take;
        done += take;
        if (run.count == kRunSize)
            flush(run);
    }
    return i;
}

void orvo_stream_parser::on_text_byte(run_buffer &run, unsigned char c) {
    if (c == IAC) {
        flush(run);
        parse_state = telnet_cmd;
    } else if (c == BEL) {
        sink_.ring_bell();
    } else if (c == ';') {
        // The run is handed on only once a tag really begins: coloured text
        // carries a ';' in most escapes ("\e[1;32m"), and cutting the run
        // there would split nearly every escape between two runs.
        parse_state = tag_type;
    } else {
        append_run(run, static_cast<char>(c));
    }
}

void orvo_stream_parser::on_telnet_option(run_buffer &run, unsigned char c) {
    if (c == TELOPT_ECHO) {
        flush(run);
        if (telnet_command == DONT) {
            sink_.display_socket_data("\n", 1);
            sink_.disable_local_echo();
        } else if (telnet_command == DO) {
            sink_.enable_local_echo();
        }
    }
    parse_state = text;
}

void orvo_stream_parser::on_tag_type(run_buffer &run, unsigned char c) {
    switch (c) {
    case ';':
        append_run(run, ';');
        parse_state = text;
        break;
    case 't':
    case 's':
        flush(run); // the text before the tag is shown before the tag acts
        tag_index = 0;
        tag_name[0] = 0;
        end_tag_name[0] = 0;
        parse_state = c == 't' ? tag_without_args_name : tag_with_args_name;
        break;
    case 'e':
        flush(run);
        tag_index = 0;
        end_tag_name[0] = 0;
        parse_state = end_tag;
        break;
    default:
        append_run(run, ';');
        append_run(run, static_cast<char>(c));
        parse_state = text;
        break;
    }
}

void orvo_stream_parser::on_name_byte(unsigned char c, int next_state_on_semicolon) {
    if (c == ';') {
        tag_name[tag_index] = 0;
        tag_index = 0;
        if (next_state_on_semicolon == tag_arguments) {
            parse_state = tag_arguments;
            tag_args[0] = 0;
        } else {
            parse_state = text;
            sink_.process_tagged_data(tag_name, "", 0);
            tag_name[0] = 0;
        }
        return;
    }
    tag_name[tag_index++] = static_cast<char>(c);
    if (tag_index == kNameSize - 1) {
        // Too long to be a tag: forget it; what follows arrives as text.
        parse_state = text;
        tag_index = 0;
        tag_name[0] = 0;
    }
}

void orvo_stream_parser::on_argument_byte(unsigned char c) {
    if (c == ';') {
        tag_args[tag_index] = 0;
        int len = tag_index;
        tag_index = 0;
        parse_state = tag_type;
        sink_.process_tagged_data(tag_name, tag_args, len);
        return;
    }
    if (c == '\r')
        return;
    tag_args[tag_index++] = static_cast<char>(c);
    if (tag_index == kArgsSize) {
        parse_state = text;
        tag_args[0] = 0;
        tag_index = 0;
        end_tag_name[0] = 0;
    }
}

void orvo_stream_parser::on_end_tag_byte(unsigned char c) {
    if (c == ';') {
        parse_state = text;
        tag_index = 0;
        tag_name[0] = 0;
        end_tag_name[0] = 0;
        return;
    }
    end_tag_name[tag_index++] = static_cast<char>(c);
    if (tag_index == kNameSize - 1) {
        parse_state = text;
        tag_index = 0;
        end_tag_name[0] = 0;
    } else {
        end_tag_name[tag_index] = 0;
    }
}

void orvo_stream_parser::process(const char *data, int len) {
    if (!data || len <= 0)
        return;
    run_buffer run;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data);
    int i = 0;
    while (i < len) {
        unsigned char c = p[i];
        switch (parse_state) {
        case text:
            if (!kSpecial.special[c]) {
                i += scan_text(run, p + i, len - i);
                continue;
            }
            on_text_byte(run, c);
            break;
        case telnet_cmd:
            telnet_command = c;
            parse_state = (c == WILL || c == WONT || c == DO || c == DONT) ? telnet_option : text;
            break;
        case telnet_option:
            on_telnet_option(run, c);
            break;
        case tag_type:
            // Most often the ';' of a colour escape ("\e[1;32m"): it and
            // the byte after it are text, added here without two calls.
            if (c != 't' && c != 's' && c != 'e' && c != ';' && run.count + 2 < kRunSize) {
                run.text[run.count++] = ';';
                run.text[run.count++] = static_cast<char>(c);
                parse_state = text;
                break;
            }
            on_tag_type(run, c);
            break;
        case tag_without_args_name:
            on_name_byte(c, text);
            break;
        case tag_with_args_name:
            on_name_byte(c, tag_arguments);
            break;
        case tag_arguments:
            on_argument_byte(c);
            break;
        case end_tag:
            on_end_tag_byte(c);
            break;
        default:
            break; // idle until a connection resets the parser
        }
        i++;
    }
    flush(run);
}
