// Memory a scrollback costs per byte received: feeds a captured stream (the
// peers-bench corpus, made by gen_corpus.py) the way the client reads it,
// 10,000 bytes at a time, through the ANSI interpreter into a text store,
// and prints the growth of the resident set and what the store and the
// render list count of their own, per byte received.
//
// usage: bench_store_footprint <stream file> [width in columns]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/text/resident_bytes.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_store_sink.h"

namespace {

struct display : orvo_store_sink {
    explicit display(int columns) : orvo_store_sink(text), ansi(*this) {
        int widths[256] = {};
        for (int c = 32; c <= 126; c++)
            widths[c] = 8;
        text.set_char_widths(widths);
        text.set_wrap_width(columns * 8);
        text.line_height = 14;
        text.window_height = 1000;
        ansi.reset_colors();
    }
    orvo_text_store text;
    orvo_ansi_interpreter ansi;
};

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <stream file> [columns]\n", argv[0]);
        return 2;
    }
    std::string stream;
    {
        std::ifstream in(argv[1], std::ios::binary);
        stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int columns = argc > 2 ? std::atoi(argv[2]) : 100;
    long before = resident_bytes();
    auto d = std::make_unique<display>(columns);
    for (size_t at = 0; at < stream.size(); at += 10000) {
        size_t n = stream.size() - at < 10000 ? stream.size() - at : 10000;
        d->ansi.display_socket_data(stream.data() + at, static_cast<int>(n));
    }
    d->ansi.rerender_flush();
    long after = resident_bytes();
    double received = static_cast<double>(stream.size());
    std::printf("received %zu bytes, stored %llu bytes of text in %d lines\n", stream.size(),
                static_cast<unsigned long long>(d->text.text_size()), d->text.last_line);
    std::printf("RSS growth per byte received        %.3f\n", (after - before) / received);
    std::printf("store, counted, per byte received   %.3f\n", d->text.heap_bytes() / received);
    std::printf("render list, counted, per byte      %.3f\n",
                d->ansi.render_list().heap_bytes() / received);
    std::printf("render list nodes                   %zu\n", d->ansi.render_list().node_count());
    return 0;
}
