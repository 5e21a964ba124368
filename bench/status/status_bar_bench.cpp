// The status bar's sky repainted at every animation tick, and full
// repaints of the status bar with its sky and of the group display, drawn
// without a window (glyphs of a typical 7 x 13 button font).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/orvo_glyph_table.h"
#include "status/group_paint.h"
#include "status/sky_paint.h"
#include "status/status_bar_paint.h"
#include "util/nrandom.h"

namespace {

const orvo_glyph_table &button_font() {
    static orvo_glyph_table t = [] {
        orvo_glyph_table f;
        for (int c = orvo_glyph_table::first_glyph; c <= orvo_glyph_table::last_glyph; c++) {
            auto *g = new orvo_bitmap(7, 13);
            g->Clear(orvo_color(c % 3 ? 255 : 0, 128, 0));
            f.set_glyph(c, g);
        }
        return f;
    }();
    return t;
}

const sky_stars &stars() {
    static sky_stars s = [] {
        system_random_generator.init(7);
        sky_stars st;
        generate_stars(st);
        return st;
    }();
    return s;
}

// The sky bar of a 1920-pixel status bar, at dawn (glow, stars, sun and
// moon all drawn), moving a minute each time.
void BM_sky_tick_1920(benchmark::State &state) {
    orvo_bitmap bmp(int(state.range(0)), 19);
    sky_state s;
    s.outdoors = s.sky_visible = 1;
    int minute = 360;
    for (auto _ : state) {
        s.minute_of_day = minute;
        paint_sky(bmp, s, stars());
        minute = minute == 480 ? 330 : minute + 1;
        benchmark::DoNotOptimize(bmp.row(0));
    }
}
BENCHMARK(BM_sky_tick_1920)->Arg(1920)->Unit(benchmark::kMicrosecond);

// Everything the status bar shows: icons, time, ping, padlock and the sky.
void BM_status_bar_full_repaint(benchmark::State &state) {
    const int w = int(state.range(0));
    status_bar_layout l;
    layout_status_bar(l, w, 21, &button_font(), 21);
    status_bar_state st;
    st.update_icons("11111");
    st.time_text = "5:40 am";
    st.ping.record(87);
    orvo_bitmap lock(21, 21), icon(16, 16);
    lock.Clear(orvo_RED);
    icon.Clear(orvo_BLUE);
    status_bar_images images;
    images.lock = &lock;
    for (auto &i : images.icons)
        i = &icon;
    orvo_bitmap bar(w, 21), sky(l.sky_w, l.sky_h);
    sky_state s;
    s.outdoors = s.sky_visible = 1;
    s.minute_of_day = 400;
    for (auto _ : state) {
        paint_status_bar(bar, st, l, &button_font(), true, images, 15, 0);
        paint_sky(sky, s, stars());
        benchmark::DoNotOptimize(bar.row(0));
        benchmark::DoNotOptimize(sky.row(0));
    }
}
BENCHMARK(BM_status_bar_full_repaint)->Arg(800)->Arg(1920)->Unit(benchmark::kMicrosecond);

// The group display, 160 pixels wide, with n members (every third one a
// follower on a small row), in the vertical style.
void BM_group_display_repaint(benchmark::State &state) {
    std::string payload;
    for (int i = 0; i < state.range(0); i++)
        payload += i % 3 == 2 ? "40 60 0 0 90 120 -Hound-\n" : "180 250 60 120 150 180 Member\n";
    const std::vector<hpbar_display_data> members = parse_group(payload.c_str());
    group_look look;
    look.style = 1;
    look.direction = 1;
    look.border = orvo_color(128, 128, 255);
    look.rows = group_rows_for_text_height(13);
    orvo_bitmap bmp(160, group_ysize(members, look.rows));
    for (auto _ : state) {
        paint_group(bmp, members, look, &button_font());
        benchmark::DoNotOptimize(bmp.row(0));
    }
}
BENCHMARK(BM_group_display_repaint)->Arg(3)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// A "group" message parsed from the wire, at the most rows kept.
void BM_group_payload_parse(benchmark::State &state) {
    std::string payload;
    for (int i = 0; i < 1200; i++)
        payload += "180 250 60 120 150 180 Member number " + std::to_string(i) + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_group(payload.c_str()));
}
BENCHMARK(BM_group_payload_parse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
