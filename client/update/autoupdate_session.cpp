#include "update/autoupdate_session.h"

#include "host/client_host.h"
#include "host/connection_state.h"
#include "net/orvo_download.h"
#include "update/autoupdate.h"
#include "update/update_texts.h"
#include "util/util.h"

#include <mutex>
#include <string>

namespace {

constexpr size_t kPayloadLimit = 7999;
constexpr int kPartCopy = 0, kPartSignature = 1;

} // namespace

// Shared between the session and the requests it queued: a request that
// finishes after the session is gone finds no session and does nothing.
struct autoupdate_session::mailbox {
    std::mutex m;
    autoupdate_session *session = nullptr;
};

struct autoupdate_session::ticket {
    std::shared_ptr<mailbox> box;
    int part;
};

autoupdate_session::autoupdate_session(autoupdate_shell &shell, client_host &host,
                                       const update_key &key, orvo_download *downloader)
    : shell(shell), host(host), key(key), downloader(downloader), box(std::make_shared<mailbox>()) {
    box->session = this;
}

autoupdate_session::~autoupdate_session() {
    shutdown();
}

void autoupdate_session::shutdown() {
    std::lock_guard<std::mutex> lock(box->m);
    box->session = nullptr;
}

// Worker thread. The work itself runs on the user-interface thread, where
// the session is also destroyed, so it checks there again.
void autoupdate_session::on_done(void *user, int result) {
    ticket *t = static_cast<ticket *>(user);
    std::shared_ptr<mailbox> box = t->box;
    int part = t->part;
    delete t;
    std::lock_guard<std::mutex> lock(box->m);
    if (box->session)
        box->session->shell.post_to_ui([box, part, result] {
            if (box->session)
                box->session->part_done(part, result);
        });
}

void autoupdate_session::on_progress(void *user, int percent) {
    ticket *t = static_cast<ticket *>(user);
    std::shared_ptr<mailbox> box = t->box;
    std::lock_guard<std::mutex> lock(box->m);
    if (box->session)
        box->session->shell.post_to_ui([box, percent] {
            if (box->session && box->session->downloading)
                box->session->shell.set_progress(percent);
        });
}

int autoupdate_session::start_autoupdate(const char *payload, int len) {
    std::string line = payload && len > 0 ? std::string(payload, static_cast<size_t>(len)) : "";
    line = line.substr(0, line.find('\n')).substr(0, kPayloadLimit);
    line = line.substr(0, line.find('\0'));
    std::string path = line.substr(0, line.find_first_of(" \t"));
    const char *flag = next_arg(line.c_str());

    force = 0;
    prefer = 0;
    if (wordcmp(flag, "force"))
        force = 1;
    else if (wordcmp(flag, "prefer"))
        prefer = 1;

    // Whatever the build, the first offer after the player's own check is
    // its answer.
    const bool answers_check = check_sent;
    check_sent = false;
    if (!updates_enabled()) {
        // A plain offer at login is not worth a word to a player whose
        // build cannot take it; the player's own question, or an update the
        // server urges, is.
        if (answers_check || force || prefer)
            host.display_help_text(updates_off_text());
        return 0;
    }
    if (downloading || (!force && downloaded) || path.empty())
        return 0;
    start_download(path.c_str());
    shell.resize_window();
    return 1;
}

void autoupdate_session::start_download(const char *remote) {
    int chosen = slot_to_download(current_slot_states());
    if (!chosen || !remote || !*remote)
        return;
    slot_states s = current_slot_states();
    s.set(chosen, 0);
    store_slot_states(s);
    // The old copy and its signature go first: a signature left over from
    // it must never meet a new copy.
    delete_copy(chosen);
    slot = chosen;
    shell.set_progress(0);
    downloading = 1;
    copy_result = 1;
    std::string local = update_slot_name(chosen);
    queue(remote, local, kPartCopy);
    queue(std::string(remote) + ".sig", local + ".sig", kPartSignature);
}

void autoupdate_session::queue(const std::string &remote, const std::string &local, int part) {
    orvo_download *d = downloader ? downloader : orvo_download::Instance();
    d->queue_download(remote.c_str(), on_done, part == kPartCopy ? on_progress : nullptr,
                      new ticket{box, part}, local.c_str());
}

// The downloader serves requests in order: the copy, then its signature.
void autoupdate_session::part_done(int part, int result) {
    if (!downloading)
        return;
    if (part == kPartCopy) {
        copy_result = result;
        return;
    }
    downloading = 0;
    copy_check check = copy_result == 0 && result == 0 ? check_copy(slot, key) : copy_check{};
    if (check.verdict != copy_verdict::good) {
        if (check.verdict == copy_verdict::older)
            host.display_message(("\n" + older_release_text(check.release) + "\n").c_str());
        delete_copy(slot);
        shell.post_cancel();
        return;
    }
    store_slot_states(after_verified_download(current_slot_states(), slot));
    if (force)
        autoupdate_exec_most_recent_good(key);
    downloaded = 1;
    shell.post_cancel();
}

void autoupdate_session::cancel_clicked() {
    if (!downloading && (force || shell.is_shown()))
        autoupdate_exec_most_recent_good(key);
    shell.hide();
}

// The server's answer tells the player whether there is something newer,
// also in a build that cannot take it.
void autoupdate_session::check_for_updates() {
    if (downloaded) {
        host.display_help_text(update_ready_text());
    } else if (host.get_connection_state() == conn_playing) {
        host.handle_async_control_command("update", 0);
        check_sent = true;
    } else {
        host.display_help_text(update_needs_login_text());
    }
}
