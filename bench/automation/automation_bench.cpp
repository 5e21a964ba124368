// Lines of server text per second through the trigger engine, with 0, 100
// and 1,000 enabled triggers (half plain text, half regular expressions) of
// which one matches about 1 % of the lines, each way the engine can match:
// one Hyperscan scan per line, or PCRE2 alone. The lines are those of the
// peers-bench colour corpus with the escapes removed, as the per-line hook
// sees them. This is the floor of what triggers can cost the whole client.
//
// usage: bench_automation [benchmark flags]; VARNHOLM_CORPUS=<file> uses a
// corpus already made by gen_corpus.py instead of making a 5 MB one.
#include "automation/automation_engine.h"
#include "automation/automation_intake.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_corpus() {
    const char *given = std::getenv("VARNHOLM_CORPUS");
    std::string path = given ? given : "/tmp/vh_automation_bench_color.txt";
    if (!given && !std::ifstream(path)) {
        std::string make = std::string("python3 '") + PEERS_BENCH_DIR +
                           "/gen_corpus.py' --variant color --mb 5 --seed 1 -o '" + path + "'";
        if (std::system(make.c_str()) != 0)
            std::fprintf(stderr, "could not make the corpus: %s\n", make.c_str());
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines without their CR LF and SGR escapes.
std::vector<std::string> corpus_lines() {
    std::string stream = read_corpus();
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < stream.size(); i++) {
        char c = stream[i];
        if (c == 0x1b) {
            while (i < stream.size() && !(stream[i] >= '@' && stream[i] <= '~' && stream[i] != '['))
                i++;
        } else if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    return lines;
}

const std::vector<std::string> &lines() {
    static const std::vector<std::string> all = corpus_lines();
    return all;
}

// The pair of words found in the number of lines nearest 1 % of them.
std::string one_percent_phrase() {
    std::map<std::string, int> seen;
    size_t sample = std::min<size_t>(lines().size(), 20000);
    for (size_t i = 0; i < sample; i++) {
        std::istringstream words(lines()[i]);
        std::string a, b;
        std::map<std::string, bool> in_line;
        words >> a;
        while (words >> b) {
            in_line[a + " " + b] = true;
            a = b;
        }
        for (const auto &p : in_line)
            seen[p.first]++;
    }
    std::string best;
    long target = static_cast<long>(sample / 100), distance = -1;
    for (const auto &p : seen) {
        long d = std::labs(p.second - target);
        if (distance < 0 || d < distance) {
            distance = d;
            best = p.first;
        }
    }
    return best;
}

void define_triggers(automation_engine &engine, int count) {
    std::string error;
    if (count == 0)
        return;
    trigger_def hit;
    static const std::string phrase = one_percent_phrase();
    hit.pattern = phrase;
    hit.highlight = 0xFF0000;
    engine.set_trigger(hit, error);
    for (int i = 1; i < count; i++) {
        trigger_def t;
        std::string n = std::to_string(i);
        if (i % 2) {
            t.pattern = "Zorgath" + n + " the";
        } else {
            t.kind = pattern_kind::regex;
            t.pattern = "^(\\w+) tells you (\\d+) qz" + n + "\\b";
        }
        t.commands = {"say $0"};
        engine.set_trigger(t, error);
    }
}

void BM_TriggerLines(benchmark::State &state) {
    automation_engine engine;
    engine.set_use_hyperscan(state.range(1) != 0);
    if (state.range(1) && !trigger_matcher::hyperscan_usable()) {
        state.SkipWithError("Hyperscan cannot run on this processor");
        return;
    }
    define_triggers(engine, static_cast<int>(state.range(0)));
    line_outcome out;
    engine.process_line("", 0, 0, out); // builds the matcher outside the timing
    long matched = 0, total = 0;
    int64_t now = 0;
    for (auto _ : state) {
        for (const std::string &line : lines()) {
            engine.process_line(line.data(), line.size(), now++, out);
            matched += !out.highlights.empty();
        }
        total += static_cast<long>(lines().size());
    }
    state.SetItemsProcessed(total);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["matched %"] =
        total ? 100.0 * static_cast<double>(matched) / static_cast<double>(total) : 0;
}

// What a change to the set costs: the database (or the PCRE2 list) is made
// again on the next line.
void BM_Rebuild(benchmark::State &state) {
    lines();
    line_outcome out;
    for (auto _ : state) {
        automation_engine engine;
        engine.set_use_hyperscan(state.range(1) != 0);
        define_triggers(engine, static_cast<int>(state.range(0)));
        engine.process_line("", 0, 0, out);
    }
}

// The raw corpus, escapes and all, through the intake in the 10,000-byte
// pieces the socket reads, into a display that takes the text and does
// nothing: what holding each line for the triggers costs beside the engine.
struct null_display : intake_display {
    size_t shown = 0;
    void show(const char *, size_t length) override { shown += length; }
    void highlight(int) override {}
    void line_done(const line_outcome &, const std::string &) override {}
};

void BM_IntakeBytes(benchmark::State &state) {
    static const std::string stream = read_corpus();
    automation_engine engine;
    define_triggers(engine, static_cast<int>(state.range(0)));
    engine.prepare();
    automation_intake intake(engine);
    null_display display;
    int64_t now = 0;
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += 10000) {
            size_t n = std::min<size_t>(10000, stream.size() - at);
            intake.feed(stream.data() + at, n, now++, display);
        }
        intake.force(now, display);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

} // namespace

BENCHMARK(BM_IntakeBytes)
    ->ArgNames({"triggers"})
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Rebuild)
    ->ArgNames({"triggers", "hyperscan"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TriggerLines)
    ->ArgNames({"triggers", "hyperscan"})
    ->Args({0, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
