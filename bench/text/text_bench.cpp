// Ingest speed, memory per byte of scrollback and re-wrap time of the text
// store behind every text window.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>

#include "bench/text/mud_stream.h"
#include "bench/text/resident_bytes.h"
#include "net/orvo_stream_parser.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_store_sink.h"
#include "text/orvo_text_painter.h"

namespace {

const int kCharWidth = 8;

struct Display : orvo_store_sink {
    Display() : orvo_store_sink(text), ansi(*this) {
        int widths[256] = {};
        for (int c = 32; c <= 126; c++)
            widths[c] = kCharWidth;
        text.set_char_widths(widths);
        text.set_wrap_width(100 * kCharWidth); // 100 columns
        text.line_height = 14;
        text.window_height = 1080;
        many_lines = true; // as a display's window takes them
        ansi.reset_colors();
    }
    // Server data arrives in reads of up to 10000 bytes.
    void feed(const std::string &stream) {
        for (size_t at = 0; at < stream.size(); at += 10000) {
            size_t n = stream.size() - at < 10000 ? stream.size() - at : 10000;
            ansi.display_socket_data(stream.data() + at, static_cast<int>(n));
        }
    }
    bool hears_lines() const override { return false; } // as a display's window

    orvo_text_store text;
    orvo_ansi_interpreter ansi;
};

// The whole way a server read takes: the stream parser cuts it into runs,
// the ANSI display interprets them, the store wraps them.
void feed_through_parser(Display &d, const std::string &stream) {
    struct Route : stream_parser_sink {
        explicit Route(Display &d) : d(d) {}
        void display_socket_data(const char *run, int len) override {
            d.ansi.display_socket_data(run, len);
        }
        void process_tagged_data(const char *, const char *, int) override {}
        void ring_bell() override {}
        void enable_local_echo() override {}
        void disable_local_echo() override {}
        Display &d;
    } route(d);
    orvo_stream_parser parser(route);
    parser.reset(); // as at every connect
    for (size_t at = 0; at < stream.size(); at += 10000) {
        size_t n = stream.size() - at < 10000 ? stream.size() - at : 10000;
        parser.process(stream.data() + at, static_cast<int>(n));
    }
}

size_t count_text_bytes(const std::string &stream) {
    return strip_mud_escapes(stream).size();
}

// Times feeding the stream into a fresh display; feed(display, stream).
// With `line_by_line` the window is given one line a write, as every
// window was before writes of many lines.
template <class Feed>
void time_ingest(benchmark::State &state, const std::string &stream, Feed feed,
                 bool line_by_line = false) {
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<Display>();
        d->many_lines = !line_by_line;
        state.ResumeTiming();
        feed(*d, stream);
        benchmark::DoNotOptimize(d->text.last_line);
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_Ingest(benchmark::State &state) {
    time_ingest(state, make_mud_stream(8 << 20),
                [](Display &d, const std::string &stream) { d.feed(stream); });
}
BENCHMARK(BM_Ingest)->Unit(benchmark::kMillisecond);

// The whole way a server read takes, on the generated stream.
void BM_IngestThroughStreamParser(benchmark::State &state) {
    time_ingest(state, make_mud_stream(8 << 20), feed_through_parser);
}
BENCHMARK(BM_IngestThroughStreamParser)->Unit(benchmark::kMillisecond);

// A captured or generated colour stream (VARNHOLM_COLOUR_CORPUS names the
// file: most lines carry several SGR escapes; a plain one works as well)
// through the stream parser, interpreter and store, as
// BM_IngestThroughStreamParser; skipped without the file. Argument 1 gives
// the window one line a write, 0 many lines.
void BM_IngestColourCorpus(benchmark::State &state) {
    const char *path = std::getenv("VARNHOLM_COLOUR_CORPUS");
    std::string stream;
    if (FILE *f = path ? std::fopen(path, "rb") : nullptr) {
        char buf[1 << 16];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            stream.append(buf, n);
        std::fclose(f);
    }
    if (stream.empty()) {
        state.SkipWithError("set VARNHOLM_COLOUR_CORPUS to a colour stream file");
        return;
    }
    time_ingest(state, stream, feed_through_parser, state.range(0) != 0);
}
BENCHMARK(BM_IngestColourCorpus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Heap bytes (as the allocator counts them) per byte of text retained after
// 50 MB of stream: raw text, wrapped lines and render list together.
void BM_MemoryPerByte(benchmark::State &state) {
    std::string stream = make_mud_stream(50 << 20);
    size_t text_bytes = count_text_bytes(stream);
    for (auto _ : state) {
        // Large pages come from mmap, which the allocator counts apart.
        auto heap = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
        size_t before = heap();
        long rss_before = resident_bytes();
        auto d = std::make_unique<Display>();
        d->feed(stream);
        d->ansi.rerender_flush();
        size_t after = heap();
        state.counters["heap_per_text_byte"] = double(after - before) / double(text_bytes);
        // The allocator counts whole large pages; only what was touched is
        // resident.
        state.counters["rss_per_text_byte"] =
            double(resident_bytes() - rss_before) / double(text_bytes);
        state.counters["counted_per_text_byte"] =
            double(d->text.heap_bytes() + d->ansi.render_list().heap_bytes()) / double(text_bytes);
        state.counters["lines"] = d->text.last_line;
    }
}
BENCHMARK(BM_MemoryPerByte)->Iterations(1)->Unit(benchmark::kMillisecond);

// A width change with 200,000 and with 1,000,000 lines of scrollback.
void BM_Rewrap(benchmark::State &state) {
    Display d;
    std::string stream = make_mud_stream(1 << 20);
    while (d.text.last_line < state.range(0))
        d.feed(stream);
    int widths[2] = {80 * kCharWidth, 100 * kCharWidth};
    int flip = 0;
    for (auto _ : state) {
        d.text.set_wrap_width(widths[flip ^= 1]);
        d.text.recalc_line_sizes();
    }
    state.counters["lines"] = d.text.last_line;
}
BENCHMARK(BM_Rewrap)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Hostile streams: 20 MB given in reads of 10,000 bytes. The time per byte
// must stay that of ordinary text, and the memory (as the store and the
// render list count it) that of the text kept.
void time_hostile(benchmark::State &state, const std::string &stream) {
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<Display>();
        state.ResumeTiming();
        d->feed(stream);
        state.PauseTiming();
        d->ansi.rerender_flush();
        state.counters["kept_per_byte"] =
            double(d->text.heap_bytes() + d->ansi.render_list().heap_bytes()) /
            double(stream.size());
        state.counters["lines"] = d->text.last_line;
        d.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// One line of 20 MB with no line feed, wrapped at 100 columns.
void BM_HostileLongLine(benchmark::State &state) {
    std::string line = strip_mud_escapes(make_mud_stream(21 << 20));
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    line.resize(20 << 20);
    time_hostile(state, line);
}
BENCHMARK(BM_HostileLongLine)->Unit(benchmark::kMillisecond);

// 20 MB of nothing but colour escapes.
void BM_HostileEscapesOnly(benchmark::State &state) {
    static const char *escapes[] = {"\x1b[1;31m", "\x1b[0m", "\x1b[32m", "\x1b[38;5;208m",
                                    "\x1b[2;33m", "\x1b[7m", "\x1b[?25l"};
    std::string stream;
    for (size_t i = 0; stream.size() < (20 << 20); i++)
        stream += escapes[(i * 7 + i / 3) % 7];
    time_hostile(state, stream);
}
BENCHMARK(BM_HostileEscapesOnly)->Unit(benchmark::kMillisecond);

// 20 MB where every character comes in a colour of its own: the colour
// records, not the text, are what is kept.
void BM_HostileColourPerCharacter(benchmark::State &state) {
    static const char *escapes[] = {"\x1b[31m", "\x1b[1;32m", "\x1b[0;33m", "\x1b[2m", "\x1b[36m"};
    std::string stream;
    for (size_t i = 0; stream.size() < (20 << 20); i++) {
        stream += escapes[i % 5];
        stream += i % 80 == 79 ? '\n' : static_cast<char>('a' + i % 26);
    }
    time_hostile(state, stream);
}
BENCHMARK(BM_HostileColourPerCharacter)->Unit(benchmark::kMillisecond);

// One full repaint of a 1920 x 1080 view, with a short and a long
// scrollback: the time must not depend on the length.
void BM_Paint1080p(benchmark::State &state) {
    struct : orvo_glyph_table {
        void fill() {
            for (int c = first_glyph; c <= last_glyph; c++) {
                orvo_bitmap *g = new orvo_bitmap(kCharWidth, 14);
                g->Clear(orvo_BLACK);
                g->DrawFilledRectangle(1, 2, kCharWidth - 2, 11, orvo_WHITE);
                set_glyph(c, g);
            }
        }
    } font;
    font.fill();
    Display d;
    d.text.set_wrap_width(1900);
    std::string stream = make_mud_stream(1 << 20);
    for (int64_t i = 0; i < state.range(0); i++)
        d.feed(stream);
    orvo_bitmap bmp(1920, 1080);
    for (auto _ : state)
        paint_text_store(d.text, bmp, &font, orvo_BLACK);
    state.counters["lines"] = d.text.last_line;
}
BENCHMARK(BM_Paint1080p)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
