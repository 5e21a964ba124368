// Repaint costs of the themed parts: the vital statistics strip, a row of
// themed buttons (their five pictures and a paint), the main window's
// background and picture, and an animation tick with nothing flashing.
// With a display the text is the real 10-point button font; without one,
// synthetic 7 x 15 glyphs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "gfx/backgrounds.h"
#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_embedded_window.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "status/status_paint.h"

namespace {

// Every benchmark draws its text with this table. main sets it before any benchmark runs, to
// either the synthetic table or the real button font.
const orvo_glyph_table *font = nullptr;

const orvo_glyph_table *synthetic_font() {
    // The static is built once, on the first call. It has a 7 x 15 glyph for each printable ASCII
    // code from 32 to 126.
    static orvo_glyph_table table = [] {
        orvo_glyph_table t;
        for (int c = 32; c <= 126; c++) {
            auto *g = new orvo_bitmap(7, 15);
            for (int y = 0; y < 15; y++)
                for (int x = 0; x < 7; x++) {
                    // A pixel is white (255) when (x * 7 + y * 3 + c) % 4 == 0 and black
                    // otherwise, and the space glyph stays wholly black. For example, 'A' (65) at
                    // x 0, y 1 gives 0 + 3 + 65 = 68, which is divisible by 4, so that pixel is
                    // lit.
                    const int k = c != ' ' && (x * 7 + y * 3 + c) % 4 == 0 ? 255 : 0;
                    g->set_pixel(x, y, orvo_pixel::pack(255, k, k, k));
                }
            t.set_glyph(c, g);
        }
        return t;
    }();
    // Every call returns the same address, so main can tell which font was chosen by comparing
    // pointers.
    return &table;
}

vital_stats busy_stats() {
    vital_stats s;
    // All three bars are switched on and filled, so a repaint draws every part of the strip.
    s.hp_bars_enabled = s.exp_display_enabled = s.enemy_bar_enabled = 1;
    s.display_hp("1234 2500 567 1000 2000 2000");
    s.display_enemy_hp("63 a practice dummy of straw and sackcloth", status_options{});
    s.display_xp_percentages("950 720 400 133 90 12 5 1");
    return s;
}

void BM_StatusRepaint(benchmark::State &state) {
    const int w = 984, h = int(state.range(0));
    vital_stats s = busy_stats();
    // Below 42 pixels the enemy bar is switched off, so the 21-pixel case paints the strip without
    // it and the 42-pixel case with it.
    if (h < 42)
        s.enemy_bar_enabled = 0;
    status_layout l;
    // The layout is computed once, outside the loop, so only paint_status is timed.
    layout_status(l, w, h, s, font);
    orvo_bitmap bmp(w, h);
    for (auto _ : state) {
        paint_status(bmp, s, l, font, 15, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StatusRepaint)->Arg(21)->Arg(42)->Unit(benchmark::kMicrosecond);

// Ten 90 x 22 buttons, as in a function-key bar.
constexpr int row_buttons = 10;

// Each iteration renders the pictures for all ten buttons. The first button alone gets true for
// the sixth argument, and the fifth argument alternates between 0 and 1.
void BM_ButtonRowPictures(benchmark::State &state) {
    for (auto _ : state) {
        for (int i = 0; i < row_buttons; i++) {
            button_pictures p =
                render_button_pictures(90, 22, "F5 look", i % 2, i == 0, button_theme_blue, font);
            benchmark::DoNotOptimize(p.normal.row(0));
        }
    }
}
BENCHMARK(BM_ButtonRowPictures)->Unit(benchmark::kMicrosecond);

void BM_ButtonRowPaint(benchmark::State &state) {
    // The pictures are rendered before timing starts. The loop then only blits each button's
    // normal_hover picture into one shared 90 x 22 bitmap at 0, 0.
    std::vector<button_pictures> row;
    for (int i = 0; i < row_buttons; i++)
        row.push_back(render_button_pictures(90, 22, "F5 look", 0, 1, button_theme_blue, font));
    orvo_bitmap shown(90, 22);
    for (auto _ : state) {
        for (const button_pictures &p : row)
            shown.DrawBitmap(p.normal_hover, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ButtonRowPaint)->Unit(benchmark::kMicrosecond);

void BM_BackgroundRebuild(benchmark::State &state) {
    const int style = int(state.range(0));
    orvo_bitmap pic(1024, 768);
    for (auto _ : state) {
        paint_background_style(pic, style, background_theme_red);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackgroundRebuild)
    ->Arg(background_maze2)
    ->Arg(background_bubbles)
    ->Unit(benchmark::kMillisecond);

void BM_MainWindowPicture(benchmark::State &state) {
    orvo_background bg;
    // The background is built once, outside the loop, so the timed part is only
    // compose_main_background writing into out.
    bg.redraw(984, 728, background_maze2, 2, 1);
    orvo_bitmap logo(192, 43);
    logo.Clear(orvo_WHITE);
    const logo_placement place = place_logo(0, 984, 728, 120, 15, 192, 43);
    orvo_bitmap out;
    for (auto _ : state) {
        compose_main_background(out, 984, 728, bg.picture(), &logo, font, "www.varnholm.net", place,
                                button_theme_blue);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MainWindowPicture)->Unit(benchmark::kMillisecond);

// What every main tick pays for animation when no window flashes.
void BM_AnimationTickIdle(benchmark::State &state) {
    for (auto _ : state)
        orvo_embedded_window::animation_update(20);
    // The counter is read after the loop, so a nonzero value shows that windows were still listed
    // during the timed ticks.
    state.counters["animating"] = orvo_embedded_window::animation_list_length();
}
BENCHMARK(BM_AnimationTickIdle)->Unit(benchmark::kNanosecond);

void use_real_font_if_possible(int argc, char **argv) {
    // The synthetic font is set first, so each early return below leaves a usable font. The real
    // font replaces it only when DISPLAY is set and wxWidgets starts.
    font = synthetic_font();
    if (!std::getenv("DISPLAY"))
        return;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return;
    create_global_fonts(10);
    font = global_button_large_font;
}

} // namespace

int main(int argc, char **argv) {
    initialize_themes();
    // The font is chosen here, before benchmark::Initialize, so every benchmark sees a non-null
    // font.
    use_real_font_if_possible(argc, argv);
    std::printf("glyphs: %s\n",
                font == synthetic_font() ? "synthetic 7 x 15" : "10-point button font");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
