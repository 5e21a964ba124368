// The five confirmation dialogs, created once with the main window as their
// parent and hidden, never destroyed, after use. Which one a request shows
// and what its buttons send is decided in confirm_rules.
#pragma once

#include "app/confirm_rules.h"

#include <wx/dialog.h>

#include <functional>

class shell_services;

// A message, then the affirmative, negative and cancel buttons (a null
// label leaves the button out). A press does its action and closes.
class orvo_confirm_dialog : public wxDialog {
  public:
    using press_handler = std::function<void(confirm_dialog, confirm_button)>;

    orvo_confirm_dialog(wxWindow *parent, wxWindowID id, const wxString &title, confirm_dialog kind,
                        const char *message, const char *ok_label, const char *no_label,
                        bool end_spacer);
    void set_press_handler(press_handler h) { on_press = std::move(h); }
    confirm_dialog kind() const { return kind_; }

  private:
    void OnButton(wxCommandEvent &event);
    void OnCloseBox(wxCloseEvent &event);
    void close_dialog(int code);

    confirm_dialog kind_;
    press_handler on_press;
};

class orvo_newbie_quit_dialog : public orvo_confirm_dialog {
  public:
    orvo_newbie_quit_dialog(wxWindow *parent, wxWindowID id, const wxString &title);
};
class orvo_save_quit_dialog : public orvo_confirm_dialog {
  public:
    orvo_save_quit_dialog(wxWindow *parent, wxWindowID id, const wxString &title);
};
class orvo_pgm_exit_dialog : public orvo_confirm_dialog {
  public:
    orvo_pgm_exit_dialog(wxWindow *parent, wxWindowID id, const wxString &title);
};
class orvo_newbie_disconnect_dialog : public orvo_confirm_dialog {
  public:
    orvo_newbie_disconnect_dialog(wxWindow *parent, wxWindowID id, const wxString &title);
};
class orvo_disconnect_dialog : public orvo_confirm_dialog {
  public:
    orvo_disconnect_dialog(wxWindow *parent, wxWindowID id, const wxString &title);
};

// Centres dialog over main (keeping its size), hides it if shown, then
// shows it modally (modal != 0) or not.
void raise_dialog(wxWindow *main, wxDialog *dialog, int modal);

// The dialogs of one main window and the requests that use them.
class confirm_dialogs {
  public:
    explicit confirm_dialogs(shell_services &shell);

    void verify_program_exit();
    void menu_file_save_and_quit();
    void verify_disconnect();
    void menu_file_disconnect();

    // Made the first time it is asked for and kept for reuse: most sessions
    // never ask, and five dialogs cost their memory from the start.
    orvo_confirm_dialog *dialog(confirm_dialog which);

  private:
    bool connected() const;
    void run(const confirm_choice &c);
    void pressed(confirm_dialog which, confirm_button button);

    shell_services &shell;
    orvo_confirm_dialog *newbie_quit_dialog = nullptr, *save_quit_dialog = nullptr,
                        *pgm_exit_dialog = nullptr, *newbie_disconnect_dialog = nullptr,
                        *disconnect_dialog = nullptr;
};
