// What the "Software Update" dialog does, without the dialog: the server's
// "autoupdate" tag starts a download of a new copy and its signature into a
// slot, the finished download is verified and marked good, and the menu
// command "&Check for Updates" asks the server for news.
//
// The downloader calls back on its own thread; every change the callbacks
// cause is handed to the user-interface thread through the shell, and
// callbacks that arrive after shutdown() are dropped.
#pragma once

#include "update/update_signature.h"

#include <functional>
#include <memory>

class client_host;
class orvo_download;

// What the session needs of its dialog.
class autoupdate_shell {
  public:
    virtual ~autoupdate_shell() = default;
    // Runs work on the user-interface thread, later; called from any thread.
    virtual void post_to_ui(std::function<void()> work) = 0;
    virtual void set_progress(int percent) = 0;
    // A press of Cancel, handled later on the user-interface thread.
    virtual void post_cancel() = 0;
    // Rebuilds the contents for the session's force and prefer.
    virtual void resize_window() = 0;
    virtual bool is_shown() = 0;
    virtual void hide() = 0;
};

class autoupdate_session {
  public:
    // downloader: the process-wide one when null. All calls on the
    // user-interface thread.
    autoupdate_session(autoupdate_shell &shell, client_host &host, const update_key &key,
                       orvo_download *downloader = nullptr);
    ~autoupdate_session();
    autoupdate_session(const autoupdate_session &) = delete;
    autoupdate_session &operator=(const autoupdate_session &) = delete;

    // The "autoupdate" tag: "<path> [force|prefer]". Returns 1 when a
    // download was started.
    int start_autoupdate(const char *payload, int len);
    void start_download(const char *remote);
    // The dialog is shown for "force" and "prefer".
    int should_display() const { return force || prefer; }
    // Cancel, pressed or posted: once nothing is being downloaded, a forced
    // or visible update runs the newest good copy; the dialog hides.
    void cancel_clicked();
    // "&Check for Updates".
    void check_for_updates();
    // The connection ended: a check sent on it has no answer coming.
    void connection_closed() { check_sent = false; }
    // From now on, callbacks of the downloader are ignored.
    void shutdown();

    bool updates_enabled() const { return key.valid; }

    int slot = 0;
    int force = 0;
    int prefer = 0;
    int downloading = 0;
    int downloaded = 0;

  private:
    struct mailbox;
    struct ticket;
    static void on_done(void *user, int result);
    static void on_progress(void *user, int percent);
    void part_done(int part, int result);
    void queue(const std::string &remote, const std::string &local, int part);

    autoupdate_shell &shell;
    client_host &host;
    update_key key;
    orvo_download *downloader;
    std::shared_ptr<mailbox> box;
    int copy_result = 1;     // of the copy itself; the signature follows it
    bool check_sent = false; // "update" went out, no offer came back yet
};
