// One full map picture at the default and the largest cell size, and one
// frame of a slide (the periodic step plus the window paint).
#include <benchmark/benchmark.h>

#include "automap/automap_model.h"
#include "automap/automap_painter.h"
#include "sample_map.h"

namespace {

void full_map_render(benchmark::State &state) {
    const int s = static_cast<int>(state.range(0));
    const automap_grid g = busy_map();
    orvo_bitmap b(23 * s + 1, 23 * s + 1);
    for (auto _ : state) {
        draw_map_picture(b, g, s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(full_map_render)
    ->Arg(11)
    ->Arg(automap_model::max_cell_size)
    ->Unit(benchmark::kMicrosecond);

// A tick of a slide: the step, then the window picture (blit and marker),
// with and without the compass.
void slide_frame(benchmark::State &state) {
    const int s = static_cast<int>(state.range(0));
    automap_model m(s);
    m.jitter = [](int) { return 0; };
    if (state.range(1))
        m.mouse_event(automap_model::mouse_kind::enter, 5, 5);
    orvo_bitmap out(m.view_size(), m.view_size());
    for (auto _ : state) {
        if (!m.map_in_transition())
            m.display_socket_data("A", 1);
        m.periodic_update();
        m.paint(out, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(slide_frame)
    ->Args({11, 0})
    ->Args({11, 1})
    ->Args({automap_model::max_cell_size, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
