// The "Software Update" dialog: a progress bar for a download the server
// asked for, with "Checking for Updates..." and Cancel when the server
// prefers the update, "Updating..." and no Cancel when it forces it. Made
// hidden with the main window and kept until exit; the logic is
// autoupdate_session's.
#pragma once

#include "update/autoupdate_session.h"

#include <wx/dialog.h>

class client_host;
class generic_progress_bar;
class wxButton;
class wxStaticText;

class autoupdate_dialog : public wxDialog, public autoupdate_shell {
  public:
    autoupdate_dialog(wxWindow *parent, client_host &host, const update_key &key,
                      orvo_download *downloader = nullptr);
    ~autoupdate_dialog() override;

    // The "autoupdate" tag; shows the dialog when the server asked for it.
    int start_autoupdate(const char *payload, int len);
    autoupdate_session &session() { return logic; }
    generic_progress_bar *progress_bar() const { return bar; }

    // autoupdate_shell
    void post_to_ui(std::function<void()> work) override;
    void set_progress(int percent) override;
    void post_cancel() override;
    void resize_window() override;
    bool is_shown() override { return raised; }
    void hide() override;

  private:
    void cancel_clicked_handler(wxCommandEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnShow(wxShowEvent &event);

    // Shown at the server's request and not hidden since. The toolkit may
    // finish showing a window after it was hidden again (it waits for the
    // window manager), so the dialog keeps its own account.
    bool raised = false;

    autoupdate_session logic;
    generic_progress_bar *bar;
    wxStaticText *label = nullptr;
    wxButton *cancel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
