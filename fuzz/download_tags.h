// The two tags whose payloads name files to fetch, "sound" (the sound pack)
// and "autoupdate" (the update session), shared by the libFuzzer target and
// the replay test. run_download_tags returns an empty string when every
// check held, else a description of the first broken one.
//
// Input: records separated by NUL bytes (the tags' terminated text). A
// record's first byte picks the tag (odd: autoupdate, even: sound), the rest
// is its payload. The pack and the session share one downloader for the
// input, whose requests fail before any connection: its folder cannot be
// made. What the downloader's thread hands back to the user-interface thread
// runs after each record and at the end. Checks: every update download ends,
// and nothing is written outside the client's folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/vyconfig.h"
#include "fuzz_support.h"
#include "host/text_router.h"
#include "net/orvo_download.h"
#include "sound/orvo_soundpack.h"
#include "support/recording_client_host.h"
#include "support/wait_until.h"
#include "update/autoupdate_session.h"
#include "util/util.h"

namespace download_tags {

using checker = fuzz_checker;

// Work for the user-interface thread, run when the harness says.
class shell : public autoupdate_shell {
  public:
    void post_to_ui(std::function<void()> work) override {
        std::lock_guard<std::mutex> lock(m);
        posted.push_back(std::move(work));
        count++;
    }
    void set_progress(int) override {}
    void post_cancel() override {}
    void resize_window() override {}
    bool is_shown() override { return false; }
    void hide() override {}

    void run_posted() {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard<std::mutex> lock(m);
                if (posted.empty())
                    return;
                work = std::move(posted.front());
                posted.pop_front();
            }
            work();
        }
    }
    int posted_count() {
        std::lock_guard<std::mutex> lock(m);
        return count;
    }

  private:
    std::mutex m;
    std::deque<std::function<void()>> posted;
    int count = 0;
};

// The client's folder for the run: the update slots live there, the pack's
// files below it.
inline const std::string &folder() {
    static const std::string dir = [] {
        std::string d = private_folder("download-tags");
        global_config_directory_path = copy_string(d.c_str());
        return d;
    }();
    return dir;
}

inline int entries(const std::string &dir) {
    int n = 0;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            n += std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..");
        closedir(d);
    }
    return n;
}

} // namespace download_tags

inline std::string run_download_tags(const uint8_t *data, size_t size) {
    using namespace download_tags;
    checker c;
    const std::string &dir = folder();
    VyConfig::clear_all();
    shell ui;
    recording_target main;
    text_router router(main);
    recording_client_host h(router);
    h.state = conn_playing;
    update_key key;
    key.valid = true;
    orvo_download::settings ds;
    ds.directory = "/dev/null/varnholm";
    ds.host.host = "127.0.0.1";
    ds.host.port = 9;
    ds.retry_pause_ms = 0;
    ds.after_pause_ms = 0;
    auto *downloader = new orvo_download(ds);
    orvo_soundpack::settings ps;
    ps.directory = dir;
    ps.downloader = downloader;
    orvo_soundpack pack(ps);
    int started = 0;
    {
        autoupdate_session session(ui, h, key, downloader);
        for_each_record(data, size, [&](uint8_t which, const std::string &payload) {
            if (which & 1)
                started += session.start_autoupdate(payload.c_str(), int(payload.size()));
            else
                pack.parse_audio_tag(payload.c_str());
            ui.run_posted();
        });
        // Each update download is a copy and its signature, and each part
        // reports back once.
        wait_until([&] { return ui.posted_count() >= 2 * started; },
                   [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); },
                   std::chrono::seconds(5));
        ui.run_posted();
        if (session.downloading)
            c.fail("an update download that never ended");
    }
    delete downloader; // drops the pack's requests still waiting
    if (entries(dir) != 0)
        c.fail("a file was left in the client's folder");
    return c.failure;
}
