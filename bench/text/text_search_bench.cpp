// Searching 100 MB of scrollback, as the find bar does on every key typed,
// and the cost of keeping the matches current while text arrives.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/text/mud_stream.h"
#include "text/orvo_text_store.h"
#include "text/text_search.h"

namespace {

std::string plain_mud_text(size_t bytes) {
    return strip_mud_escapes(make_mud_stream(bytes));
}

const orvo_text_store &hundred_megabytes() {
    static orvo_text_store *store = [] {
        auto *s = new orvo_text_store;
        int widths[256] = {};
        for (int c = 32; c <= 126; c++)
            widths[c] = 8;
        s->set_char_widths(widths);
        s->set_wrap_width(100 * 8);
        std::string text = plain_mud_text(8 << 20);
        while (s->text_size() < (uint64_t(100) << 20))
            s->AppendRawText(text.data(), text.size());
        return s;
    }();
    return *store;
}

// Arguments: which query, and whether case matters.
void BM_Search100MB(benchmark::State &state) {
    static const char *queries[] = {"tell you", "Xyzzy", "goblin", "e"};
    const char *query = queries[state.range(0)];
    const orvo_text_store &store = hundred_megabytes();
    text_search search;
    search.set_query(query, state.range(1) != 0);
    for (auto _ : state) {
        search.run(store);
        benchmark::DoNotOptimize(search.count());
    }
    state.SetLabel(std::string("\"") + query + "\" " + (state.range(1) ? "case" : "any case") +
                   ", " + std::to_string(search.count()) + " matches");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * store.text_size()));
}
BENCHMARK(BM_Search100MB)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// While the find bar is open each tick searches only the new text.
void BM_UpdateAfter10kAppend(benchmark::State &state) {
    orvo_text_store store;
    int widths[256] = {};
    for (int c = 32; c <= 126; c++)
        widths[c] = 8;
    store.set_char_widths(widths);
    store.set_wrap_width(800);
    std::string chunk = plain_mud_text(10000);
    text_search search;
    search.set_query("goblin", false);
    search.run(store);
    for (auto _ : state) {
        store.AppendRawText(chunk.data(), chunk.size());
        search.update(store);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_UpdateAfter10kAppend)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
