// Software update as one of the client's subsystems: the "Software Update"
// dialog, the "autoupdate" tag, the action "&Check for Updates" runs, and
// the note a copy started from an update slot writes at its first tick.
#pragma once

#include "host/client_subsystem.h"
#include "update/update_signature.h"

#include <memory>

class autoupdate_dialog;
class client_host;
class orvo_download;
class wxWindow;

class update_subsystem : public client_subsystem {
  public:
    update_subsystem(wxWindow *parent, client_host &host, const update_key &key,
                     orvo_download *downloader = nullptr);
    ~update_subsystem() override;

    void register_tags(tag_router &tags) override;
    void register_actions(action_table &actions) override;
    void on_disconnect() override;
    void on_tick(int ms) override;
    void on_exit() override;

    autoupdate_dialog *dialog() const { return window; }

  private:
    client_host &host;
    autoupdate_dialog *window; // a child of the main window, which deletes it
    bool first_tick_done = false;
};

// The subsystem with the key this client was built with.
std::unique_ptr<client_subsystem> make_update_subsystem(wxWindow *parent, client_host &host);
