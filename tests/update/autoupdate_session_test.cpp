// The "autoupdate" tag and "&Check for Updates" without a window: real
// downloads from a web server on loopback, the downloader's callbacks handed
// to this thread as the user-interface thread.
#include "update/autoupdate_session.h"

#include "net/orvo_download.h"
#include "support/recording_client_host.h"
#include "support/wait_until.h"
#include "update_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace {

// The dialog's part: work posted from the download thread waits in a queue
// until the test, in the role of the user-interface thread, runs it.
struct queue_shell : autoupdate_shell {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> work;
    autoupdate_session *session = nullptr;
    std::vector<int> progress;
    int cancels = 0;
    int layouts = 0;
    int hides = 0;

    void post_to_ui(std::function<void()> f) override {
        std::lock_guard<std::mutex> lock(m);
        work.push_back(std::move(f));
        cv.notify_all();
    }
    void set_progress(int percent) override { progress.push_back(percent); }
    void post_cancel() override {
        post_to_ui([this] {
            cancels++;
            session->cancel_clicked();
        });
    }
    void resize_window() override { layouts++; }
    // Never shown: a shown dialog would start the new copy in place of the
    // test.
    bool is_shown() override { return false; }
    void hide() override { hides++; }

    // Runs one piece of posted work, waiting a moment for one to come.
    void run_posted() {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::milliseconds(10), [this] { return !work.empty(); }))
            return;
        auto f = std::move(work.front());
        work.pop_front();
        lock.unlock();
        f();
    }
    // Runs posted work until cond holds; false at the deadline.
    bool run_until(const std::function<bool()> &cond) {
        return wait_until(cond, [this] { run_posted(); });
    }
};

// A text framed by rules as the menus write it: the main display starts a
// line in default colours, then a line feed, a rule, a line feed, the text,
// a line feed, a rule, a line feed.
std::string framed(const std::string &text) {
    return "[start]\n[rule]\n" + text + "\n[rule]\n";
}

class session : public update_site_test {
  protected:
    queue_shell shell;
    recording_client_host host;
    std::unique_ptr<autoupdate_session> s;

    void SetUp() override { make_session(keys.key); }
    void make_session(const update_key &key) {
        s = std::make_unique<autoupdate_session>(shell, host, key, &downloader);
        shell.session = s.get();
    }
    int tag(const std::string &payload) {
        return s->start_autoupdate(payload.c_str(), static_cast<int>(payload.size()));
    }
    // Starts a download and lets it finish, up to the posted Cancel.
    bool fetch(const std::string &payload) {
        int before = shell.cancels;
        if (tag(payload) != 1)
            return false;
        return shell.run_until([&] { return shell.cancels > before; });
    }
};

TEST_F(session, a_signed_copy_fills_a_slot_and_becomes_the_newest) {
    std::string sig = keys.sign(copy);
    publish("client/v2.exe", copy, &sig);
    ASSERT_TRUE(fetch("client/v2.exe\nignored second line prefer"));
    EXPECT_EQ(s->downloaded, 1);
    EXPECT_EQ(s->downloading, 0);
    EXPECT_EQ(s->force + s->prefer, 0);
    EXPECT_EQ(s->slot, 1);
    EXPECT_EQ(read_file(config.slot_file(1)), copy);
    EXPECT_EQ(read_file(config.slot_file(1) + ".sig"), sig);
    EXPECT_TRUE((config.saved_states() == slot_states{2, 0}));
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/client/v2.exe", "/client/v2.exe.sig"}));
    EXPECT_EQ(shell.progress.front(), 0);
    EXPECT_EQ(shell.progress.back(), 100);
    EXPECT_EQ(shell.hides, 1);

    // Without "force" a second tag in the same run is ignored. In the next
    // run a new copy goes to the other slot, and the first one becomes the
    // older good copy.
    EXPECT_EQ(tag("client/v2.exe"), 0);
    make_session(keys.key);
    ASSERT_TRUE(fetch("client/v2.exe"));
    EXPECT_EQ(s->slot, 2);
    EXPECT_TRUE((config.saved_states() == slot_states{1, 2}));
    EXPECT_EQ(read_file(config.slot_file(1)), copy);
}

// Anything but a copy with its own valid signature leaves the slot at 0
// with neither file nor signature in it.
TEST_F(session, copies_that_fail_leave_the_slot_empty) {
    test_key_pair other;
    const std::string good = keys.sign(copy);
    struct {
        const char *what;
        const char *remote;
        std::string data;
        std::string signature; // "-" for none
    } cases[] = {
        {"no signature", "client/a.exe", copy, "-"},
        {"another key", "client/b.exe", copy, other.sign(copy)},
        {"truncated on the site", "client/c.exe", copy.substr(0, copy.size() / 2), good},
        {"a signature of another file", "client/d.exe", copy + "\n", good},
        {"garbage signature", "client/e.exe", copy, std::string(64, 'x')},
        {"the copy is missing", "client/f.exe", "", good},
    };
    for (const auto &c : cases) {
        if (!c.data.empty())
            publish(c.remote, c.data, c.signature == "-" ? nullptr : &c.signature);
        else if (c.signature != "-")
            write_file(site.file(std::string(c.remote) + ".sig"), c.signature);
        // An old copy in the slot goes too.
        config.put_copy(1, "an old copy", nullptr);
        ASSERT_TRUE(fetch(c.remote)) << c.what;
        EXPECT_EQ(s->slot, 1) << c.what;
        EXPECT_EQ(s->downloaded, 0) << c.what;
        EXPECT_FALSE(file_exists(config.slot_file(1))) << c.what;
        EXPECT_FALSE(file_exists(config.slot_file(1) + ".sig")) << c.what;
        EXPECT_TRUE((config.saved_states() == slot_states{0, 0})) << c.what;
    }
}

// A validly signed copy of an older release is not installed, and the
// player hears why; a later release is.
TEST_F(session, an_older_release_is_refused_and_the_player_told) {
    const long own = client_release_number();
    std::string older = keys.sign(copy, own - 1), later = keys.sign(copy, own + 5);
    publish("client/old.exe", copy, &older);
    publish("client/new.exe", copy, &later);
    ASSERT_TRUE(fetch("client/old.exe"));
    EXPECT_EQ(s->downloaded, 0);
    EXPECT_FALSE(file_exists(config.slot_file(1)));
    EXPECT_TRUE((config.saved_states() == slot_states{0, 0}));
    EXPECT_EQ(host.shown, "\nThe update offered is release " + std::to_string(own - 1) +
                              ", older than this client's release " + std::to_string(own) +
                              "; it is not installed.\n");
    host.forget();
    ASSERT_TRUE(fetch("client/new.exe"));
    EXPECT_EQ(s->downloaded, 1);
    EXPECT_TRUE((config.saved_states() == slot_states{2, 0}));
    EXPECT_EQ(host.shown, "");
}

TEST_F(session, a_tag_during_a_download_is_ignored_but_sets_its_flags) {
    std::string sig = keys.sign(copy);
    publish("client/v2.exe", copy, &sig);
    ASSERT_EQ(tag("client/v2.exe prefer"), 1);
    EXPECT_EQ(s->prefer, 1);
    EXPECT_EQ(shell.layouts, 1);
    EXPECT_EQ(tag("client/other.exe"), 0);
    EXPECT_EQ(s->prefer, 0);
    EXPECT_EQ(tag("client/other.exe FORCE"), 0);
    EXPECT_EQ(s->force, 1);
    s->force = 0; // a forced download would start the copy at once
    ASSERT_TRUE(shell.run_until([&] { return shell.cancels == 1; }));
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/client/v2.exe", "/client/v2.exe.sig"}));
    EXPECT_EQ(tag(""), 0);
}

TEST_F(session, callbacks_after_shutdown_change_nothing) {
    ASSERT_EQ(tag("slow"), 1);
    s->shutdown();
    // A request queued behind the two of the session marks their end.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    struct mark {
        std::mutex *m;
        std::condition_variable *cv;
        bool *done;
    } mk{&m, &cv, &done};
    downloader.queue_download(
        "missing",
        [](void *u, int) {
            auto *k = static_cast<mark *>(u);
            std::lock_guard<std::mutex> lock(*k->m);
            *k->done = true;
            k->cv->notify_all();
        },
        nullptr, &mk, "x.bin");
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return done; }));
    EXPECT_TRUE(shell.work.empty());
    EXPECT_EQ(s->downloading, 1);
    EXPECT_TRUE((current_slot_states() == slot_states{0, 0}));
}

TEST_F(session, check_for_updates) {
    s->check_for_updates();
    EXPECT_EQ(host.shown, framed("\nSorry, you must be logged in to check for updates."));
    EXPECT_TRUE(host.commands.empty());

    host.forget();
    host.state = conn_playing;
    s->check_for_updates();
    EXPECT_EQ(host.commands, std::vector<std::string>{"update"});
    EXPECT_EQ(host.command_echoes, std::vector<int>{0}); // not shown as typed
    EXPECT_EQ(host.shown, "");

    std::string sig = keys.sign(copy);
    publish("client/v2.exe", copy, &sig);
    ASSERT_TRUE(fetch("client/v2.exe"));
    EXPECT_EQ(host.shown, "") << "the answer to the check downloads silently";
    host.forget();
    s->check_for_updates();
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(host.shown, framed("\nAn update has been downloaded and is ready."
                                 "\nRestart your client to use it."));
}

// A build without a key still asks the server; the answer says that it
// cannot update, unless it is a plain offer nobody asked for.
TEST_F(session, without_a_key_updates_are_off) {
    make_session(update_key{});
    std::string sig = keys.sign(copy);
    publish("client/v2.exe", copy, &sig);
    const std::string off =
        framed("\nSoftware updates are turned off in this build of the client.");
    host.state = conn_playing;
    const struct {
        bool check_first; // the player chose "&Check for Updates" before
        bool disconnect;  // and the connection ended before the offer
        const char *offer;
        bool told;
    } cases[] = {
        {false, false, "client/v2.exe", false}, // the plain offer at login
        {false, false, "client/v2.exe force", true}, {false, false, "client/v2.exe prefer", true},
        {true, false, "client/v2.exe", true},        {true, true, "client/v2.exe", false},
    };
    for (const auto &c : cases) {
        host.forget();
        if (c.check_first) {
            s->check_for_updates();
            EXPECT_EQ(host.commands, std::vector<std::string>{"update"}) << c.offer;
            EXPECT_EQ(host.command_echoes, std::vector<int>{0}) << c.offer;
        }
        if (c.disconnect)
            s->connection_closed();
        EXPECT_EQ(tag(c.offer), 0) << c.offer;
        EXPECT_EQ(host.shown, c.told ? off : "") << c.offer << " check " << c.check_first;
    }
    // One check, one answer: the next plain offer is news to nobody.
    host.forget();
    s->check_for_updates();
    tag("client/v2.exe");
    tag("client/v2.exe");
    EXPECT_EQ(host.shown, off);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(file_exists(config.slot_file(1)));
}

} // namespace
