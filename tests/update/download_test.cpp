// The downloader against a real web server on loopback.
#include "update/orvo_download.h"

#include "test_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

// What the callbacks of one request saw.
struct outcome {
    std::mutex m;
    std::condition_variable cv;
    int result = -1;
    std::vector<int> percents;
    std::vector<std::string> *order = nullptr; // shared between requests
    std::string name;

    static void done(void *user, int result) {
        auto *o = static_cast<outcome *>(user);
        std::lock_guard<std::mutex> lock(o->m);
        o->result = result;
        if (o->order)
            o->order->push_back(o->name);
        o->cv.notify_all();
    }
    static void progress(void *user, int percent) {
        auto *o = static_cast<outcome *>(user);
        std::lock_guard<std::mutex> lock(o->m);
        o->percents.push_back(percent);
    }
    int wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(20), [this] { return result != -1; });
        return result;
    }
};

std::string body(int n) {
    std::string s;
    for (int i = 0; i < n; i++)
        s += static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

class download : public ::testing::Test {
  protected:
    temp_folder site;
    temp_folder config;
    test_http_server server{site.path()};
    orvo_download downloader{settings()};

    orvo_download::settings settings() {
        orvo_download::settings s;
        s.directory = config.path();
        s.host = parse_host_setting(server.address().c_str());
        s.after_pause_ms = 0;
        s.retry_pause_ms = 50;
        return s;
    }

    int fetch(const char *remote, const char *local, outcome &o) {
        downloader.queue_download(remote, outcome::done, outcome::progress, &o, local);
        return o.wait();
    }
};

} // namespace

TEST_F(download, a_complete_file_replaces_the_old_one_and_reports_progress) {
    ASSERT_NE(server.port(), 0);
    ::mkdir(site.file("soundpack").c_str(), 0755);
    write_file(site.file("soundpack/hit.ogg"), body(50000));
    ::mkdir(config.file("soundpack").c_str(), 0755);
    write_file(config.file("soundpack/hit.ogg"), "old");
    outcome o;
    EXPECT_EQ(fetch("soundpack/hit.ogg", nullptr, o), 0);
    EXPECT_EQ(read_file(config.file("soundpack/hit.ogg")), body(50000));
    ASSERT_FALSE(o.percents.empty());
    EXPECT_EQ(o.percents.back(), 100);
    for (size_t i = 1; i < o.percents.size(); i++)
        EXPECT_GT(o.percents[i], o.percents[i - 1]);
    // No temporary file is left beside it.
    EXPECT_EQ(list_folder(config.file("soundpack")), std::vector<std::string>{"hit.ogg"});
}

TEST_F(download, folders_are_made_and_a_body_without_length_has_no_progress) {
    outcome o;
    EXPECT_EQ(fetch("nolength/7000", "a/b/c.bin", o), 0);
    EXPECT_EQ(read_file(config.file("a/b/c.bin")), body(7000));
    EXPECT_TRUE(o.percents.empty());
}

TEST_F(download, redirects_are_followed) {
    write_file(site.file("target.bin"), "moved here");
    outcome o;
    EXPECT_EQ(fetch("redirect/target.bin", "t.bin", o), 0);
    EXPECT_EQ(read_file(config.file("t.bin")), "moved here");
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/redirect/target.bin", "/target.bin"}));
}

TEST_F(download, a_failed_download_keeps_the_old_file) {
    struct {
        const char *remote;
    } cases[] = {{"short/4000"}, {"missing.ogg"}};
    for (const auto &c : cases) {
        write_file(config.file("keep.bin"), "old contents");
        outcome o;
        EXPECT_EQ(fetch(c.remote, "keep.bin", o), 1) << c.remote;
        EXPECT_EQ(read_file(config.file("keep.bin")), "old contents") << c.remote;
        EXPECT_EQ(list_folder(config.path()), std::vector<std::string>{"keep.bin"}) << c.remote;
    }
    // Nor is a file made where there was none.
    outcome o;
    EXPECT_EQ(fetch("missing.ogg", "new.bin", o), 1);
    EXPECT_FALSE(file_exists(config.file("new.bin")));
}

TEST_F(download, a_file_that_cannot_be_written_fails) {
    write_file(site.file("x.bin"), "data");
    write_file(config.file("plain"), "a file, not a folder");
    outcome o;
    EXPECT_EQ(fetch("x.bin", "plain/x.bin", o), 1);
    EXPECT_EQ(read_file(config.file("plain")), "a file, not a folder");
}

TEST_F(download, slow_pieces_report_their_percentages) {
    outcome o;
    EXPECT_EQ(fetch("slow", "slow.bin", o), 0);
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
    downloader.queue_download("slow", outcome::done, nullptr, &a, "one");
    downloader.queue_download("two", outcome::done, nullptr, &b, nullptr);
    downloader.queue_download("three", outcome::done, nullptr, &c, nullptr);
    EXPECT_EQ(c.wait(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/slow", "/two", "/three"}));
}

TEST_F(download, names_that_leave_the_folder_are_refused_before_connecting) {
    write_file(site.file("x.bin"), "data");
    for (const char *local : {"../x.bin", "a/../../x.bin", "a/..", "..\\x.bin", ""}) {
        outcome o;
        EXPECT_EQ(fetch("x.bin", local, o), 1) << local;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(list_folder(config.path()).empty());
}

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
    EXPECT_FALSE(file_exists(t.file("g")));
    EXPECT_FALSE(file_exists(t.file("h")));
    EXPECT_FALSE(file_exists(t.file("k/..x/file")));

    EXPECT_TRUE(download_name_is_safe("soundpack/hit.ogg"));
    EXPECT_TRUE(download_name_is_safe("updates/VarnholmUpdate1.exe"));
    EXPECT_TRUE(download_name_is_safe("a/...b"));
    EXPECT_FALSE(download_name_is_safe(".."));
    EXPECT_FALSE(download_name_is_safe("a/../b"));
    EXPECT_FALSE(download_name_is_safe("a/b\n"));
    EXPECT_FALSE(download_name_is_safe(nullptr));
}
