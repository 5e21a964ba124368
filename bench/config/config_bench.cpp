// How long loading and saving settings takes: the save runs on the user
// interface thread every five minutes, the load at every login.
#include "config/orvo_xml.h"
#include "config/vyconfig.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace {

// Called by nftw for each entry; under FTW_DEPTH a directory's contents come before the directory,
// so remove() finds it empty, and a nonzero return stops the walk.
int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return ::remove(path);
}

// A private home directory for the length of one benchmark.
struct temporary_home {
    temporary_home() {
        char pattern[] = "/tmp/vh_config_bench.XXXXXX";
        // mkdtemp fills in the XXXXXX of pattern in place; if it fails, HOME becomes
        // "/nonexistent" and the benchmark still runs.
        path = ::mkdtemp(pattern) ? pattern : "/nonexistent";
        ::setenv("HOME", path.c_str(), 1);
        // HOME is set before clearing and loading, so the load reads the settings under the new
        // directory.
        VyConfig::clear_all();
        load_system_config();
    }
    ~temporary_home() {
        // nftw removes the tree bottom up, with FTW_PHYS so symbolic links are removed, not
        // followed, and at most 16 directories held open.
        VyConfig::clear_all();
        ::nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    }
    std::string path;
};

// Each entry gets its own name and width, "window 0", "window 1" and so on.
void add_popups(int count) {
    for (int i = 0; i < count; i++) {
        popup_data d;
        d.name = "window " + std::to_string(i);
        d.width = i;
        VyConfig::SavePopupData(d);
    }
}

void BM_LoginLoadsProfile(benchmark::State &state) {
    // The profile with range(0) popups is saved once, before timing; only the clear and reload are
    // timed.
    temporary_home home;
    VyConfig::UseConfig("Bench");
    add_popups(static_cast<int>(state.range(0)));
    save_system_config();
    for (auto _ : state) {
        VyConfig::clear_all();
        VyConfig::UseConfig("Bench");
        benchmark::DoNotOptimize(VyConfig::current_config());
    }
}
BENCHMARK(BM_LoginLoadsProfile)->Arg(0)->Arg(500);

void BM_SaveAllProfiles(benchmark::State &state) {
    temporary_home home;
    // range(0) profiles of 10 popups each, so Arg(20) saves 200 popups on every iteration.
    for (int i = 0; i < state.range(0); i++) {
        VyConfig::UseConfig("Player" + std::to_string(i));
        add_popups(10);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VyConfig::save_system_config_file());
}
BENCHMARK(BM_SaveAllProfiles)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_SkipEnormousElement(benchmark::State &state) {
    // With range(0) = 1 << 20 the text is 1,048,576 + 35 = 1,048,611 bytes: 5 for "<big>", 14 for
    // "<a>1</a></big>", 16 for "<after>2</after>".
    std::string text = "<big>" + std::string(static_cast<size_t>(state.range(0)), 'x') +
                       "<a>1</a></big><after>2</after>";
    for (auto _ : state) {
        // A new stream each iteration, so the reader always starts at byte 0 of the text.
        FILE *file = fmemopen(&text[0], text.size(), "rb");
        orvo_xml_reader reader(file);
        char tag[100];
        reader.read_tag(tag, sizeof tag);
        reader.skip_data();
        // Keeping this read's result live stops the skip before it from being optimised away.
        benchmark::DoNotOptimize(reader.read_tag(tag, sizeof tag));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SkipEnormousElement)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
