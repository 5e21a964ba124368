// Speed of the hot drawing paths: text glyphs, blits and one full repaint of
// a 1920 x 1080 text view. With a display the glyphs are those of the real
// 10-point main font; without one they are synthetic 8 x 19 cells with the
// mix of empty, partial and full ink pixels of antialiased text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_bitmap_wx.h"
#include "gfx/orvo_font.h"

namespace {

// Null until a display is opened; it selects the glyphs and gates the screen copy benchmark.
const orvo_glyph_table *real_font = nullptr;
// The synthetic cell size until the main font's 'M' replaces it; the full repaint places its runs
// on this grid.
int glyph_w = 8, glyph_h = 19;

const orvo_glyph_table &synthetic_font() {
    // Built once on the first call, with seed 7, so every run draws the same glyphs for the 95
    // printable characters 32 to 126.
    static orvo_glyph_table font = [] {
        orvo_glyph_table t;
        std::mt19937 rng(7);
        for (int c = 32; c <= 126; c++) {
            auto *g = new orvo_bitmap(glyph_w, glyph_h);
            for (int y = 0; y < glyph_h; y++)
                for (int x = 0; x < glyph_w; x++) {
                    const unsigned r = rng() % 100;
                    // About 70 % empty, 18 % full ink, 12 % edge pixels.
                    const int k = (c == ' ' || r < 70) ? 0 : r < 88 ? 255 : int(rng() % 254) + 1;
                    g->set_pixel(x, y, orvo_pixel::pack(255, k, k, k));
                }
            t.set_glyph(c, g);
        }
        return t;
    }();
    return font;
}

const orvo_glyph_table &bench_font() {
    return real_font ? *real_font : synthetic_font();
}

std::string sample_line(int length, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (int i = 0; i < length; i++)
        s += char(rng() % 6 == 0 ? ' ' : 33 + rng() % 94);
    return s;
}

void BM_RenderTextTransparent(benchmark::State &state) {
    orvo_bitmap bmp(1920, 1080);
    bmp.Clear(orvo_BLACK);
    const std::string line = sample_line(200, 1);
    for (auto _ : state) {
        // Drawn over the black background at y = 100, the same 200-character line each time.
        bmp.RenderTextTransparent(&bench_font(), line.c_str(), 0, 100, orvo_LIGHT_GREY);
        benchmark::ClobberMemory();
    }
    // Each iteration draws 200 glyphs, so the rate is iterations times 200 per second.
    state.counters["glyphs/s"] = benchmark::Counter(
        double(state.iterations()) * double(line.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderTextTransparent);

void BM_RenderText(benchmark::State &state) {
    orvo_bitmap bmp(1920, 1080);
    const std::string line = sample_line(200, 2);
    for (auto _ : state) {
        bmp.RenderText(&bench_font(), line.c_str(), 0, 100, orvo_LIGHT_GREY, orvo_BLUE);
        benchmark::ClobberMemory();
    }
    state.counters["glyphs/s"] = benchmark::Counter(
        double(state.iterations()) * double(line.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderText);

void BM_DrawBitmap(benchmark::State &state) {
    const int side = int(state.range(0));
    orvo_bitmap dst(1920, 1080), src(side, side);
    dst.Clear(orvo_BLACK);
    src.Clear(orvo_RED);
    for (auto _ : state) {
        // Placed at (100, 50): even the 1000 side ends at x 1100 and y 1050, inside 1920 x 1080.
        dst.DrawBitmap(src, 100, 50);
        benchmark::ClobberMemory();
    }
    // side squared pixels per iteration, e.g. 512 gives 0.262 Mpixels.
    state.counters["Mpixels/s"] = benchmark::Counter(double(state.iterations()) * side * side / 1e6,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBitmap)->Arg(64)->Arg(512)->Arg(1000);

void BM_DrawBitmapNukeAlpha(benchmark::State &state) {
    orvo_bitmap dst(1920, 1080), src(512, 512);
    src.Clear(orvo_RED);
    for (auto _ : state) {
        dst.DrawBitmapNukeAlpha(src, 100, 50);
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels/s"] = benchmark::Counter(double(state.iterations()) * 512 * 512 / 1e6,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBitmapNukeAlpha);

// One full text-view repaint: clear, then 56 lines of 240 characters in
// colour runs of varying length.
void BM_FullTextRepaint1080p(benchmark::State &state) {
    orvo_bitmap bmp(1920, 1080);
    const orvo_color palette[] = {orvo_LIGHT_GREY, orvo_RED,    orvo_GREEN, orvo_YELLOW,
                                  orvo_CYAN,       orvo_PURPLE, orvo_WHITE, orvo_BLUE};
    struct run {
        std::string text;
        int x, y;
        orvo_color color;
    };
    std::vector<run> runs;
    std::mt19937 rng(3);
    // With the synthetic cell, 56 lines of 19 pixels fill 1064 of the 1080 rows and 240 characters
    // of 8 pixels fill the 1920 columns.
    for (int line = 0; line < 56; line++) {
        const std::string text = sample_line(240, 100 + line);
        for (int pos = 0; pos < 240;) {
            // Runs are 4 to 43 characters, cut short by what is left of the line.
            const int len = std::min(240 - pos, 4 + int(rng() % 40));
            runs.push_back(
                {text.substr(pos, len), pos * glyph_w, line * glyph_h, palette[rng() % 8]});
            pos += len;
        }
    }
    // Runs and colours are made before the loop, so only clearing and drawing are timed.
    for (auto _ : state) {
        bmp.Clear(orvo_BLACK);
        for (const run &r : runs)
            bmp.RenderTextTransparent(&bench_font(), r.text.c_str(), r.x, r.y, r.color);
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullTextRepaint1080p)->Unit(benchmark::kMillisecond);

void BM_Clear1080p(benchmark::State &state) {
    orvo_bitmap bmp(1920, 1080);
    for (auto _ : state) {
        bmp.Clear(orvo_BLACK);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear1080p)->Unit(benchmark::kMicrosecond);

// Converting a full-screen picture for the screen, done once per repaint of
// a window that size. Needs the toolkit, so only with a display.
void BM_ScreenCopyConversion1080p(benchmark::State &state) {
    // real_font is set only after the toolkit started, so it doubles as the display check.
    if (!real_font) {
        state.SkipWithError("needs a display");
        return;
    }
    orvo_bitmap bmp(1920, 1080);
    bmp.Clear(orvo_GREY);
    wxBitmap shown;
    for (auto _ : state) {
        orvo_bitmap_to_wx(bmp, shown);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenCopyConversion1080p)->Unit(benchmark::kMillisecond);

void use_real_font_if_possible(int argc, char **argv) {
    if (!std::getenv("DISPLAY"))
        return;
    // The application instance must exist before wxEntryStart; if either step fails the synthetic
    // font and 8 x 19 cell stay.
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return;
    create_global_fonts(10);
    real_font = global_font;
    // The cell becomes the main font's 'M' size, which the full repaint's layout uses.
    global_font->GetCharacterSize('M', &glyph_w, &glyph_h);
}

} // namespace

int main(int argc, char **argv) {
    use_real_font_if_possible(argc, argv);
    std::printf("glyphs: %s, cell %d x %d\n", real_font ? "10-point main font" : "synthetic",
                glyph_w, glyph_h);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
