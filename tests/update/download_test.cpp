// The downloader against a real web server on loopback.
#include "net/download_answer.h"
#include "net/orvo_download.h"

#include "test_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

// What the callbacks of one request saw.
struct outcome {
    // The mutex guards result and percents, which the callbacks write while the test thread waits
    // in wait().
    std::mutex m;
    std::condition_variable cv;
    // This stays at -1 until done runs. In these tests 0 means success and 1 failure.
    int result = -1;
    std::vector<int> percents;
    // When set, done appends name here, recording the order in which requests finished; several
    // outcomes share one vector.
    std::vector<std::string> *order = nullptr; // shared between requests
    std::string name;

    // This matches the completion callback queue_download takes, where user is the outcome pointer
    // passed with the request.
    static void done(void *user, int result) {
        auto *o = static_cast<outcome *>(user);
        std::lock_guard<std::mutex> lock(o->m);
        o->result = result;
        if (o->order)
            o->order->push_back(o->name);
        o->cv.notify_all();
    }
    // Each call appends one percentage, so the vector keeps every report in the order it came.
    static void progress(void *user, int percent) {
        auto *o = static_cast<outcome *>(user);
        std::lock_guard<std::mutex> lock(o->m);
        o->percents.push_back(percent);
    }
    // Returns -1 if no result arrives within 20 seconds, so a hung download fails the test instead
    // of blocking it.
    int wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [this] { return result != -1; });
        return result;
    }
};

// Bytes follow (i * 7 + 3) & 0xFF, for example 3, 10 and 17 for the first three, so a dropped,
// repeated or shifted piece changes the content. Files from generated routes such as nolength/7000
// are compared against it.
std::string body(int n) {
    std::string s;
    for (int i = 0; i < n; i++)
        s += static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

// Members are built in declaration order: site before the server that serves it, and server before
// downloader, whose settings() reads server.address().
class download : public ::testing::Test {
  protected:
    temp_folder site;
    temp_folder config;
    test_http_server server{site.path()};
    orvo_download downloader{settings()};

    orvo_download::settings settings() {
        orvo_download::settings s;
        // Local names given to queue_download resolve inside this folder.
        s.directory = config.path();
        s.host = parse_host_setting(server.address().c_str());
        // No pause after a download and 50 ms between retries keep the retrying tests quick.
        s.after_pause_ms = 0;
        s.retry_pause_ms = 50;
        // Slower than 1 KiB/s for a second counts as lost.
        s.low_speed_seconds = 1;
        return s;
    }

    // Queues one request, then blocks until its done callback fires and returns that result.
    int fetch(const char *remote, const char *local, outcome &o) {
        downloader.queue_download(remote, outcome::done, outcome::progress, &o, local);
        return o.wait();
    }
};

} // namespace

TEST_F(download, a_complete_file_replaces_the_old_one_and_reports_progress) {
    // The test stops at once if the server reports port 0, since no request could reach it.
    ASSERT_NE(server.port(), 0);
    ::mkdir(site.file("soundpack").c_str(), 0755);
    write_file(site.file("soundpack/hit.ogg"), body(50000));
    ::mkdir(config.file("soundpack").c_str(), 0755);
    write_file(config.file("soundpack/hit.ogg"), "old");
    outcome o;
    // A null local name saves the file under its remote name inside the config folder, replacing
    // "old".
    EXPECT_EQ(fetch("soundpack/hit.ogg", nullptr, o), 0);
    EXPECT_EQ(read_file(config.file("soundpack/hit.ogg")), body(50000));
    ASSERT_FALSE(o.percents.empty());
    EXPECT_EQ(o.percents.back(), 100);
    // Each reported percentage is strictly above the one before, and the last is 100.
    for (size_t i = 1; i < o.percents.size(); i++)
        EXPECT_GT(o.percents[i], o.percents[i - 1]);
    // No temporary file is left beside it.
    EXPECT_EQ(list_folder(config.file("soundpack")), std::vector<std::string>{"hit.ogg"});
}

TEST_F(download, folders_are_made_and_a_body_without_length_has_no_progress) {
    outcome o;
    // The nolength route sends 7000 bytes without a Content-Length, and the missing a/b folders
    // are created for the file.
    EXPECT_EQ(fetch("nolength/7000", "a/b/c.bin", o), 0);
    EXPECT_EQ(read_file(config.file("a/b/c.bin")), body(7000));
    // Without a length no percentage can be computed, so none is reported.
    EXPECT_TRUE(o.percents.empty());
}

TEST_F(download, redirects_are_followed_on_the_same_host_and_port_only) {
    write_file(site.file("target.bin"), "moved here");
    outcome o;
    EXPECT_EQ(fetch("redirect/target.bin", "t.bin", o), 0);
    EXPECT_EQ(read_file(config.file("t.bin")), "moved here");
    // The redirect route sends the client to /target.bin on the same server, which is followed.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/redirect/target.bin", "/target.bin"}));

    temp_folder elsewhere_site;
    write_file(elsewhere_site.file("target.bin"), "elsewhere");
    test_http_server elsewhere{elsewhere_site.path()};
    std::string port = std::to_string(server.port());
    // The refused targets are another port, another host name for the same machine, a user part
    // that hides another port, and another scheme.
    for (std::string to : {"http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/target.bin",
                           "http://localhost:" + port + "/target.bin",
                           "http://127.0.0.1:" + port +
                               "@127.0.0.1:" + std::to_string(elsewhere.port()) + "/target.bin",
                           "ftp://127.0.0.1:" + port + "/target.bin"}) {
        outcome refused;
        std::string remote = "location/" + to;
        // Encoding ':' and '@' keeps each whole target inside one path after "location/".
        for (size_t at; (at = remote.find(':')) != std::string::npos;)
            remote.replace(at, 1, "%3A");
        for (size_t at; (at = remote.find('@')) != std::string::npos;)
            remote.replace(at, 1, "%40");
        EXPECT_EQ(fetch(remote.c_str(), "t.bin", refused), 1) << to;
        // Each refusal leaves the file from the followed redirect in place.
        EXPECT_EQ(read_file(config.file("t.bin")), "moved here") << to;
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    // Six requests: two from the followed redirect and one per refused target, none of which was
    // fetched.
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST_F(download, a_failed_download_keeps_the_old_file) {
    struct {
        const char *remote;
    } cases[] = {{"short/4000"}, {"missing.ogg"}, {"status/500"}, {"status/204"}};
    for (const auto &c : cases) {
        write_file(config.file("keep.bin"), "old contents");
        outcome o;
        EXPECT_EQ(fetch(c.remote, "keep.bin", o), 1) << c.remote;
        EXPECT_EQ(read_file(config.file("keep.bin")), "old contents") << c.remote;
        // No partial or temporary file is left beside the kept one.
        EXPECT_EQ(list_folder(config.path()), std::vector<std::string>{"keep.bin"}) << c.remote;
    }
    // Nor is a file made where there was none.
    outcome o;
    EXPECT_EQ(fetch("missing.ogg", "new.bin", o), 1);
    EXPECT_FALSE(file_exists(config.file("new.bin")));
}

TEST_F(download, a_file_that_cannot_be_written_fails) {
    write_file(site.file("x.bin"), "data");
    // A file named plain sits where the folder for plain/x.bin would have to be.
    write_file(config.file("plain"), "a file, not a folder");
    outcome o;
    EXPECT_EQ(fetch("x.bin", "plain/x.bin", o), 1);
    EXPECT_EQ(read_file(config.file("plain")), "a file, not a folder");
}

// A host that never answered is tried again, time-outs included, and so
// is a transfer slower than the low-speed limit; an answer or a body cut
// short is not.
TEST_F(download, only_connections_that_brought_no_answer_are_tried_again) {
    write_file(site.file("x.bin"), "the file");
    struct {
        const char *remote;
        int result;
        size_t attempts;
    } cases[] = {
        {"flaky/2/x.bin", 0, 3},  // closed without a byte, twice
        {"silent/1/x.bin", 0, 2}, // nothing at all until the client gave up
        {"drip/1/x.bin", 0, 2},   // 50 bytes a second
        {"short/4000", 1, 1},     // the body was cut
        {"status/503", 1, 1},     // an answer, even one that says "later"
        {"missing.bin", 1, 1},
    };
    // The server's request list grows across cases, so a case's attempts are the growth since the
    // last one. For example, flaky/2 adds three requests: two closed connections, then the
    // success.
    size_t before = 0;
    for (const auto &c : cases) {
        write_file(config.file("x.bin"), "old");
        outcome o;
        EXPECT_EQ(fetch(c.remote, "x.bin", o), c.result) << c.remote;
        EXPECT_EQ(read_file(config.file("x.bin")), c.result ? "old" : "the file") << c.remote;
        std::vector<std::string> asked = server.requests();
        EXPECT_EQ(asked.size() - before, c.attempts) << c.remote;
        before = asked.size();
    }
}

TEST_F(download, downloads_stop_at_the_limit_of_their_kind) {
    // This is one byte over the limit for sound files.
    long long over = kSoundDownloadLimit + 1;
    struct {
        std::string remote, local;
        int result;
    } cases[] = {
        {"endless", "soundpack/a.ogg", 1},
        {"nolength/" + std::to_string(over), "soundpack/b.ogg", 1},
        {"short/" + std::to_string(2 * over), "soundpack/c.ogg", 1}, // announced beyond it
        {"nolength/" + std::to_string(kSoundDownloadLimit), "soundpack/d.ogg", 0},
        {"nolength/" + std::to_string(over), "updates/VarnholmUpdate1.exe", 0},
        {"endless", "updates/VarnholmUpdate2.exe", 1},
    };
    for (const auto &c : cases) {
        outcome o;
        // Files under updates/ may exceed kSoundDownloadLimit, as VarnholmUpdate1.exe shows, but
        // an endless body is still stopped there.
        EXPECT_EQ(fetch(c.remote.c_str(), c.local.c_str(), o), c.result) << c.remote;
        EXPECT_EQ(file_exists(config.file(c.local)), c.result == 0) << c.remote;
    }
    // There are six requests for six cases, so no stop at a limit was retried.
    EXPECT_EQ(server.requests().size(), 6u);
    // Stopped downloads leave no file in either folder.
    EXPECT_EQ(list_folder(config.file("soundpack")), std::vector<std::string>{"d.ogg"});
    EXPECT_EQ(list_folder(config.file("updates")), std::vector<std::string>{"VarnholmUpdate1.exe"});
}

TEST_F(download, a_check_of_the_caller_can_refuse_the_file) {
    write_file(site.file("page.html"), "<html></html>");
    write_file(config.file("keep.bin"), "old");
    outcome refused, accepted;
    // Non-capturing lambdas convert to the bool (*)(const char *) this parameter takes. It is
    // called with a path to the downloaded bytes, and returning false keeps the old file.
    auto fetch_checked = [this](outcome &o, bool (*accept)(const char *)) {
        downloader.queue_download("page.html", outcome::done, nullptr, &o, "keep.bin", accept);
        return o.wait();
    };
    EXPECT_EQ(fetch_checked(refused, [](const char *) { return false; }), 1);
    EXPECT_EQ(read_file(config.file("keep.bin")), "old");
    // This check reads the path it is given and accepts only "<html></html>", which then replaces
    // keep.bin.
    EXPECT_EQ(fetch_checked(accepted,
                            [](const char *path) { return read_file(path) == "<html></html>"; }),
              0);
    EXPECT_EQ(read_file(config.file("keep.bin")), "<html></html>");
    EXPECT_EQ(list_folder(config.path()), std::vector<std::string>{"keep.bin"});
}

// A library that refuses an option the downloader needs (here the size
// limit) downloads nothing, and says so once.
TEST_F(download, a_library_that_refuses_an_option_downloads_nothing) {
    write_file(site.file("x.bin"), "data");
    // One library loads but refuses an option; the other path has nothing to load.
    for (const char *library : {REFUSING_CURL, "/nowhere/libcurl.so"}) {
        orvo_download::settings s = settings();
        s.curl_library = library;
        std::vector<std::string> notices;
        s.notice = [&notices](const std::string &text) { notices.push_back(text); };
        {
            // The downloader is destroyed at the end of this block, so no notice can come after
            // the count below.
            orvo_download refusing(s);
            for (int i = 0; i < 2; i++) {
                outcome o;
                refusing.queue_download("x.bin", outcome::done, nullptr, &o, "x.bin");
                EXPECT_EQ(o.wait(), 1) << library;
            }
        }
        // Two failed requests give one notice, not one per request.
        ASSERT_EQ(notices.size(), 1u) << library;
        EXPECT_EQ(notices[0].find("downloads are off: the HTTP library (libcurl) "), 0u);
        // Comparing through std::string compares text; comparing the two const char pointers would
        // compare addresses.
        if (library == std::string(REFUSING_CURL)) {
            EXPECT_NE(notices[0].find("refused the option CURLOPT_MAXFILESIZE_LARGE"),
                      std::string::npos);
        }
    }
    // Neither library sent a request, and no file was made.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(file_exists(config.file("x.bin")));
}

TEST_F(download, slow_pieces_report_their_percentages) {
    outcome o;
    EXPECT_EQ(fetch("slow", "slow.bin", o), 0);
    // The slow route's pieces reach 30, 60 and 100 percent of 1000 bytes.
    EXPECT_EQ(o.percents, (std::vector<int>{30, 60, 100}));
    EXPECT_EQ(read_file(config.file("slow.bin")), body(1000));
}

TEST_F(download, requests_are_served_in_the_order_queued) {
    write_file(site.file("one"), "1");
    write_file(site.file("two"), "2");
    write_file(site.file("three"), "3");
    std::vector<std::string> order;
    outcome a, b, c;
    a.name = "one", b.name = "two", c.name = "three";
    a.order = b.order = c.order = &order;
    // The slow request is queued first, so finishing it before "two" and "three" shows one request
    // is served at a time.
    downloader.queue_download("slow", outcome::done, nullptr, &a, "one");
    downloader.queue_download("two", outcome::done, nullptr, &b, nullptr);
    downloader.queue_download("three", outcome::done, nullptr, &c, nullptr);
    // Waiting on c alone is enough, since it is queued last.
    EXPECT_EQ(c.wait(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/slow", "/two", "/three"}));
}

TEST_F(download, names_that_leave_the_folder_are_refused_before_connecting) {
    write_file(site.file("x.bin"), "data");
    // These are parent steps with either separator, a bare "..", and the empty name.
    for (const char *local : {"../x.bin", "a/../../x.bin", "a/..", "..\\x.bin", ""}) {
        outcome o;
        EXPECT_EQ(fetch("x.bin", local, o), 1) << local;
    }
    // Refusal comes before connecting: the server saw nothing and no folder or file was made.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(list_folder(config.path()).empty());
}

// create_dirs returns 1 after making the parent folders of a path, and 0 when any component is
// ".." before a slash or backslash. It does not create the last component.
TEST(download_names, create_dirs_and_safe_names) {
    temp_folder t;
    struct {
        std::string path;
        int result;
        const char *made; // a folder that must exist afterwards, or null
    } cases[] = {
        {t.file("a/b/file"), 1, "a/b"},       {t.file("c//d/file"), 1, "c/d"},
        {t.file("e\\f/file"), 1, "e\\f"},     {t.file("g/../h/file"), 0, nullptr},
        {t.file("i/..\\j/file"), 0, nullptr}, {t.file("k/..x/file"), 1, "k/..x"},
        {t.file("file"), 1, nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(create_dirs(c.path.c_str()), c.result) << c.path;
        if (c.made) {
            EXPECT_TRUE(file_exists(t.file(c.made))) << c.made;
        }
    }
    // The refused paths made no folder, not even the part before "..".
    EXPECT_FALSE(file_exists(t.file("g")));
    EXPECT_FALSE(file_exists(t.file("h")));
    // "..x" is an ordinary folder name, and the final component "file" is not created.
    EXPECT_FALSE(file_exists(t.file("k/..x/file")));

    // "..." is an ordinary name, while "..", a parent step inside the name, a newline and a null
    // pointer are refused.
    EXPECT_TRUE(download_name_is_safe("soundpack/hit.ogg"));
    EXPECT_TRUE(download_name_is_safe("updates/VarnholmUpdate1.exe"));
    EXPECT_TRUE(download_name_is_safe("a/...b"));
    EXPECT_FALSE(download_name_is_safe(".."));
    EXPECT_FALSE(download_name_is_safe("a/../b"));
    EXPECT_FALSE(download_name_is_safe("a/b\n"));
    EXPECT_FALSE(download_name_is_safe(nullptr));
}

// The answers as the HTTP library hands them over, without a network.
TEST(download_answer_pieces, headers_and_bodies_decide_the_verdict) {
    // Each row feeds header lines and body pieces to a download_answer with a 10-byte limit, then
    // judges them with how the transfer ended. Lines with or without CRLF, lower-case names and
    // extra spaces are all read. A status heard before a reset fails rather than retries, and a
    // 100 Continue gives way to the later 200.
    struct {
        const char *name;
        std::vector<std::string> headers;
        std::vector<std::string> body;
        transfer_end end;
        download_verdict verdict;
        std::string kept;
    } cases[] = {
        {"whole",
         {"HTTP/1.1 200 OK\r\n", "Content-Length: 6\r\n", "\r\n"},
         {"abc", "def"},
         transfer_end::finished,
         download_verdict::success,
         "abcdef"},
        {"no length",
         {"HTTP/1.0 200 OK\r\n", "\r\n"},
         {"abc"},
         transfer_end::finished,
         download_verdict::success,
         "abc"},
        {"short of its length",
         {"HTTP/1.1 200 OK", "content-length:  9"},
         {"abc"},
         transfer_end::finished,
         download_verdict::failed,
         "abc"},
        {"cut",
         {"HTTP/1.1 200 OK", "Content-Length: 9"},
         {"abc"},
         transfer_end::cut,
         download_verdict::failed,
         "abc"},
        {"error page",
         {"HTTP/1.1 404 Not Found"},
         {"<html>"},
         transfer_end::finished,
         download_verdict::failed,
         ""},
        {"redirect",
         {"HTTP/1.1 302 Found", "Location: /x"},
         {"moved"},
         transfer_end::finished,
         download_verdict::redirect,
         ""},
        {"not modified",
         {"HTTP/1.1 304 Not Modified"},
         {},
         transfer_end::finished,
         download_verdict::failed,
         ""},
        {"no status", {"garbage"}, {"abc"}, transfer_end::finished, download_verdict::failed, ""},
        {"bad status",
         {"HTTP/1.1 2000 OK"},
         {"abc"},
         transfer_end::finished,
         download_verdict::failed,
         ""},
        {"nothing heard", {}, {}, transfer_end::unreachable, download_verdict::retry, ""},
        {"reset after the status",
         {"HTTP/1.1 200 OK"},
         {},
         transfer_end::unreachable,
         download_verdict::failed,
         ""},
        {"too slow",
         {"HTTP/1.1 200 OK"},
         {"ab"},
         transfer_end::timed_out,
         download_verdict::retry,
         "ab"},
        {"over the limit",
         {"HTTP/1.1 200 OK"},
         {"0123456789", "x"},
         transfer_end::stopped,
         download_verdict::failed,
         "0123456789"},
        {"second answer",
         {"HTTP/1.1 100 Continue", "", "HTTP/1.1 200 OK", "Content-Length: 2"},
         {"ok"},
         transfer_end::finished,
         download_verdict::success,
         "ok"},
    };
    for (const auto &c : cases) {
        std::string kept;
        // The sink appends what it is given and returns true, so only the answer's limit of 10
        // keeps the stored bytes short.
        download_answer answer(10, [&kept](const char *d, size_t n) {
            kept.append(d, n);
            return true;
        });
        for (const std::string &h : c.headers)
            answer.header_line(h.data(), h.size());
        for (const std::string &b : c.body)
            if (!answer.body(b.data(), b.size()))
                break;
        EXPECT_EQ(judge_download(c.end, answer), c.verdict) << c.name;
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(download_answer_pieces, an_announced_length_beyond_the_limit_stops_at_once) {
    download_answer answer(1000, [](const char *, size_t) { return true; });
    std::string status = "HTTP/1.1 200 OK", length = "Content-Length: 1001";
    EXPECT_TRUE(answer.header_line(status.data(), status.size()));
    // A Content-Length of 1001 against the limit of 1000 is refused while headers are still
    // arriving, before any body byte.
    EXPECT_FALSE(answer.header_line(length.data(), length.size()));
    EXPECT_TRUE(answer.over_limit());
    std::string huge = "Content-Length: 99999999999999999999999";
    download_answer again(1000, [](const char *, size_t) { return true; });
    // A length too big for 64 bits is refused as well, not wrapped round to a small number.
    EXPECT_FALSE(again.header_line(huge.data(), huge.size()));
}

TEST(download_answer_pieces, a_file_that_cannot_be_written_stops_the_transfer) {
    // The sink fails every write.
    download_answer answer(0, [](const char *, size_t) { return false; });
    std::string status = "HTTP/1.1 200 OK";
    answer.header_line(status.data(), status.size());
    EXPECT_FALSE(answer.body("abc", 3));
    EXPECT_TRUE(answer.write_failed());
    // A stop caused by a failed write is judged failed, not retried.
    EXPECT_EQ(judge_download(transfer_end::stopped, answer), download_verdict::failed);
}

TEST(download_answer_pieces, progress_in_whole_percents) {
    std::vector<int> seen;
    download_answer answer(
        0, [](const char *, size_t) { return true; }, [&seen](int p) { seen.push_back(p); });
    for (std::string h : {"HTTP/1.1 200 OK", "Content-Length: 1000"})
        answer.header_line(h.data(), h.size());
    // 300 bytes make 30 percent and 600 make 60. The 601st byte adds no report because the whole
    // percent stays 60, and 1000 bytes give 100.
    std::string piece(300, 'x');
    answer.body(piece.data(), 300);
    answer.body(piece.data(), 300);
    answer.body(piece.data(), 1);
    answer.body(piece.data(), 399);
    EXPECT_EQ(seen, (std::vector<int>{30, 60, 100}));
}

TEST(download_answer_pieces, redirects_stay_on_the_web_host) {
    struct {
        // With a port argument of 0, the URL's port may be absent, empty or 80. The host must
        // match ignoring case, the scheme must be http, and a user part or an out-of-range port is
        // refused.
        const char *url;
        bool stays;
    } cases[] = {
        {"http://example.org/a", true},
        {"http://EXAMPLE.org:80/a", true},
        {"http://example.org:8080/a", false},
        {"http://example.org.evil/a", false},
        {"https://example.org/a", false},
        {"http://user@example.org/a", false},
        {"http://example.org:80@evil.net/", false},
        {"http://example.org:0/a", false},
        {"http://example.org:99999/a", false},
        {"http://example.org?q", true},
        {"/relative", false},
        {"", false},
        {"http://", false},
        {"http://example.org:/a", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(redirect_stays_on_host(c.url, "example.org", 0), c.stays) << c.url;
    // With port 4080 the URL must name that port, since a URL without one is taken as 80.
    EXPECT_TRUE(redirect_stays_on_host("http://127.0.0.1:4080/x", "127.0.0.1", 4080));
    EXPECT_FALSE(redirect_stays_on_host("http://127.0.0.1/x", "127.0.0.1", 4080));
}
