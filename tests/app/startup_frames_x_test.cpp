// The program as a player starts it, watched from the X server: from the
// moment its main window is mapped, what the screen shows of the window's
// top strip (the menu bar) is either not drawn yet or already its final
// picture. A window drawn before it was placed, or while it was not on the
// screen, would leave fragments there for a moment at every start.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/wait_until.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// The top strip of a window as the screen shows it, 0xRRGGBB per pixel.
std::vector<unsigned long> strip(Display *d, Window w, int width, int height) {
    std::vector<unsigned long> out;
    XImage *im = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!im)
        return out;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            out.push_back(XGetPixel(im, x, y) & 0xFFFFFF);
    XDestroyImage(im);
    return out;
}

class client_process {
  public:
    client_process() {
        char home[] = "/tmp/varnholm-start-XXXXXX";
        home_ = mkdtemp(home) ? home : "/tmp";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("HOME", home_.c_str(), 1);
            setenv("VARNHOLM_HOST", "127.0.0.1", 1);
            setenv("VARNHOLM_PORT", "1", 1); // nobody listens: it stays disconnected
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(VARNHOLM_BINARY, VARNHOLM_BINARY, static_cast<char *>(nullptr));
            _exit(127);
        }
    }
    ~client_process() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::system(("rm -rf '" + home_ + "'").c_str());
    }

  private:
    std::string home_;
    pid_t pid_ = -1;
};

TEST(startup_frames, the_menu_strip_shows_no_fragments_while_the_window_comes_up) {
    Display *d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    client_process client;

    // The main window: the first window mapped that is not override-redirect.
    Window main = 0;
    auto read_events = [&] {
        rest_a_moment();
        while (XPending(d) && !main) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect)
                main = e.xmap.window;
        }
    };
    ASSERT_TRUE(wait_until([&] { return main != 0; }, read_events))
        << "the client's window never came up";
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, main, &a));
    const int width = a.width, height = 24;

    // Every picture of the strip until it has stayed the same for half a
    // second (or the deadline); the last one is the final picture.
    std::vector<std::vector<unsigned long>> pictures;
    auto unchanged_since = clock_type::now();
    bool gone = false;
    auto capture = [&] {
        std::vector<unsigned long> now = strip(d, main, width, height);
        gone = now.empty();
        if (!gone && (pictures.empty() || now != pictures.back())) {
            pictures.push_back(std::move(now));
            unchanged_since = clock_type::now();
        }
    };
    wait_until(
        [&] {
            return gone || clock_type::now() - unchanged_since > std::chrono::milliseconds(500);
        },
        capture);
    ASSERT_FALSE(pictures.empty());
    const std::vector<unsigned long> &final_picture = pictures.back();
    for (size_t i = 0; i + 1 < pictures.size(); i++) {
        int fragments = 0, first = -1;
        for (size_t p = 0; p < final_picture.size(); p++)
            if (pictures[i][p] != 0 && pictures[i][p] != final_picture[p]) {
                fragments++;
                if (first < 0)
                    first = int(p);
            }
        EXPECT_EQ(fragments, 0) << "picture " << i << " of " << pictures.size() << ", first at ("
                                << first % width << ", " << first / width << ")";
    }
    XCloseDisplay(d);
}

} // namespace
