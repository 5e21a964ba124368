// The command line in a real window, driven by real key events through the
// X server (xdotool): key codes, modifiers, the keypad with and without Num
// Lock, auto-repeat, function keys, paste and focus. A recording host stands
// in for the main window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include "input/orvo_input_window.h"
#include "input/orvo_line_edit.h"
#include "recording_host.h"
#include "support/x_wait.h"

namespace {

// Opens a real frame holding a spare button, used for focus moves, and the input window below it,
// wired to a recording host. The history is switched to set 2 so that typed lines are stored where
// the tests read them.
class input_window_x_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id makes the title unique, so window_on_screen finds this test's frame and
        // not another one.
        const std::string title = "input x test " + std::to_string(getpid());
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(500, 140));
        other = new wxButton(frame, wxID_ANY, "other", wxPoint(0, 0), wxSize(100, 40));
        input = new orvo_input_window(frame, wxID_ANY, "main");
        input->SetSize(0, 60, 480, 40);
        input->set_host(&host);
        edit = input->get_line_edit();
        edit->swap_history(2);
        frame->Show();
        window_id = x_wait::window_on_screen(title);
        ASSERT_FALSE(window_id.empty()) << "frame not found on the X server";
        // The X focus goes to the frame first; only then does SetFocus reach a window that
        // receives real key events.
        xdo("windowfocus --sync " + window_id);
        input->SetFocus();
        // The focus must end on the inner line editor, not on the input window that holds it.
        ASSERT_TRUE(x_wait::until([&] { return wxWindow::FindFocus() == edit; }))
            << "the editor never got the focus";
    }
    void TearDown() override { x_wait::destroy(frame); }

    // Runs xdotool with the given arguments and waits until the toolkit has
    // handled the events it caused.
    void xdo(const std::string &args) {
        // A failed ASSERT here returns only from this helper; the test itself goes on.
        ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
        x_wait::handled();
    }
    // --clearmodifiers keeps modifiers held from earlier events out of these keys, and --delay
    // puts 20 ms between keys.
    void keys(const std::string &names) { xdo("key --clearmodifiers --delay 20 " + names); }
    void type(const std::string &text) { xdo("type --delay 20 '" + text + "'"); }
    std::string text() const { return std::string(edit->GetValue().utf8_str()); }
    // The editor's text once it reads `expected`, or as it is at the
    // deadline: a paste may finish after the keys were handled, when the
    // clipboard has answered.
    std::string text_once(const std::string &expected) const {
        x_wait::until([&] { return text() == expected; });
        return text();
    }

    recording_host host;
    wxFrame *frame = nullptr;
    wxButton *other = nullptr;
    orvo_input_window *input = nullptr;
    orvo_line_edit *edit = nullptr;
    std::string window_id;
};

// host.take() returns the recorded calls joined by newlines and clears them. A command is recorded
// as its text followed by its echo flag, so an empty Return gives "command  1" with two spaces.
TEST_F(input_window_x_test, typed_lines_reach_the_host_and_the_history) {
    host.keypad_walking = 0;
    type("look");
    keys("Return");
    type("say hi");
    keys("KP_Enter"); // without walking keypad Enter is Return
    EXPECT_EQ(host.take(), "command look 1\ncommand say hi 1");
    EXPECT_EQ(text(), "");
    keys("Up");
    EXPECT_EQ(text(), "say hi");
    keys("Up Up");
    EXPECT_EQ(text(), "look");
    keys("Down Down Down");
    EXPECT_EQ(text(), "");
    keys("Return");
    EXPECT_EQ(host.take(), "command  1");
}

// Each non-ASCII character becomes one dot, whatever its UTF-8 length: é and € each give one ".".
// The stored history gets the same text.
TEST_F(input_window_x_test, text_outside_7_bit_ascii_arrives_as_dots) {
    // What an input method or a middle-click paste can put into the control.
    edit->WriteText(wxString::FromUTF8("caf\xc3\xa9 \xe2\x82\xac"));
    keys("Return");
    EXPECT_EQ(host.take(), "command caf. . 1");
    EXPECT_EQ(*edit->get_history().slot(2), "caf. .");
}

// With Num Lock off, the keypad walks: 8 north, 5 "scan -vy", 1 southwest, + up, and both - and
// Enter down. With Num Lock on, 9 and 5 still walk but 0 types a digit. Walking commands are never
// stored in the history.
TEST_F(input_window_x_test, keypad_walks_with_and_without_num_lock) {
    keys("KP_8 KP_5 KP_1 KP_Add KP_Subtract KP_Enter");
    EXPECT_EQ(host.take(), "command north 1\ncommand scan -vy 1\ncommand southwest 1\n"
                           "command up 1\ncommand down 1\ncommand down 1");
    keys("Num_Lock");
    keys("KP_9 KP_5 KP_0");
    keys("Num_Lock");
    EXPECT_EQ(host.take(), "command northeast 1\ncommand scan -vy 1");
    EXPECT_EQ(text(), "0"); // keypad 0 has no direction
    EXPECT_EQ(edit->get_history().slot(2), nullptr);
}

// Auto-repeat sends key-downs without key-ups, yet the held key walks only once. Two overlapping
// presses each walk once.
TEST_F(input_window_x_test, a_held_keypad_key_walks_once) {
    // Held past the auto-repeat delay: key-downs without key-ups.
    xdo("keydown KP_8 sleep 1.2 keyup KP_8");
    EXPECT_EQ(host.take(), "command north 1");
    xdo("keydown KP_8 keydown KP_6 keyup KP_6 keyup KP_8");
    EXPECT_EQ(host.take(), "command north 1\ncommand east 1");
}

// Shift or Control on a keypad key sends nothing. With walking off, KP_Home moves the cursor to
// the start, and KP_8 under Num Lock types "8" there.
TEST_F(input_window_x_test, keypad_is_typing_when_shifted_or_walking_is_off) {
    keys("shift+KP_8 ctrl+KP_2");
    EXPECT_EQ(host.take(), "");
    host.keypad_walking = 0;
    edit->Clear();
    type("ab");
    keys("KP_Home");
    type("x");
    EXPECT_EQ(text(), "xab");
    keys("Num_Lock");
    keys("KP_8");
    keys("Num_Lock");
    EXPECT_EQ(text(), "x8ab");
    EXPECT_EQ(host.take(), "");
}

// Shortcuts are matched by the key pressed, not by the character Shift produces: ctrl+shift+2 has
// its own action, while ctrl+shift+0 and ctrl+shift+6 do nothing. Only "abort" also empties the
// typed line.
TEST_F(input_window_x_test, control_shortcuts_by_key_whatever_shift_types) {
    const struct {
        const char *keys;
        const char *calls;
    } cases[] = {
        {"ctrl+m", "toggle_automap"},
        {"ctrl+0", "toggle_popup_10"},
        {"ctrl+shift+0 ctrl+shift+6", ""},
        {"ctrl+shift+2", "toggle_group_status"},
        {"ctrl+shift+9", "toggle_mw_scrollbar"},
        {"ctrl+bracketleft", "decr_automap_size"},
        {"ctrl+shift+bracketright", "incr_input_window_size"},
        {"ctrl+equal ctrl+KP_Add", "zoom_in\nzoom_in"},
        {"ctrl+shift+minus ctrl+shift+KP_Subtract", "decr_chan_window_size\ndecr_chan_window_size"},
        {"ctrl+backslash", "abort"},
        {"ctrl+s ctrl+shift+z", "tty_stop\ntty_stop"},
    };
    for (const auto &c : cases) {
        type("typed");
        keys(c.keys);
        EXPECT_EQ(host.take(), c.calls) << c.keys;
        EXPECT_EQ(text(), std::string(c.keys) == "ctrl+backslash" ? "" : "typed") << c.keys;
        edit->Clear();
    }
}

// A held Control shortcut gives one call, although auto-repeat sends the m key again.
TEST_F(input_window_x_test, held_control_shortcut_acts_once) {
    xdo("keydown ctrl keydown m sleep 1.2 keyup m keyup ctrl");
    EXPECT_EQ(host.take(), "toggle_automap");
}

// With a selection, ctrl+c only copies and clears the selection, so the paste adds "rat" at the
// cursor. With no selection, ctrl+c sends "break" and empties the line.
TEST_F(input_window_x_test, control_c_copies_then_breaks) {
    type("kill rat");
    edit->SetSelection(5, 8);
    keys("ctrl+c");
    EXPECT_EQ(host.take(), "");
    EXPECT_EQ(text(), "kill rat");
    EXPECT_TRUE(edit->is_selection_empty());
    keys("ctrl+v");
    EXPECT_EQ(text_once("kill ratrat"), "kill ratrat");
    keys("ctrl+c");
    EXPECT_EQ(host.take(), "break");
    EXPECT_EQ(text(), "");
}

// Both paste keys take the clipboard text with é turned into a dot and the tab kept.
TEST_F(input_window_x_test, paste_converts_to_7_bit_text) {
    wxTheClipboard->UsePrimarySelection(true);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("caf\xc3\xa9\tok")));
    wxTheClipboard->Close();
    keys("ctrl+v");
    EXPECT_EQ(text_once("caf.\tok"), "caf.\tok");
    keys("shift+Insert"); // the platform's own paste goes the same way
    EXPECT_EQ(text_once("caf.\tokcaf.\tok"), "caf.\tokcaf.\tok");
}

// Function keys send f, sf or cf followed by the two-digit number, with echo 0, and each send is
// followed by enable_scrolling. alt+F5 sends nothing, and once host.state is 1, F5 neither sends
// nor types.
TEST_F(input_window_x_test, function_keys_only_while_playing) {
    keys("F5 shift+F5 ctrl+F3 shift+F12");
    EXPECT_EQ(host.take(), "command f05 0\nenable_scrolling\ncommand sf05 0\nenable_scrolling\n"
                           "command cf03 0\nenable_scrolling\ncommand sf12 0\nenable_scrolling");
    keys("alt+F5");
    host.state = 1;
    keys("F5");
    EXPECT_EQ(host.take(), "");
    EXPECT_EQ(text(), "");
}

// With echo off, typed text is drawn black (the tests expect black for both the default style and
// a typed character), and the line is sent but not stored. enable_echo brings back white text.
TEST_F(input_window_x_test, password_mode_sends_but_never_stores) {
    edit->disable_echo();
    type("secret");
    EXPECT_EQ(edit->GetDefaultStyle().GetTextColour(), *wxBLACK);
    wxTextAttr typed;
    ASSERT_TRUE(edit->GetStyle(2, typed));
    EXPECT_EQ(typed.GetTextColour(), *wxBLACK);
    keys("Return");
    EXPECT_EQ(host.take(), "command secret 1");
    EXPECT_EQ(edit->get_history().slot(2), nullptr);
    edit->enable_echo();
    EXPECT_EQ(edit->GetDefaultStyle().GetTextColour(), *wxWHITE);
}

// With push-through on, a sent command stays in the line and selected, so Return sends it again;
// the repeated "kill orc" is not stored a second time. Left collapses the selection to position 0,
// and typing over a full selection replaces it.
TEST_F(input_window_x_test, push_through_leaves_the_command_selected) {
    host.pushthrough = 1;
    type("kill rat");
    keys("Return");
    type("kill orc");
    keys("Return");
    EXPECT_EQ(edit->GetStringSelection(), "kill orc");
    keys("Return");
    EXPECT_EQ(host.take(), "command kill rat 1\ncommand kill orc 1\ncommand kill orc 1");
    keys("Up");
    EXPECT_EQ(text(), "kill rat");
    keys("Return");
    keys("Left");
    EXPECT_EQ(edit->GetInsertionPoint(), 0);
    EXPECT_TRUE(edit->is_selection_empty());
    edit->SelectAll();
    type("n");
    EXPECT_EQ(text(), "n");
}

// The host's following flag decides Escape: with 0 it restarts output, with 1 it clears both
// selections. Scroll keys stop output first. Wheel buttons 4 and 5 each scroll 3 lines after
// disabling scrolling.
TEST_F(input_window_x_test, scrolling_keys_escape_and_wheel) {
    const struct {
        const char *keys;
        int following;
        const char *calls;
    } cases[] = {
        {"Prior", 1, "tty_stop\nscroll_up"},
        {"Next", 0, "tty_stop\nscroll_down"},
        {"ctrl+Up", 1, "tty_stop\nscroll_up"},
        {"ctrl+Down", 1, "tty_stop\nscroll_down"},
        {"Escape", 0, "tty_start"},
        {"Escape", 1, "clear_mouse_selection\nclear_channel_selection"},
        {"a", 0, "tty_start"},
    };
    for (const auto &c : cases) {
        host.following = c.following;
        keys(c.keys);
        EXPECT_EQ(host.take(), c.calls) << c.keys;
    }
    xdo("mousemove --window " + window_id + " 100 80 click 4 click 5");
    EXPECT_EQ(host.take(), "disable_scrolling\nscroll_up 3\ndisable_scrolling\nscroll_down 3");
}

// Focus given to the input window passes on to the editor, which carries its own name.
TEST_F(input_window_x_test, focus_on_the_frame_goes_to_the_editor) {
    other->SetFocus();
    ASSERT_TRUE(x_wait::until([&] { return wxWindow::FindFocus() == other; }));
    input->SetFocus();
    x_wait::until([&] { return wxWindow::FindFocus() == edit; });
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    EXPECT_EQ(edit->GetName(), "main input window");
}

// 240 keys from the pool, at index (i*7 + i/5) mod 14, are pressed only to show that nothing
// breaks. Their calls are discarded. Then 120 stores leave 98 entries: slot 99 holds c22 (119 -
// 97), and slot 100 is empty.
TEST_F(input_window_x_test, key_storm_keeps_the_history_bounded) {
    std::string storm;
    const char *pool[] = {"a",  "Return",   "Up",   "Down", "KP_8",      "ctrl+k",  "ctrl+v",
                          "F3", "shift+F7", "Home", "End",  "BackSpace", "ctrl+Up", "Escape"};
    for (int i = 0; i < 240; i++)
        storm += std::string(pool[(i * 7 + i / 5) % 14]) + " ";
    xdo("key --clearmodifiers --delay 2 " + storm);
    host.calls.clear();
    for (int i = 0; i < 120; i++)
        edit->history_store(wxString::Format("c%d", i));
    EXPECT_EQ(edit->get_history().slot(100), nullptr);
    EXPECT_EQ(*edit->get_history().slot(99), "c22");
}

} // namespace

namespace {

// The editor sits 2 pixels in from the sides and 1 from the top and bottom: 300x30 gives 296x28 at
// (2,1). Even a 2x1 frame leaves the editor at least 1x1.
TEST_F(input_window_x_test, frame_holds_the_editor_inside_its_border) {
    input->SetSize(0, 60, 300, 30);
    EXPECT_EQ(edit->GetPosition(), wxPoint(2, 1));
    EXPECT_EQ(edit->GetSize(), wxSize(296, 28));
    input->SetSize(0, 60, 2, 1);
    EXPECT_EQ(edit->GetSize(), wxSize(1, 1));
}

// The outer border pixel is white, the next one grey, and the inside black. While flashing, the
// inner border pixel alternates black and white on each 200 ms update, and after 16 steps it turns
// grey again and the animation stops.
TEST_F(input_window_x_test, border_flashes_white_and_black) {
    input->SetSize(0, 60, 40, 20);
    orvo_bitmap bmp(40, 20);
    input->repaint_dc(bmp);
    EXPECT_EQ(bmp.get_color(0, 10), orvo_WHITE);
    EXPECT_EQ(bmp.get_color(1, 10), orvo_GREY);
    EXPECT_EQ(bmp.get_color(20, 10), orvo_BLACK);

    input->start_newbie_demo_mode_flashing();
    std::vector<orvo_color> looks;
    for (int step = 0; step < 20; step++) {
        input->repaint_dc(bmp);
        looks.push_back(bmp.get_color(1, 10));
        orvo_embedded_window::animation_update(200);
    }
    EXPECT_EQ(looks[0], orvo_BLACK); // 16 steps to go: even
    EXPECT_EQ(looks[1], orvo_WHITE);
    EXPECT_EQ(looks[2], orvo_BLACK);
    EXPECT_EQ(looks[19], orvo_GREY); // over: the normal frame again
    EXPECT_FALSE(input->is_animating());
}

} // namespace
