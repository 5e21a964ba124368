// Resizing the main window with every pane on, logged in to the demo world:
// relayout plus a full repaint of every window at 1920 x 1080, and a real
// change of the window's size there (the X server's configure, the size
// event, the layout and the repaint), and a drag of the window's corner
// through 20 sizes, with each step's figures printed. The goal is under
// 16 ms of the client's CPU, one frame, for every step.
//
//   xvfb-run -a -s "-screen 0 2560x1600x24" build/bench/app/resize_bench
#include <benchmark/benchmark.h>

#include "app/main_layout.h"
#include "whole_client.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace whole_client;

orvo_mw *mw = nullptr;

// Counts the paint events the windows get: a full repaint reaches each.
struct paint_counter : wxEventFilter {
    int FilterEvent(wxEvent &event) override {
        if (event.GetEventType() == wxEVT_PAINT)
            paints++;
        return Event_Skip;
    }
    long paints = 0;
} painted;

// The X server draws what the client sends in a process of its own: its
// CPU time counts too. The server is the Xvfb whose display is ours.
pid_t x_server_pid() {
    const char *display = std::getenv("DISPLAY");
    if (!display)
        return -1;
    const std::string wanted = std::string(display).substr(0, std::string(display).find('.'));
    for (const std::string &pid : {x_wait::run_output("pgrep -x Xvfb")}) {
        std::istringstream ids(pid);
        std::string id;
        while (ids >> id) {
            std::ifstream cmdline("/proc/" + id + "/cmdline");
            std::string arg;
            while (std::getline(cmdline, arg, '\0'))
                if (arg == wanted)
                    return std::atoi(id.c_str());
        }
    }
    return -1;
}

// Milliseconds of CPU the process has used (user and system).
double cpu_ms(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; i++) {
        if (i == 14)
            user = std::atof(field.c_str());
        if (i == 15) {
            system = std::atof(field.c_str());
            break;
        }
    }
    return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Per iteration: paint events, and the X server's CPU time.
struct figures {
    explicit figures(benchmark::State &state) : state(state), x(x_server_pid()) {
        paints = painted.paints;
        x_cpu = x > 0 ? cpu_ms(x) : 0;
    }
    ~figures() {
        const double n =
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["paints"] = static_cast<double>(painted.paints - paints) / n;
        if (x > 0)
            state.counters["xserver_cpu_ms"] = (cpu_ms(x) - x_cpu) / n;
    }
    benchmark::State &state;
    pid_t x;
    long paints;
    double x_cpu;
};

void in_layout(benchmark::State &state) {
    every_pane_on(static_cast<int>(state.range(0)));
    join_group(*mw);
    if (!set_client_size(*mw, 1920, 1080))
        state.SkipWithError("the window did not get 1920 x 1080 (is the screen big enough?)");
    drawn();
}

// resize() and a repaint of the whole window, the work a size event does.
void BM_RelayoutAndRepaint(benchmark::State &state) {
    in_layout(state);
    figures f(state);
    for (auto _ : state) {
        mw->request_layout();
        mw->Update();
        drawn();
    }
}

// The window's size changes by a few pixels each time, to and fro.
void BM_WindowResize(benchmark::State &state) {
    in_layout(state);
    figures f(state);
    bool small = false;
    for (auto _ : state) {
        small = !small;
        if (!set_client_size(*mw, small ? 1912 : 1920, small ? 1074 : 1080)) {
            state.SkipWithError("the window did not take its new size");
            break;
        }
        mw->Update();
        drawn();
    }
}

// CPU milliseconds of this process, all its threads, to the microsecond.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wall_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int drag_steps = 20;

// The corner dragged in and out again: 20 sizes, each a few pixels from the
// last, as a hand moves it within a frame.
wxSize drag_size(int step) {
    const int k = step < drag_steps / 2 ? step + 1 : drag_steps - step - 1;
    return wxSize(1920 - 13 * k, 1080 - 7 * k);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration is one drag. Counters: the slowest step of the client's
// CPU and the mean; the median of every step over all drags is printed.
void BM_WindowDrag(benchmark::State &state) {
    in_layout(state);
    figures f(state);
    std::vector<std::vector<double>> cpu(drag_steps), wall(drag_steps);
    double slowest = 0, total = 0;
    for (auto _ : state) {
        for (int i = 0; i < drag_steps; i++) {
            const wxSize size = drag_size(i);
            const double c0 = process_cpu_ms(), w0 = wall_ms();
            if (!set_client_size(*mw, size.GetWidth(), size.GetHeight())) {
                state.SkipWithError("the window did not take its new size");
                return;
            }
            mw->Update();
            drawn();
            const double c = process_cpu_ms() - c0;
            cpu[i].push_back(c);
            wall[i].push_back(wall_ms() - w0);
            slowest = std::max(slowest, c);
            total += c;
        }
    }
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["slowest_step_cpu_ms"] = slowest;
    state.counters["step_cpu_ms"] = total / (n * drag_steps);
    std::printf("drag in layout %d, medians over %d drags:\nstep  size        cpu_ms  wall_ms\n",
                static_cast<int>(state.range(0)), static_cast<int>(n));
    for (int i = 0; i < drag_steps; i++)
        std::printf("%4d  %4d x %4d  %6.2f  %7.2f\n", i + 1, drag_size(i).GetWidth(),
                    drag_size(i).GetHeight(), median(cpu[i]), median(wall[i]));
}

BENCHMARK(BM_RelayoutAndRepaint)
    ->Arg(layout_embedded)
    ->Arg(layout_left_top)
    ->Arg(layout_left_bottom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowResize)
    ->Arg(layout_embedded)
    ->Arg(layout_left_top)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDrag)
    ->Iterations(5)
    ->Arg(layout_embedded)
    ->Arg(layout_left_top)
    ->Arg(layout_left_bottom)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    session client(argc, argv, DEMO_SERVER, wxSize(1920, 1080));
    mw = client.mw;
    if (!mw)
        return 1;
    wxEvtHandler::AddFilter(&painted);
    benchmark::RunSpecifiedBenchmarks();
    wxEvtHandler::RemoveFilter(&painted);
    return 0;
}
