// The text widgets in a real window under X: colours on screen, selection by
// real mouse events read back from the clipboard, links, the wheel and the
// held-view border, and the session transcript.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "gfx/orvo_font.h"
#include "support/x_wait.h"
#include "text/orvo_main_window.h"
#include "text/orvo_text_hooks.h"

namespace {

// Runs a shell command while the toolkit keeps handling events, so that the
// window can answer the mouse and clipboard requests the command causes;
// returns once the events the command caused have been handled.
std::string run_pumping(const std::string &command) {
    std::atomic<bool> done{false};
    std::string out;
    std::thread worker([&] {
        FILE *p = popen(command.c_str(), "r");
        if (p) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0)
                out.append(buf, n);
            pclose(p);
        }
        done = true;
    });
    x_wait::until([&] { return done.load(); });
    worker.join();
    x_wait::handled();
    return out;
}

struct RecordingHooks : orvo_text_hooks {
    void open_url(const char *url) override { urls.push_back(url); }
    std::vector<std::string> urls;
};

class TextWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        create_global_fonts(10);
        set_text_hooks(&hooks);
        const std::string title = "text windows " + std::to_string(getpid());
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(40, 40), wxSize(520, 320));
        display = new orvo_main_window(frame, wxID_ANY, "main");
        frame->Show();
        display->SetSize(0, 0, 500, 300);
        // The mouse tests aim at screen positions: the frame must be there.
        ASSERT_FALSE(x_wait::window_on_screen(title).empty()) << "frame not on the X server";
    }
    void TearDown() override {
        x_wait::destroy(frame);
        set_text_hooks(nullptr);
    }

    orvo_textctrl &text() { return *display->text_window; }
    int line_height() { return text().store.line_height; }
    int char_width() { return text().store.char_widths['a']; }
    // Screen position of character `offset` of the line `from_bottom` lines
    // above the newest.
    wxPoint screen_at(int from_bottom, int offset) {
        int h = text().GetClientSize().GetHeight();
        int y = h - line_height() - 1 - from_bottom * line_height() + line_height() / 2;
        int x = offset * char_width() + char_width() / 2;
        return text().ClientToScreen(wxPoint(x, y));
    }
    // Presses the button at a and lets it go at b, each step handled before
    // the next.
    void drag(wxPoint a, wxPoint b) {
        xdotool_at(a, "mousedown 1");
        xdotool_at(b, "mouseup 1");
    }
    // Moves the pointer to p, then runs the xdotool action there.
    std::string xdotool_at(wxPoint p, const std::string &action) {
        std::ostringstream cmd;
        cmd << "xdotool mousemove --sync " << p.x << " " << p.y << " " << action;
        return run_pumping(cmd.str());
    }
    std::string primary() { return run_pumping("timeout 5 xclip -o -selection primary"); }

    RecordingHooks hooks;
    wxFrame *frame = nullptr;
    orvo_main_window *display = nullptr;
};

TEST_F(TextWindows, ColouredLinesReachTheScreen) {
    std::string stream = "\x1b[1m\x1b[31mRRRRRRRR\n\x1b[0m\x1b[32mGGGGGGGG";
    display->display_socket_data(stream.data(), static_cast<int>(stream.size()));
    display->refresh_text();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    // The brightest pixel of each character row has the row's colour.
    auto brightest = [&](int from_bottom) {
        wxPoint p = screen_at(from_bottom, 0);
        int best = -1;
        orvo_color c;
        for (int y = p.y - line_height() / 2; y < p.y + line_height() / 2; y++)
            for (int x = p.x; x < p.x + 8 * char_width(); x++) {
                int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (r + g + b > best) {
                    best = r + g + b;
                    c = orvo_color(r, g, b);
                }
            }
        return c;
    };
    auto near = [](const orvo_color &c, int r, int g, int b) {
        return std::abs(c.red - r) <= 4 && std::abs(c.green - g) <= 4 && std::abs(c.blue - b) <= 4;
    };
    orvo_color red, green;
    // Screenshots until the text has been painted, which happens when the
    // toolkit next draws.
    x_wait::until([&] {
        wxString shot = wxFileName::CreateTempFileName("text_shot") + ".png";
        run_pumping(std::string("import -window root ") + shot.ToStdString());
        image = wxImage(shot);
        wxRemoveFile(shot);
        if (!image.IsOk())
            return false;
        red = brightest(1);
        green = brightest(0);
        return near(red, 0xFF, 0x55, 0x55) && near(green, 0x00, 0xAA, 0x00);
    });
    ASSERT_TRUE(image.IsOk());
    EXPECT_NEAR(red.red, 0xFF, 4);
    EXPECT_NEAR(red.green, 0x55, 4);
    EXPECT_NEAR(red.blue, 0x55, 4);
    EXPECT_NEAR(green.red, 0x00, 4);
    EXPECT_NEAR(green.green, 0xAA, 4);
    EXPECT_NEAR(green.blue, 0x00, 4);
}

TEST_F(TextWindows, DragSelectionGoesToTheClipboard) {
    display->write("first line\nsecond line");
    display->refresh_text();
    drag(screen_at(1, 0), screen_at(0, 5));
    EXPECT_EQ(text().store.selection_active, 1);
    EXPECT_EQ(primary(), "first line\nsecond");
    EXPECT_EQ(run_pumping("timeout 5 xclip -o -selection clipboard"), "first line\nsecond");
    // Dragging stopped the view following new text.
    EXPECT_EQ(display->following, 0);
}

TEST_F(TextWindows, ClickingALinkOpensItAndSelectsIt) {
    display->write("see www.example.com/x. now");
    display->refresh_text();
    xdotool_at(screen_at(0, 8), "click 1");
    ASSERT_EQ(hooks.urls.size(), 1u);
    EXPECT_EQ(hooks.urls[0], "www.example.com/x");
    EXPECT_EQ(primary(), "www.example.com/x");
}

TEST_F(TextWindows, DoubleClickTakesAWordAndTripleClickTheLine) {
    display->write("tell Frodo_2 to meet at http://example.org/inn now\nlast");
    display->refresh_text();
    auto clipboard = [&] { return run_pumping("timeout 5 xclip -o -selection clipboard"); };
    xdotool_at(screen_at(1, 7), "click --repeat 2 --delay 60 1");
    EXPECT_EQ(primary(), "Frodo_2");
    EXPECT_EQ(clipboard(), "Frodo_2");
    xdotool_at(screen_at(1, 2), "click --repeat 3 --delay 60 1");
    EXPECT_EQ(primary(), "tell Frodo_2 to meet at http://example.org/inn now");
    EXPECT_EQ(clipboard(), "tell Frodo_2 to meet at http://example.org/inn now");
    EXPECT_TRUE(hooks.urls.empty());

    // On a link the first click opens it, the second only selects.
    xdotool_at(screen_at(1, 30), "click --repeat 2 --delay 60 1");
    EXPECT_EQ(hooks.urls, std::vector<std::string>{"http://example.org/inn"});
    EXPECT_EQ(primary(), "http://example.org/inn");
}

TEST_F(TextWindows, WheelHoldsTheViewAndScrollingBackResumes) {
    for (int i = 0; i < 100; i++)
        display->write(("line " + std::to_string(i) + "\n").c_str());
    display->refresh_text();
    xdotool_at(screen_at(2, 2), "click 4");
    EXPECT_EQ(display->following, 0);
    EXPECT_EQ(text().store.hold_view, 1);
    display->repaint();
    EXPECT_EQ(display->get_bitmap()->get_color(0, 0), orvo_RED);
    EXPECT_EQ(display->get_bitmap()->get_color(1, 1), orvo_color(192, 0, 0));
    run_pumping("xdotool click --repeat 4 --delay 50 5");
    EXPECT_EQ(display->following, 1);
    display->repaint();
    EXPECT_EQ(display->get_bitmap()->get_color(0, 0), orvo_WHITE);
}

TEST_F(TextWindows, HalfPagesHoldTheViewAndTheScrollBarMovesIt) {
    for (int i = 0; i < 100; i++)
        display->write(("line " + std::to_string(i) + "\n").c_str());
    orvo_text_store &s = text().store;
    int visible = text().get_visible_line_count();
    ASSERT_GT(visible, 4);
    display->disable_scrolling(); // as the main window does before paging
    display->scroll_up();
    EXPECT_EQ(display->following, 0);
    EXPECT_EQ(s.view_line, 100 - visible / 2);
    display->write("more\n"); // held: new lines do not move the view
    EXPECT_EQ(s.view_line, 100 - visible / 2);
    display->scroll_down(); // one line short of the end: still held
    EXPECT_EQ(display->following, 0);
    EXPECT_EQ(s.view_line, 100);
    display->scroll_down();
    EXPECT_EQ(display->following, 1);
    EXPECT_EQ(s.view_line, 101);

    wxScrollEvent top(wxEVT_SCROLL_THUMBTRACK, display->scroll_bar->GetId(), 0, wxVERTICAL);
    display->handle_scroll_event(top);
    EXPECT_EQ(display->following, 0);
    EXPECT_EQ(s.view_line, visible); // the bottom line of a view whose top is line 0
    wxScrollEvent end(wxEVT_SCROLL_THUMBTRACK, display->scroll_bar->GetId(), 101, wxVERTICAL);
    display->handle_scroll_event(end);
    EXPECT_EQ(display->following, 1);
    EXPECT_EQ(s.hold_view, 0);
}

// A popup's view is not moved by new text and it never stops following, so
// paging walks from where the view is, not from the newest line.
TEST_F(TextWindows, PopupPagesFromWhereItsViewIs) {
    orvo_text_store &s = text().store;
    s.anchor_top = 1;
    display->keep_following = 1;
    for (int i = 0; i < 100; i++)
        display->write(("line " + std::to_string(i) + "\n").c_str());
    int visible = text().get_visible_line_count();
    int half = visible / 2 < 1 ? 1 : visible / 2;
    ASSERT_GT(visible, 4);
    display->disable_and_set_scroll_position(0);
    EXPECT_EQ(s.view_line, 0);
    display->scroll_down();
    EXPECT_EQ(s.view_line, half);
    display->scroll_down();
    EXPECT_EQ(s.view_line, 2 * half);
    display->scroll_up();
    EXPECT_EQ(s.view_line, half);
    display->disable_scrolling(); // the wheel's first step: a popup keeps following
    display->scroll_up(3);
    EXPECT_EQ(s.view_line, half - std::min(3, half));
    EXPECT_EQ(display->following, 1);
}

// Text diverted into a popup goes straight into its store, while the window
// keeps its old picture; when the diversion ends the new text shows, from
// the line the player's view was on.
TEST_F(TextWindows, DiversionShowsTheNewTextOnlyWhenItEnds) {
    orvo_text_store &s = text().store;
    s.anchor_top = 1;
    display->keep_following = 1;
    for (int i = 0; i < 100; i++)
        display->write(("old " + std::to_string(i) + "\n").c_str());
    display->disable_and_set_scroll_position(5);
    text().repaint();
    const orvo_bitmap before = *text().get_bitmap();

    display->clear_for_diversion();
    std::string fresh;
    for (int i = 0; i < 100; i++)
        fresh += "\x1b[32mnew " + std::to_string(i) + "\n";
    display->display_socket_data(fresh.data(), static_cast<int>(fresh.size()));
    EXPECT_EQ(s.line_text(0), "new 0");
    text().repaint();
    const orvo_bitmap &now = *text().get_bitmap();
    EXPECT_TRUE(std::equal(before.row(0), before.row(0) + before.GetWidth() * before.GetHeight(),
                           now.row(0)))
        << "the old picture did not hold";

    display->end_diversion();
    EXPECT_EQ(s.view_line, 5);
    text().repaint();
    EXPECT_FALSE(std::equal(before.row(0), before.row(0) + before.GetWidth() * before.GetHeight(),
                            now.row(0)));
    // Green text at the top now.
    bool green = false;
    for (int x = 0; x < now.GetWidth() && !green; x++)
        for (int y = 0; y < line_height() && !green; y++)
            green = now.get_color(x, y).green > 0x80 && now.get_color(x, y).red < 0x40;
    EXPECT_TRUE(green);
}

TEST_F(TextWindows, ColourFlashRunsOnTheMainTick) {
    orvo_textctrl &t = text();
    t.SetTextColor(orvo_WHITE, orvo_color(0, 0, 30));
    t.parse_colorflash("FF0000 000000 10");
    EXPECT_EQ(t.background_color, orvo_RED);
    for (int tick = 1; tick <= 10; tick++)
        orvo_embedded_window::animation_update(20);
    EXPECT_EQ(t.background_color, orvo_BLACK);
    orvo_embedded_window::animation_update(20);
    EXPECT_EQ(t.background_color, orvo_color(0, 0, 30));
    EXPECT_FALSE(t.is_animating());
    t.repaint();
    EXPECT_EQ(t.get_bitmap()->get_color(0, 0), orvo_color(0, 0, 30));
}

TEST_F(TextWindows, DebugFillReportsItsSizesUnderTheUsualLabels) {
    display->write("logged ");
    display->set_color(0, 0x31); // closes one render-list node; the fill adds none
    display->write("red\n");
    ::testing::internal::CaptureStdout();
    display->generate_debug_fill_data();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> labels;
    while (std::getline(lines, line))
        labels.push_back(line.substr(0, 28));
    std::vector<std::string> expected = {
        "size of orvo_textctrl_chunk ", "size of orvo_textctrl_line  ",
        "size of wxString            ", "size of orvo_render_list    ",
        "entries in render list      "};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1),
              "entries in render list          1\n");
    orvo_text_store &s = text().store;
    std::string last;
    for (int l = s.last_line; l >= 0 && last.find("characters written") == std::string::npos; l--)
        last = s.line_text(l) + last;
    EXPECT_NE(last.find(" kb)."), std::string::npos) << last;
}

TEST(Transcript, PlainTextOfEveryWriteIsAppended) {
    wxString path = wxFileName::CreateTempFileName("transcript");
    setenv("VARNHOLM_TRANSCRIPT", path.ToStdString().c_str(), 1);
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "transcript");
    auto *display = new orvo_main_window(frame, wxID_ANY, "main");
    unsetenv("VARNHOLM_TRANSCRIPT");
    std::string stream = "\x1b[31mred\x1b[0m text\r\n";
    display->display_socket_data(stream.data(), static_cast<int>(stream.size()));
    display->write("client line\n");
    display->flush_transcript();
    std::ifstream in(path.ToStdString());
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "red text\nclient line\n");
    frame->Destroy();
    wxRemoveFile(path);
}

} // namespace
