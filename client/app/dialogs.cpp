/*
 * Builds the five confirmation dialogs and wires them to the rules in confirm_rules. A request
 * (the close box, Save and Quit, Disconnect) gets a confirm_choice for the current connection, and
 * run carries it out in order: message, sent line, shutdown, then the dialog, shown modally and
 * centred over the main window. A dialog is made on first use by dialog(), which also gives it a
 * press handler leading to pressed; that asks dialog_button_result again with the connection of
 * that moment. The five dialog pointers are the state shared by run and dialog.
 */
#include "app/dialogs.h"

#include "app/shell_services.h"
#include "host/connection_state.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

orvo_confirm_dialog::orvo_confirm_dialog(wxWindow *parent, wxWindowID id, const wxString &title,
                                         confirm_dialog kind, const char *message,
                                         const char *ok_label, const char *no_label,
                                         bool end_spacer)
    : wxDialog(parent, id, title), kind_(kind) {
    // The message is centred with a 10-pixel border on every side.
    auto *top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL),
             0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    // The standard button sizer places OK, No and Cancel in the platform's order once Realize is
    // called.
    auto *buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, ok_label));
    if (no_label)
        buttons->AddButton(new wxButton(this, wxID_NO, no_label));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "&Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    // Adds a 12 by 12 empty space under the buttons.
    if (end_spacer)
        top->Add(12, 12);
    SetSizerAndFit(top);
    // One handler serves every button of the dialog; the close box has its own handler.
    Bind(wxEVT_BUTTON, &orvo_confirm_dialog::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &orvo_confirm_dialog::OnCloseBox, this);
}

void orvo_confirm_dialog::close_dialog(int code) {
    // EndModal applies only while ShowModal is running, and its code becomes ShowModal's return
    // value; a dialog shown with Show is hidden instead.
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void orvo_confirm_dialog::OnButton(wxCommandEvent &event) {
    const int id = event.GetId();
    // Any id other than OK and No counts as cancel. The close box goes through OnCloseBox and
    // never reaches on_press, so closing the window sends nothing and does not shut down.
    const confirm_button b = id == wxID_OK   ? confirm_button::affirmative
                             : id == wxID_NO ? confirm_button::negative
                                             : confirm_button::cancel;
    // Closed first: a shutdown or a disconnect must not find it still open.
    close_dialog(id);
    // Without a handler a press only closes the dialog; confirm_dialogs::dialog sets the handler
    // when it makes the dialog.
    if (on_press)
        on_press(kind_, b);
}

void orvo_confirm_dialog::OnCloseBox(wxCloseEvent &) {
    close_dialog(wxID_CANCEL);
}

orvo_newbie_quit_dialog::orvo_newbie_quit_dialog(wxWindow *parent, wxWindowID id,
                                                 const wxString &title)
    : orvo_confirm_dialog(parent, id, title, confirm_dialog::newbie_quit,
                          "Your new character is not yet fully created.\nIf you quit now, your "
                          "work may be lost.\n\nAre you sure?",
                          "&Quit", nullptr, true) {}

orvo_save_quit_dialog::orvo_save_quit_dialog(wxWindow *parent, wxWindowID id, const wxString &title)
    : orvo_confirm_dialog(parent, id, title, confirm_dialog::save_quit,
                          "Log off and save your character?", "&Save and Quit", nullptr, false) {}

orvo_pgm_exit_dialog::orvo_pgm_exit_dialog(wxWindow *parent, wxWindowID id, const wxString &title)
    : orvo_confirm_dialog(parent, id, title, confirm_dialog::program_exit,
                          "You are currently connected to the game.\n\nLog off and save your "
                          "character?",
                          "&Logoff", "&Exit Program", false) {}

orvo_newbie_disconnect_dialog::orvo_newbie_disconnect_dialog(wxWindow *parent, wxWindowID id,
                                                             const wxString &title)
    : orvo_confirm_dialog(parent, id, title, confirm_dialog::newbie_disconnect,
                          "If you disconnect now, your new character may be lost!\n\nAre you "
                          "sure?",
                          "&Disconnect", nullptr, true) {}

orvo_disconnect_dialog::orvo_disconnect_dialog(wxWindow *parent, wxWindowID id,
                                               const wxString &title)
    : orvo_confirm_dialog(
          parent, id, title, confirm_dialog::disconnect,
          "You are currently connected to the game.\n\nIf possible, you should 'recall' and "
          "'quit'\nto log off your character instead of disconnecting.\nOtherwise, your "
          "character may be stranded in\nthe game world without you controlling it.\n\nTo try "
          "to log off the game, click the 'Logoff' button.\nIf you really just want to "
          "disconnect, click 'Disconnect'.",
          "&Logoff", "&Disconnect", true) {}

void raise_dialog(wxWindow *main, wxDialog *dialog, int modal) {
    if (!main || !dialog)
        return;
    const wxRect m = main->GetRect();
    const wxSize d = dialog->GetSize();
    // Centred over main: a main window at x 100 with width 800 and a dialog of width 300 give x =
    // 100 + (800 - 300) / 2 = 350.
    dialog->Move(m.x + (m.width - d.GetWidth()) / 2, m.y + (m.height - d.GetHeight()) / 2);
    if (dialog->IsShown()) {
        // Already waiting for an answer in a modal loop: only bring it up.
        if (dialog->IsModal()) {
            dialog->Raise();
            return;
        }
        // A dialog shown without a modal loop is hidden first, so that it can be shown again in
        // the mode asked for.
        dialog->Hide();
    }
    // ShowModal runs its own loop until close_dialog ends it.
    if (modal)
        dialog->ShowModal();
    else
        dialog->Show();
}

confirm_dialogs::confirm_dialogs(shell_services &shell) : shell(shell) {}

orvo_confirm_dialog *confirm_dialogs::dialog(confirm_dialog which) {
    // slot points at the member that holds this kind, so the dialog made below is stored straight
    // into it and found there next time.
    orvo_confirm_dialog **slot = nullptr;
    switch (which) {
    case confirm_dialog::newbie_quit:
        slot = &newbie_quit_dialog;
        break;
    case confirm_dialog::save_quit:
        slot = &save_quit_dialog;
        break;
    case confirm_dialog::program_exit:
        slot = &pgm_exit_dialog;
        break;
    case confirm_dialog::newbie_disconnect:
        slot = &newbie_disconnect_dialog;
        break;
    case confirm_dialog::disconnect:
        slot = &disconnect_dialog;
        break;
    case confirm_dialog::none:
        // none has no dialog; run never asks for it, since it checks for none first.
        return nullptr;
    }
    if (!*slot) {
        switch (which) {
        case confirm_dialog::newbie_quit:
            *slot = new orvo_newbie_quit_dialog(&shell.frame(), -1, "Quit Varnholm?");
            break;
        case confirm_dialog::save_quit:
            *slot = new orvo_save_quit_dialog(&shell.frame(), -1, "Save and Leave Varnholm?");
            break;
        case confirm_dialog::program_exit:
            *slot = new orvo_pgm_exit_dialog(&shell.frame(), -1, "Logoff Warning");
            break;
        case confirm_dialog::newbie_disconnect:
            *slot = new orvo_newbie_disconnect_dialog(&shell.frame(), -1, "Disconnect Warning");
            break;
        // Only disconnect reaches default, since none has already returned.
        default:
            *slot = new orvo_disconnect_dialog(&shell.frame(), -1, "Disconnect Warning");
            break;
        }
        (*slot)->set_press_handler([this](confirm_dialog d, confirm_button b) { pressed(d, b); });
    }
    return *slot;
}

bool confirm_dialogs::connected() const {
    return shell.connected();
}

void confirm_dialogs::run(const confirm_choice &c) {
    // A second request while a question is open (the close box pressed
    // again) only brings the open question up.
    for (orvo_confirm_dialog *d : {newbie_quit_dialog, save_quit_dialog, pgm_exit_dialog,
                                   newbie_disconnect_dialog, disconnect_dialog})
        if (d && d->IsModal()) {
            d->Raise();
            return;
        }
    // Each part of the choice is done in order; for example, closing the window while playing
    // sends "quit -check" and then shows the Logoff Warning.
    if (c.not_connected) {
        shell.display_set_default_colors();
        shell.write_main_text("\nYou are not connected to the server.\n");
    }
    if (c.send)
        shell.handle_async_control_command(c.send, 0);
    if (c.shutdown)
        shell.quit();
    if (c.dialog != confirm_dialog::none)
        raise_dialog(&shell.frame(), dialog(c.dialog), 1);
}

void confirm_dialogs::pressed(confirm_dialog which, confirm_button button) {
    // connected() is asked again at the press, not taken from when the dialog was shown.
    const button_result r = dialog_button_result(which, button, connected());
    // The lines are sent in list order, each with its own echo flag.
    for (const sent_line &l : r.send)
        shell.handle_async_control_command(l.line, l.echo);
    if (r.shutdown)
        shell.quit();
}

// Used for the window's close box.
void confirm_dialogs::verify_program_exit() {
    run(program_exit_choice(connected(), shell.get_connection_state()));
}

void confirm_dialogs::menu_file_save_and_quit() {
    run(save_and_quit_choice(connected(), shell.get_connection_state()));
}

void confirm_dialogs::verify_disconnect() {
    // Without a connection nothing happens at all; no not-connected message is written.
    if (!connected())
        return;
    // Chooses by state alone and skips the rules: creating a character gets the newcomer warning,
    // any other state the full one. Only the dialog field is set; the rest keep their defaults.
    run({shell.get_connection_state() == conn_creating_character ? confirm_dialog::newbie_disconnect
                                                                 : confirm_dialog::disconnect});
}

void confirm_dialogs::menu_file_disconnect() {
    const confirm_choice c = menu_disconnect_choice(connected(), shell.get_connection_state());
    // The rules are asked only whether a dialog is wanted; if so, verify_disconnect picks it
    // again, which gives the same dialog for both states that want one. Otherwise run shows the
    // not-connected message or sends "//disconnect".
    if (c.dialog != confirm_dialog::none)
        verify_disconnect();
    else
        run(c);
}
