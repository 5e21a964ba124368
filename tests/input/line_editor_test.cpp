// The command line's rules on a fake text control: Return, browsing,
// password mode, push-through, shortcuts, walking and function keys.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "client_keys.h"
#include "fake_surface.h"
#include "input/line_editor.h"
#include "recording_host.h"

namespace {

// Builds a key_stroke from a key code and a string of modifier letters, where 'c' is Ctrl, 's' is
// Shift, 'a' is Alt and 'm' is Meta; any other letter is ignored, and repeating a letter does
// nothing extra. For example, key('P', "cs") gives Ctrl+Shift+P.
key_stroke key(int code, const char *mods = "") {
    key_stroke k;
    k.key = code;
    for (const char *m = mods; *m; m++) {
        k.ctrl |= *m == 'c';
        k.shift |= *m == 's';
        k.alt |= *m == 'a';
        k.meta |= *m == 'm';
    }
    return k;
}

// Each test gets a new surface, host and editor, so history, held-key state and host fields never
// carry over between tests.
class line_editor_test : public ::testing::Test {
  protected:
    line_editor_test() {
        editor.set_host(&host);
        // Installs the client_keys table, which the Ctrl shortcut cases below depend on.
        use_control_shortcuts(&client_keys());
        editor.swap_history(2); // playing, like host.state
    }

    // A key pressed and released the way the toolkit reports it: key-down,
    // then (if the editor passed it on) the character event, then key-up.
    void press(const key_stroke &k) {
        if (!editor.on_key_down(k))
            editor.on_char(k);
        // Key-up is always sent, so each press() releases the key; held-key tests call on_key_down
        // directly to avoid this.
        editor.on_key_up();
    }
    void press(int code, const char *mods = "") { press(key(code, mods)); }
    void enter(const std::string &line) {
        surface.type(line);
        press(key_return);
    }

    fake_surface surface;
    recording_host host;
    // Members are built in the order they are declared, so surface and host already exist when the
    // editor is built on surface.
    line_editor editor{surface};
};

// A repeated line is sent each time but stored only once: slot 2 holds "look" and slot 3 stays
// empty.
TEST_F(line_editor_test, return_stores_once_and_sends_every_line) {
    enter("look");
    enter("look");
    EXPECT_EQ(host.take(), "command look 1\ncommand look 1");
    EXPECT_EQ(surface.text, "");
    EXPECT_EQ(*editor.get_history().slot(2), "look");
    EXPECT_EQ(editor.get_history().slot(3), nullptr);
    // Up recalls the stored line and puts the cursor at its end, which is 4, the length of "look".
    press(key_up);
    EXPECT_EQ(surface.text, "look");
    EXPECT_EQ(surface.cursor(), 4);

    enter("");
    EXPECT_EQ(host.take(), "command  1"); // an empty line is sent, not stored
    EXPECT_EQ(editor.get_history().slot(3), nullptr);
}

TEST_F(line_editor_test, long_lines_are_sent_and_stored_cut) {
    enter(std::string(6000, 'a'));
    ASSERT_EQ(host.calls.size(), 1u);
    // A 6000-character line is cut to 4999 characters, both in the command sent and in the stored
    // copy.
    EXPECT_EQ(host.calls[0], "command " + std::string(4999, 'a') + " 1");
    EXPECT_EQ(editor.get_history().slot(2)->size(), 4999u);
}

TEST_F(line_editor_test, return_and_typing_resume_following) {
    // With the main display scrolled back (following 0), Return resumes it with tty_start before
    // sending the command.
    host.following = 0;
    enter("look");
    EXPECT_EQ(host.take(), "tty_start\ncommand look 1");

    host.following = 0;
    // With locking scroll-back on, typing leaves the display where it is; once locking is off, the
    // same key resumes it.
    host.locking = 1;
    press('A');
    EXPECT_EQ(host.take(), ""); // scroll-back is locked
    host.locking = 0;
    press('A');
    EXPECT_EQ(host.take(), "tty_start");
}

TEST_F(line_editor_test, password_mode_hides_and_forgets) {
    enter("old command");
    // Echo off hides the text control, and lines typed while hidden are never stored.
    editor.disable_echo();
    EXPECT_TRUE(surface.hidden);
    EXPECT_EQ(editor.local_echo_enabled(), 0);

    // Browsing away from a half-typed password does not keep it.
    surface.type("secr");
    press(key_up);
    press(key_down);
    EXPECT_EQ(surface.text, "");

    host.pushthrough = 1; // even with push-through the password is not kept
    enter("secret");
    // The first command is the one entered before echo was turned off; the password is sent but
    // was not added to history.
    EXPECT_EQ(host.take(), "command old command 1\ncommand secret 1");
    EXPECT_EQ(surface.text, "");
    EXPECT_TRUE(surface.hidden);
    EXPECT_EQ(*editor.get_history().slot(2), "old command");
    EXPECT_EQ(editor.get_history().slot(3), nullptr);

    // A selected password is not copied to the clipboard.
    surface.type("hunter2");
    surface.sel_from = 0;
    surface.sel_to = 7;
    // Ctrl+C on a hidden line copies nothing and drops the selection.
    press('C', "c");
    EXPECT_FALSE(surface.clipboard.has_value());
    EXPECT_EQ(surface.selected_plain_text(), "");
    surface.clear_text();

    editor.enable_echo();
    EXPECT_FALSE(surface.hidden);
    enter("look");
    EXPECT_EQ(*editor.get_history().slot(2), "look");
}

// With push-through while playing, Return leaves the sent line in the control with all of it
// selected, so a second Return sends it again.
TEST_F(line_editor_test, push_through_keeps_the_command_selected) {
    host.pushthrough = 1;
    enter("kill rat");
    enter("kill orc");
    EXPECT_EQ(surface.text, "kill orc");
    EXPECT_EQ(surface.selected_plain_text(), "kill orc");
    press(key_return);
    EXPECT_EQ(host.take(), "command kill rat 1\ncommand kill orc 1\ncommand kill orc 1");

    // Up from a selected pushed-through line goes to the command before it, not to the same line
    // again.
    press(key_up); // the command before the selected one
    EXPECT_EQ(surface.text, "kill rat");

    surface.type("kill orc");
    surface.select_all();
    // Left with everything selected collapses the selection to its start, cursor 0.
    press(key_left);
    EXPECT_EQ(surface.cursor(), 0);
    EXPECT_EQ(surface.selected_plain_text(), "");

    // In state 1 push-through does not apply, and Return empties the control.
    host.state = 1; // push-through only while playing
    enter("name");
    EXPECT_EQ(surface.text, "");
}

TEST_F(line_editor_test, browsing_inside_a_multi_line_text_moves_the_cursor) {
    enter("older");
    surface.type("one\ntwo\nthree");
    surface.set_cursor(10);
    // In "one\ntwo\nthree" (length 13) the cursor starts at 10. Up moves to the nearest line break
    // before the cursor (7, then 3) or to 0 on the first line. Down moves to the next line break
    // after the cursor (3, 7) or to the end (13).
    const int moves[][2] = {{key_up, 7},   {key_up, 3},   {key_up, 0},
                            {key_down, 3}, {key_down, 7}, {key_down, 13}};
    for (const auto &m : moves) {
        press(m[0]);
        EXPECT_EQ(surface.cursor(), m[1]);
    }
    EXPECT_EQ(surface.text, "one\ntwo\nthree");
    // With the cursor at the end of the text, Up browses history instead of moving.
    press(key_up); // at the end: browsing
    EXPECT_EQ(surface.text, "older");
}

TEST_F(line_editor_test, home_and_end_go_to_the_ends_of_the_whole_text) {
    // With walking off, the keypad Home and End keys edit the text like the main ones.
    host.keypad_walking = 0;
    surface.type("one\ntwo");
    for (int k : {key_home, key_kp_home}) {
        surface.set_cursor(5);
        // Home (and Ctrl+End below) goes to the ends of the whole text, 0 and 7, not to the ends
        // of the line "two" that holds cursor 5.
        EXPECT_TRUE(editor.on_key_down(key(k)));
        EXPECT_EQ(surface.cursor(), 0);
    }
    for (int k : {key_end, key_kp_end}) {
        surface.set_cursor(5);
        EXPECT_TRUE(editor.on_key_down(key(k, "c")));
        EXPECT_EQ(surface.cursor(), 7);
    }
}

TEST_F(line_editor_test, keypad_walks_once_per_press) {
    // The keypad digits walk in compass directions and 5 scans; the keypad navigation keys act as
    // their digits, Add is up, and both Subtract and Enter are down. Each is sent with echo 1 and
    // never typed.
    const std::pair<int, const char *> walks[] = {
        {key_kp_0 + 1, "southwest"},   {key_kp_0 + 2, "south"},    {key_kp_0 + 3, "southeast"},
        {key_kp_0 + 4, "west"},        {key_kp_0 + 5, "scan -vy"}, {key_kp_0 + 6, "east"},
        {key_kp_0 + 7, "northwest"},   {key_kp_0 + 8, "north"},    {key_kp_0 + 9, "northeast"},
        {key_kp_end, "southwest"},     {key_kp_begin, "scan -vy"}, {key_kp_up, "north"},
        {key_kp_page_up, "northeast"}, {key_kp_add, "up"},         {key_kp_subtract, "down"},
        {key_kp_enter, "down"},
    };
    for (const auto &w : walks) {
        press(w.first);
        EXPECT_EQ(host.take(), std::string("command ") + w.second + " 1");
    }
    EXPECT_EQ(surface.text, "");

    // Auto-repeat: key-downs without key-up walk once.
    for (int i = 0; i < 5; i++)
        editor.on_key_down(key(key_kp_0 + 8));
    // Five key-downs with no key-up send the walk only once.
    EXPECT_EQ(host.take(), "command north 1");
    // A second key pressed while the first is still down walks too.
    editor.on_key_down(key(key_kp_0 + 6));
    // A different keypad key walks even while the first is held.
    EXPECT_EQ(host.take(), "command east 1");
    editor.on_key_up();

    // A walk first resumes a scrolled-back display.
    host.following = 0;
    press(key_kp_0 + 2);
    EXPECT_EQ(host.take(), "tty_start\ncommand south 1");
}

TEST_F(line_editor_test, keypad_is_plain_typing_when_walking_is_off_or_modified) {
    // Keypad 8 with Shift or Ctrl, keypad 0 and keypad Insert are not taken and send nothing.
    const std::pair<int, const char *> typed[] = {
        {key_kp_0 + 8, "s"}, {key_kp_0 + 8, "c"}, {key_kp_0, ""}, {key_kp_insert, ""}};
    for (const auto &t : typed)
        EXPECT_FALSE(editor.on_key_down(key(t.first, t.second)));
    host.keypad_walking = 0;
    EXPECT_FALSE(editor.on_key_down(key(key_kp_0 + 8)));
    EXPECT_EQ(host.take(), "");
}

// One shortcut row: a key, its modifier letters for key(), and the host calls it should cause, one
// per line.
struct shortcut_case {
    int key;
    const char *mods;
    const char *calls;
};

TEST_F(line_editor_test, control_shortcuts) {
    const shortcut_case cases[] = {
        {'D', "c", "break"},
        {'\\', "cs", "abort"},
        {'K', "c", ""},
        {'M', "c", "toggle_automap"},
        {'P', "cs", "toggle_hp_bar"},
        {'S', "c", "tty_stop"},
        {'Z', "cs", "tty_stop"},
        {'[', "c", "decr_automap_size"},
        {'[', "cs", "decr_input_window_size"},
        {']', "c", "incr_automap_size"},
        {']', "cs", "incr_input_window_size"},
        {'=', "c", "zoom_in"},
        {'+', "cs", "incr_chan_window_size"},
        {key_kp_add, "c", "zoom_in"},
        {'-', "c", "zoom_out"},
        {'_', "cs", "decr_chan_window_size"},
        {key_kp_subtract, "cs", "decr_chan_window_size"},
        {'1', "c", "toggle_popup_1"},
        {'1', "cs", "toggle_automap"},
        {'2', "cs", "toggle_group_status"},
        {'3', "cs", "toggle_hp_bar"},
        {'4', "cs", "toggle_enemy_hp_bar"},
        {'5', "c", "toggle_popup_5"},
        {'5', "cs", "toggle_exp_display"},
        {'6', "cs", ""},
        {'7', "cs", "toggle_fkey_buttons"},
        {'8', "cs", "toggle_popup_buttons"},
        {'9', "c", "toggle_popup_9"},
        {'9', "cs", "toggle_mw_scrollbar"},
        {'0', "c", "toggle_popup_10"},
        {'0', "cs", ""},
    };
    for (const shortcut_case &c : cases) {
        // Text is typed before every case so the check below can tell which shortcuts clear the
        // line.
        surface.type("typed");
        EXPECT_TRUE(editor.on_key_down(key(c.key, c.mods))) << char(c.key) << c.mods;
        editor.on_key_up();
        EXPECT_EQ(host.take(), c.calls) << char(c.key) << c.mods;
        const bool clears = c.key == 'D' || c.key == 'K' || c.key == '\\';
        EXPECT_EQ(surface.text, clears ? "" : "typed") << char(c.key) << c.mods;
    }
    // Keys outside the table go to the text control.
    EXPECT_FALSE(editor.on_key_down(key('A', "c")));
    // Ctrl+Left is left for the text control to handle.
    EXPECT_FALSE(editor.on_key_down(key(key_left, "c")));
}

TEST_F(line_editor_test, control_q_resumes_the_main_display_then_the_channels) {
    // Ctrl+Q resumes the main display if it is scrolled back, whatever the channel state.
    // Otherwise it follows the channel if that has stopped, and with both following it does
    // nothing. Both fields are reset for each row because tty_start and follow_channel set them.
    const struct {
        int following, channel_following;
        const char *calls;
    } cases[] = {
        {0, 0, "tty_start"},
        {0, 1, "tty_start"},
        {1, 0, "follow_channel"},
        {1, 1, ""},
    };
    for (const auto &c : cases) {
        host.following = c.following;
        host.channel_following = c.channel_following;
        press('Q', "c");
        EXPECT_EQ(host.take(), c.calls);
    }
}

TEST_F(line_editor_test, held_control_shortcuts_act_once_except_backspace) {
    // Repeated key-downs of a held Ctrl shortcut act once; after key-up, the next press acts
    // again, which gives two toggles.
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(editor.on_key_down(key('M', "c")));
    editor.on_key_up();
    press('M', "c");
    EXPECT_EQ(host.take(), "toggle_automap\ntoggle_automap");
    // Ctrl+Backspace is never taken, even when repeated, so the text control can delete words.
    EXPECT_FALSE(editor.on_key_down(key(key_backspace, "c")));
    EXPECT_FALSE(editor.on_key_down(key(key_backspace, "c")));
}

TEST_F(line_editor_test, control_c_copies_or_clears_a_selection_or_breaks) {
    surface.type("kill rat");
    surface.sel_from = 5;
    surface.sel_to = 8;
    surface.at = 8;
    // With a text selection from 5 to 8, Ctrl+C copies "rat", keeps the text and cursor, drops the
    // selection and calls no host method.
    press('C', "c");
    EXPECT_EQ(surface.clipboard.value_or("?"), "rat");
    EXPECT_EQ(surface.text, "kill rat");
    EXPECT_EQ(surface.cursor(), 8);
    EXPECT_EQ(surface.selected_plain_text(), "");
    EXPECT_EQ(host.take(), "");

    // With no text selection but a mouse selection, Ctrl+C clears the mouse selection and empties
    // the line.
    host.mouse_selection = 1;
    press('C', "c");
    EXPECT_EQ(host.take(), "clear_mouse_selection");
    EXPECT_EQ(surface.text, "");
    // Ctrl+Shift+C always breaks.
    press('C', "cs");
    EXPECT_EQ(host.take(), "break");
}

TEST_F(line_editor_test, control_v_pastes_over_the_selection) {
    surface.type("say hello");
    press('V', "c");
    EXPECT_EQ(surface.text, "say hello"); // empty clipboard: nothing
    surface.clipboard = "bye";
    surface.sel_from = 4;
    surface.sel_to = 9;
    // Pasting "bye" over the selection from 4 to 9 ("hello") gives "say bye", with the cursor
    // after the pasted text at 4 + 3 = 7.
    press('V', "c");
    EXPECT_EQ(surface.text, "say bye");
    EXPECT_EQ(surface.cursor(), 7);
}

// Function keys arrive through on_char and are sent as "f" plus a two-digit number, with echo 0,
// followed by enable_scrolling. Shift adds the prefix "s"; Ctrl or Meta adds "c" and takes
// precedence over Shift, so Ctrl+Shift+F12 gives cf12.
TEST_F(line_editor_test, function_keys_while_playing) {
    const struct {
        int key;
        const char *mods;
        const char *calls;
    } cases[] = {
        {key_f1, "", "command f01 0\nenable_scrolling"},
        {key_f1 + 6, "", "command f07 0\nenable_scrolling"},
        {key_f1 + 4, "s", "command sf05 0\nenable_scrolling"},
        {key_f1 + 2, "c", "command cf03 0\nenable_scrolling"},
        {key_f1 + 2, "m", "command cf03 0\nenable_scrolling"},
        {key_f12, "cs", "command cf12 0\nenable_scrolling"},
        {key_f12, "s", "command sf12 0\nenable_scrolling"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(editor.on_char(key(c.key, c.mods)));
        EXPECT_EQ(host.take(), c.calls);
    }
    // Alt, or a state other than playing, leaves function keys to be typed as usual.
    EXPECT_FALSE(editor.on_char(key(key_f1 + 4, "a"))); // Alt: typed as usual
    host.state = 1;
    EXPECT_FALSE(editor.on_char(key(key_f1 + 4)));
    EXPECT_EQ(host.take(), "");
}

TEST_F(line_editor_test, escape_resumes_scrolling_then_clears) {
    const struct {
        int following, channel_following;
        const char *calls;
        const char *text;
    } cases[] = {
        {0, 1, "tty_start", "typed"},
        {1, 0, "follow_channel", "typed"},
        {1, 1, "clear_mouse_selection\nclear_channel_selection", ""},
    };
    // Escape first resumes the main display, then the channel, and only when both are following
    // does it clear both selections and the line.
    for (const auto &c : cases) {
        surface.type("typed");
        host.following = c.following;
        host.channel_following = c.channel_following;
        press(key_escape);
        EXPECT_EQ(host.take(), c.calls);
        EXPECT_EQ(surface.text, c.text);
    }
}

TEST_F(line_editor_test, scrolling_keys_and_wheel) {
    const struct {
        int key;
        const char *mods;
        int following;
        const char *calls;
    } cases[] = {
        {key_up, "c", 1, "tty_stop\nscroll_up"},
        {key_down, "c", 1, "tty_stop\nscroll_down"},
        {key_page_up, "", 1, "tty_stop\nscroll_up"},
        {key_page_down, "", 1, "scroll_down"},
        {key_page_down, "", 0, "tty_stop\nscroll_down"},
    };
    // Ctrl+Up/Down and Page Up stop following before scrolling. Page Down skips tty_stop while
    // following but stops first when scrolled back.
    for (const auto &c : cases) {
        host.following = c.following;
        press(c.key, c.mods);
        EXPECT_EQ(host.take(), c.calls);
    }
    editor.mouse_wheel(120);
    editor.mouse_wheel(0);
    editor.mouse_wheel(-240);
    // A wheel delta of 0 does nothing. Both 120 and -240 scroll by 3 lines, up and down
    // respectively, each after disable_scrolling.
    EXPECT_EQ(host.take(), "disable_scrolling\nscroll_up 3\ndisable_scrolling\nscroll_down 3");
}

TEST_F(line_editor_test, history_display_writes_to_the_main_display) {
    enter("look");
    // Discards the command call so that only the display calls are compared.
    host.take();
    editor.history_display();
    EXPECT_EQ(host.take(), "display_set_default_colors");
    // The history is written as plain text with numbered entries, after the default colors are
    // set.
    EXPECT_EQ(host.written, "\nRecent Command History:\n 1 - look\n");
}

TEST_F(line_editor_test, key_storms_never_grow_the_history) {
    // Random keys with every modifier, interleaved with Return.
    unsigned seed = 12345;
    for (int i = 0; i < 20000; i++) {
        // A fixed-seed linear congruential generator, so every run replays the same storm of keys.
        seed = seed * 1103515245u + 12345u;
        key_stroke k;
        // Key codes fall in the range 0 to key_other, and the low four bits of the seed pick the
        // modifiers.
        k.key = int(seed >> 8) % (key_other + 1);
        k.ctrl = seed & 1;
        k.shift = seed & 2;
        k.alt = seed & 4;
        k.meta = seed & 8;
        if (seed % 7 == 0)
            surface.type("cmd" + std::to_string(i));
        if (!editor.on_key_down(k))
            editor.on_char(k);
        // Key-up comes only about one time in three, so held-key and repeat paths are exercised
        // too.
        if (seed % 3 == 0)
            editor.on_key_up();
    }
    for (int set = 0; set < 3; set++) {
        editor.swap_history(set);
        // In none of the three history sets is slot command_history::slot_count ever filled.
        EXPECT_EQ(editor.get_history().slot(command_history::slot_count), nullptr);
    }
}

} // namespace

TEST_F(line_editor_test, control_r_searches_the_history_as_typed) {
    enter("kill orc");
    enter("say hi");
    enter("look");
    host.take();
    surface.type("half");
    press('R', "c");
    EXPECT_TRUE(editor.searching());
    for (char c : std::string("ki")) {
        // The key code is the upper-case letter, while ch carries the typed lower-case character
        // that the search matches on.
        key_stroke k = key(std::toupper(c));
        k.ch = c;
        press(k);
    }
    EXPECT_EQ(surface.text, "(search) 'ki': kill orc");
    // Escape leaves the search, restores the half-typed "half" and sends nothing.
    press(key_escape);
    EXPECT_FALSE(editor.searching());
    EXPECT_EQ(surface.text, "half");
    EXPECT_EQ(host.take(), "");

    // Return sends the match; another key takes it into the line to edit.
    press('R', "c");
    key_stroke s = key('S');
    s.ch = 's';
    press(s);
    // Return during a search sends the match with echo 1.
    press(key_return);
    EXPECT_EQ(host.take(), "command say hi 1");
    press('R', "c");
    press(s);
    // Another key ends the search, puts the match in the line to edit, and then acts on it: Home
    // moves the cursor to 0.
    press(key_home);
    EXPECT_FALSE(editor.searching());
    EXPECT_EQ(surface.text, "say hi");
    EXPECT_EQ(surface.cursor(), 0);
}

TEST_F(line_editor_test, tab_completes_words_of_server_text_and_cycles) {
    const std::string said = "Galadriel and Gandalf arrive.\n";
    editor.words().add(said.data(), said.size());
    surface.type("tell ga");
    // "ga" matches the words case-insensitively; Gandalf is offered first, then Galadriel, then
    // the word as typed, and then the cycle starts again.
    press(key_tab);
    EXPECT_EQ(surface.text, "tell Gandalf");
    press(key_tab);
    EXPECT_EQ(surface.text, "tell Galadriel");
    press(key_tab);
    EXPECT_EQ(surface.text, "tell ga") << "after the last, the word as typed";
    press(key_tab);
    EXPECT_EQ(surface.text, "tell Gandalf");
    // The cursor sits after the completed word, 12 being the length of "tell Gandalf".
    EXPECT_EQ(surface.cursor(), 12);

    surface.type("xyz");
    press(key_tab);
    EXPECT_EQ(surface.text, "xyz") << "no word to offer: the line stays, no tab is typed";
    EXPECT_EQ(host.take(), "");
}
