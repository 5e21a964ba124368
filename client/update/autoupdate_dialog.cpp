/*
 * The "Software Update" window around an autoupdate_session. It passes the server's tag and Cancel
 * presses to the session, and implements the shell the session calls back into. The session's
 * force and prefer flags decide what the window shows, and resize_window rebuilds its contents
 * from scratch each time. raised records whether the server asked for the window, and OnShow uses
 * it to undo shows that arrive late. Closing a forced update ends the process.
 */
#include "update/autoupdate_dialog.h"

#include "config/vyconfig.h"
#include "gfx/generic_progress_bar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>
#include <unistd.h>

// clang-format off
wxBEGIN_EVENT_TABLE(autoupdate_dialog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, autoupdate_dialog::cancel_clicked_handler)
    EVT_CLOSE(autoupdate_dialog::OnClose)
    EVT_SHOW(autoupdate_dialog::OnShow)
wxEND_EVENT_TABLE()
    // clang-format on

    autoupdate_dialog::autoupdate_dialog(wxWindow *parent, client_host &host, const update_key &key,
                                         orvo_download *downloader)
    : wxDialog(parent, wxID_ANY, "Software Update", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU),
      logic(*this, host, key, downloader),
      bar(new generic_progress_bar(this, wxID_ANY, "update progress")) {
    bar->SetMinSize(wxSize(200, 12));
    bar->wxWindow::SetSize(wxSize(200, 12));
    // force and prefer are still 0 here, so the first layout holds only the bar.
    resize_window();
}

// The session goes quiet before anything it could call back into goes.
autoupdate_dialog::~autoupdate_dialog() {
    logic.shutdown();
}

int autoupdate_dialog::start_autoupdate(const char *payload, int len) {
    int started = logic.start_autoupdate(payload, len);
    // raised is set before Show, so the OnShow that Show triggers does not hide the window again.
    if (started && logic.should_display()) {
        raised = true;
        Show();
        Raise();
    }
    return started;
}

void autoupdate_dialog::post_to_ui(std::function<void()> work) {
    CallAfter(std::move(work));
}

void autoupdate_dialog::set_progress(int percent) {
    bar->set_progress_percent(percent);
}

void autoupdate_dialog::post_cancel() {
    // The press is posted, not handled here, so it runs after the caller (the session's part_done)
    // has returned.
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    press.SetEventObject(this);
    wxPostEvent(this, press);
}

void autoupdate_dialog::resize_window() {
    // Dropping the old sizer does not destroy the label and the button, so they are destroyed by
    // hand; the bar is kept and added again.
    SetSizer(nullptr);
    if (label) {
        label->Destroy();
        label = nullptr;
    }
    if (cancel) {
        cancel->Destroy();
        cancel = nullptr;
    }
    auto *box = new wxBoxSizer(wxVERTICAL);
    const int flags = wxALL | wxALIGN_CENTER_HORIZONTAL;
    if (logic.prefer)
        label = new wxStaticText(this, wxID_ANY, "Checking for Updates...", wxDefaultPosition,
                                 wxDefaultSize, wxALIGN_RIGHT);
    else if (logic.force)
        label = new wxStaticText(this, wxID_ANY, "Updating...");
    if (label)
        box->Add(label, 0, flags, 10);
    box->Add(bar, 0, flags, 10);
    if (logic.prefer) {
        auto *buttons = new wxStdDialogButtonSizer();
        cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
        buttons->AddButton(cancel);
        buttons->Realize();
        box->Add(buttons, 0, flags, 10);
    }
    SetSizer(box);
    box->SetSizeHints(this);
    Layout();
    Fit();
}

void autoupdate_dialog::hide() {
    raised = false;
    Hide();
}

// A show the toolkit completes after the dialog was hidden is undone.
void autoupdate_dialog::OnShow(wxShowEvent &event) {
    if (event.IsShown() && !raised)
        CallAfter([this] {
            // This is checked again when it runs, since start_autoupdate may have raised the
            // window in the meantime.
            if (!raised)
                Hide();
        });
}

void autoupdate_dialog::cancel_clicked_handler(wxCommandEvent &) {
    logic.cancel_clicked();
}

// Closing a forced update ends the program, but not before the settings
// (window positions included) are saved.
void autoupdate_dialog::OnClose(wxCloseEvent &) {
    if (logic.force) {
        logic.shutdown();
        save_system_config();
        VyConfig::wait_for_saves(); // written on the saver's thread, which _exit would cut off
        std::fflush(nullptr);
        ::_exit(0);
    }
    // Closing an update that is not forced works as Cancel does.
    logic.cancel_clicked();
}
