// The "Software Update" dialog in a real window: what "prefer", "force" and
// no flag show, Cancel during a download, and "&Check for Updates" after
// one. The downloads come from a web server on loopback.
#include "net/orvo_download.h"
#include "update/autoupdate_dialog.h"
#include "update/update_subsystem.h"

#include "gfx/generic_progress_bar.h"
#include "gfx/orvo_font.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "support/recording_client_host.h"
#include "support/x_wait.h"
#include "update_test_support.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace {

// On top of the loopback site and downloader, adds a real frame and an update subsystem wired to a
// tag router and an action table, so the tests drive it through tags and actions.
class dialog_test : public update_site_test {
  protected:
    recording_client_host host;
    tag_router tags;
    action_table actions;
    wxFrame *frame = nullptr;
    std::unique_ptr<update_subsystem> sub;

    void SetUp() override {
        // Signed copies here are no program: should the dialog ever start
        // one, the start fails and the slot shows it, instead of the copy
        // replacing the test.
        copy = std::string(300, 'x');
        create_global_fonts(10);
        frame = new wxFrame(nullptr, wxID_ANY, "update test", wxPoint(0, 0), wxSize(300, 200));
        frame->Show();
        // The subsystem gets the frame, the recording host for messages, the test's public key and
        // the fixture's downloader, so downloads come from the loopback site into the
        // configuration folder.
        sub = std::make_unique<update_subsystem>(frame, host, keys.key, &downloader);
        sub->register_tags(tags);
        sub->register_actions(actions);
    }
    void TearDown() override {
        // The subsystem goes first, while the frame it was given still exists; only then is the
        // frame destroyed.
        sub.reset();
        x_wait::destroy(frame);
    }
    autoupdate_dialog *dialog() { return sub->dialog(); }
    autoupdate_session &session() { return dialog()->session(); }
    // Delivers payload as an "autoupdate" tag with its explicit length, the same way the router
    // dispatches any tag.
    void tag(const std::string &payload) {
        tags.dispatch("autoupdate", payload.c_str(), int(payload.size()));
    }
    // The texts of the dialog's labels and buttons, in order.
    std::vector<std::string> contents() {
        std::vector<std::string> texts;
        // Only labels and buttons are collected, so the progress bar does not show up here;
        // buttons are bracketed so they can be told apart from labels.
        for (wxWindow *child : dialog()->GetChildren()) {
            if (auto *label = dynamic_cast<wxStaticText *>(child))
                texts.push_back(label->GetLabel().ToStdString());
            if (auto *button = dynamic_cast<wxButton *>(child))
                texts.push_back("[" + button->GetLabel().ToStdString() + "]");
        }
        return texts;
    }
    // downloading is 0 when no download is running.
    bool finished() { return session().downloading == 0; }
};

TEST_F(dialog_test, prefer_shows_progress_and_cancel_and_a_failure_closes_it) {
    // Right after the tag, the dialog shows "Checking for Updates..." and Cancel; once the
    // download fails, it closes with nothing downloaded and both slot states still 0.
    tag("slow prefer"); // no signature there
    EXPECT_TRUE(dialog()->IsShown());
    EXPECT_EQ(dialog()->GetTitle(), "Software Update");
    EXPECT_EQ(contents(), (std::vector<std::string>{"Checking for Updates...", "[&Cancel]"}));
    EXPECT_EQ(dialog()->progress_bar()->GetSize(), wxSize(200, 12));
    EXPECT_TRUE(x_wait::until([&] { return dialog()->IsShownOnScreen(); }));
    // x_wait::until keeps the toolkit running while it polls, so the download and the dialog can
    // move on.
    ASSERT_TRUE(x_wait::until([&] { return finished() && !dialog()->IsShown(); }));
    EXPECT_EQ(session().downloaded, 0);
    EXPECT_TRUE((current_slot_states() == slot_states{0, 0}));
}

// Cancel only hides the dialog: the download goes on and leaves its copy with the first slot state
// at 2, and a later "Check for Updates" reports it as ready.
TEST_F(dialog_test, cancel_during_a_preferred_download_leaves_the_copy_for_the_next_start) {
    std::string sig = keys.sign(copy);
    publish("client/v2.exe", copy, &sig);
    // Pressed before the toolkit runs again, so before the download ends.
    tag("client/v2.exe prefer");
    // Processed directly, so the press arrives before the toolkit's loop runs again and before the
    // download can end.
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    dialog()->ProcessWindowEvent(press);
    EXPECT_FALSE(dialog()->IsShown());
    ASSERT_TRUE(x_wait::until([&] { return session().downloaded == 1; }));
    // Waiting until things settle lets any late re-show of the dialog happen before the next check
    // looks for it.
    ASSERT_TRUE(x_wait::settled());
    EXPECT_FALSE(dialog()->IsShown());
    EXPECT_TRUE((current_slot_states() == slot_states{2, 0}))
        << current_slot_states().s1 << current_slot_states().s2;

    host.messages.clear();
    actions.run(action_id::check_for_updates);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages[0].find("An update has been downloaded and is ready."),
              std::string::npos);
}

// force shows only "Updating..." with no Cancel. The copy is published without a signature, so it
// is refused: no slot file is kept and both states stay 0.
TEST_F(dialog_test, force_shows_updating_without_cancel_and_a_failure_closes_it) {
    publish("client/v3.exe", copy, nullptr);
    tag("client/v3.exe force");
    EXPECT_TRUE(dialog()->IsShown());
    EXPECT_EQ(contents(), std::vector<std::string>{"Updating..."});
    ASSERT_TRUE(x_wait::until([&] { return finished() && !dialog()->IsShown(); }));
    EXPECT_EQ(session().downloaded, 0);
    EXPECT_FALSE(file_exists(config.slot_file(1)));
    EXPECT_TRUE((current_slot_states() == slot_states{0, 0}));
}

// With no flag, the dialog never shows, yet the signed copy still lands with the first slot state
// at 2, just as with prefer.
TEST_F(dialog_test, without_a_flag_the_download_is_silent) {
    std::string sig = keys.sign(copy);
    publish("client/v2.exe", copy, &sig);
    tag("client/v2.exe");
    EXPECT_FALSE(dialog()->IsShown());
    EXPECT_TRUE(contents().empty());
    ASSERT_TRUE(x_wait::until([&] { return session().downloaded == 1; }));
    ASSERT_TRUE(x_wait::settled());
    EXPECT_FALSE(dialog()->IsShown());
    EXPECT_TRUE((current_slot_states() == slot_states{2, 0}));
}

} // namespace
