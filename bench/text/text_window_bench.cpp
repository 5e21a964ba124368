// Intake of server text, in MB/s, by where the text routing sends it: the
// main display, a popup window's display (diverted, or appended to) and the
// channel window (a channel tab and "(all)", with and without the copy in
// the main display). Every one is the same ANSI display and store, and each
// should take text as fast as the main window. The channel window is shown
// with "(all)" as the tab the player looks at and the channel's own tab
// hidden, as a player mostly has it: the hidden tab keeps the runs until it
// is shown, so each run is interpreted and stored once, in "(all)". Needs an
// X server (xvfb-run).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <memory>
#include <string>

#include "bench/text/mud_stream.h"
#include "config/vyconfig.h"
#include "gfx/orvo_bitmap_wx.h"
#include "gfx/orvo_font.h"
#include "gfx/orvo_theme.h"
#include "host/text_router.h"
#include "support/recording_client_host.h"
#include "text/channel_subsystem.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_channel_window.h"
#include "text/orvo_popup_manager.h"
#include "text/orvo_text_painter.h"

#include <wx/dcclient.h>

namespace {

const std::string &stream() {
    static const std::string s = make_mud_stream(4 << 20);
    return s;
}

// Server reads of up to 10000 bytes, as the socket delivers them.
void feed(text_router &r) {
    const std::string &s = stream();
    for (size_t at = 0; at < s.size(); at += 10000)
        r.display_socket_data(s.data() + at, int(std::min<size_t>(10000, s.size() - at)));
}

enum class route { main, popup_divert, popup_append, channel, channel_and_main };

void intake(benchmark::State &state, route how) {
    for (auto _ : state) {
        state.PauseTiming();
        auto *frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 700));
        auto *main = new orvo_ansi_display(frame, wxID_ANY, "main");
        main->set_initial_font(global_font);
        main->SetSize(0, 300, 900, 400);
        text_router router(*main);
        recording_client_host host(router);
        host.state = conn_playing;
        auto popups = std::make_unique<orvo_popup_manager>(frame, host);
        auto channels = std::make_unique<orvo_channel_window>(frame);
        router.set_channels(channels.get());
        channels->SetSize(0, 0, 900, 300);
        channels->Show(1);
        const std::string create = "p\nPopup\n100 25\n\n";
        popups->create_window(create.c_str(), int(create.size()));
        VyConfig::SetChannelWindow(1);
        VyConfig::SetChannelDupe(how == route::channel_and_main);
        // The tabs exist already: they are made once, at a channel's first
        // text, and making widgets is not taking text in.
        if (how == route::channel || how == route::channel_and_main) {
            router.channel_divert("chat");
            router.channel_undivert();
        }
        state.ResumeTiming();

        switch (how) {
        case route::main:
            feed(router);
            break;
        case route::popup_divert:
            router.vy_divert("p");
            feed(router);
            router.vy_undivert();
            break;
        case route::popup_append:
            router.vy_append("p");
            feed(router);
            router.vy_unappend();
            break;
        case route::channel:
        case route::channel_and_main:
            router.channel_divert("chat");
            feed(router);
            router.channel_undivert();
            channels->update_all_displays_changed_flag();
            break;
        }

        state.PauseTiming();
        router.set_channels(nullptr);
        popups.reset();
        channels.reset();
        frame->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * stream().size()));
}

void BM_IntakeMain(benchmark::State &s) {
    intake(s, route::main);
}
void BM_IntakePopupDiverted(benchmark::State &s) {
    intake(s, route::popup_divert);
}
void BM_IntakePopupAppended(benchmark::State &s) {
    intake(s, route::popup_append);
}
void BM_IntakeChannelTab(benchmark::State &s) {
    intake(s, route::channel);
}
void BM_IntakeChannelTabAndMain(benchmark::State &s) {
    intake(s, route::channel_and_main);
}
// One paint of the main display (900 x 400) after text arrived: a flood's
// worth (more than a screen, everything scrolls) or a single line. "whole"
// is how every paint used to go: the full re-render, the whole bitmap
// converted to a toolkit bitmap and drawn; "changes" is the window's own
// paint now, which moves what is still shown, draws only new lines and hands
// its pixels to cairo as they are.
enum class paint_way { whole, changes };

void paint(benchmark::State &state, paint_way way, size_t bytes_between) {
    auto *frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(920, 440));
    auto *main = new orvo_ansi_display(frame, wxID_ANY, "main");
    main->set_initial_font(global_font);
    main->SetSize(0, 0, 900, 400);
    frame->Show();
    wxTheApp->ProcessIdle();
    const std::string &s = stream();
    size_t at = 0;
    orvo_textctrl *t = main->text_window;
    orvo_bitmap whole(t->GetClientSize().GetWidth(), t->GetClientSize().GetHeight());
    wxBitmap converted;
    for (auto _ : state) {
        state.PauseTiming();
        size_t n = bytes_between;
        if (at + n > s.size())
            at = 0;
        // Whole lines, so that one line is one line.
        size_t end = s.find('\n', at + n - 1);
        end = end == std::string::npos ? s.size() : end + 1;
        main->display_socket_data(s.data() + at, int(end - at));
        at = end;
        state.ResumeTiming();
        if (way == paint_way::changes) {
            t->repaint();
        } else {
            t->get_visible_line_count(); // the store learns the window's height
            paint_text_store(t->store, whole, global_font, t->background_color);
            orvo_bitmap_to_wx(whole, converted);
            wxClientDC dc(t);
            dc.DrawBitmap(converted, 0, 0, false);
        }
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

void BM_PaintAfterFlood_Whole(benchmark::State &s) {
    paint(s, paint_way::whole, 20000);
}
void BM_PaintAfterFlood_Changes(benchmark::State &s) {
    paint(s, paint_way::changes, 20000);
}
void BM_PaintAfterOneLine_Whole(benchmark::State &s) {
    paint(s, paint_way::whole, 1);
}
void BM_PaintAfterOneLine_Changes(benchmark::State &s) {
    paint(s, paint_way::changes, 1);
}
BENCHMARK(BM_PaintAfterFlood_Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfterFlood_Changes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfterOneLine_Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAfterOneLine_Changes)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_IntakeMain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakePopupDiverted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakePopupAppended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeChannelTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeChannelTabAndMain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return 1;
    wxTheApp->CallOnInit();
    initialize_themes();
    create_global_fonts(10);
    VyConfig::clear_all();
    VyConfig::setup_default_config("");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    VyConfig::clear_all();
    wxEntryCleanup();
    return 0;
}
