// The menu bar's table, the settings its items switch, the web links, the
// help texts, the confirmation rules and saving a log, without a display.
#include "app/confirm_rules.h"
#include "app/help_texts.h"
#include "app/log_saving.h"
#include "app/menus.h"
#include "client_ui.h"
#include "config_test_support.h"
#include "host/connection_state.h"
#include "net/connect_settings.h"
#include "rendered_text.h"
#include "text/orvo_ansi_interpreter.h"
#include "text/orvo_store_sink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sys/resource.h>

namespace {

// Fixture for the menu's setting items: the base SetUp runs first, then start(), and only after
// that are the setting actions registered into the table, so every test begins with a filled
// action table.
class MenuSettings : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        start();
        register_setting_actions(actions);
    }
    // Filled in SetUp; menu_item_mark reads each item's state through it, and the tests run items'
    // actions through it.
    action_table actions;
};

// Linear search over every item of the flattened menu bar; the first item with the id wins, so a
// duplicated id gives its first occurrence. Returns nullptr when no item matches, and most callers
// dereference the result, so the id must exist.
const menu_item *item(int id) {
    for (const menu_item *m : all_menu_items(client_menu_bar()))
        if (m->id == id)
            return m;
    return nullptr;
}

// Flattens a help text into one string with each separator piece wrapped in brackets, so the tests
// can tell separators from text: a separator piece "---" becomes "[---]".
std::string joined(const help_text &t) {
    std::string s;
    for (const help_piece &p : t)
        s += p.separator ? "[" + p.text + "]" : p.text;
    return s;
}

} // namespace

TEST(MenuTable, IdentifiersAreFixedUniqueAndEachRunsAnAction) {
    std::map<int, const menu_item *> seen;
    for (const menu_item *m : all_menu_items(client_menu_bar())) {
        // Every identifier lies in 12345..12454 or in 12458..12459; any other value fails with the
        // id printed.
        EXPECT_GE(m->id, 12345);
        EXPECT_TRUE(m->id <= 12454 || (m->id >= 12458 && m->id <= 12459)) << m->id;
        // emplace does not replace: on a repeated id, fresh is false and at points to the item
        // seen first, which both items must match in action and argument.
        auto [at, fresh] = seen.emplace(m->id, m);
        // One item stands in two menus; both must do the same.
        if (!fresh) {
            EXPECT_EQ(m->id, 12425);
            EXPECT_EQ(at->second->action, m->action);
            EXPECT_STREQ(at->second->arg, m->arg);
        }
        // The placeholder item of the popups menu has no action; it must be disabled and is
        // excluded from the action checks below.
        if (m->id == kPopupsNotConnectedId) {
            EXPECT_FALSE(m->enabled);
            continue;
        }
        EXPECT_NE(m->action, action_id::none) << m->label;
        EXPECT_STRNE(action_name(m->action), "none") << m->label;
        // A web page item's argument must be a name that find_web_page knows.
        if (m->action == action_id::open_web_page) {
            EXPECT_NE(find_web_page(m->arg), nullptr) << m->label;
        }
    }
    // Distinct ids: 12345 through 12436 is 92, plus 12453, plus 12458 and 12459, giving 95.
    EXPECT_EQ(seen.size(), 12436u - 12345u + 1u + 1u /* 12453 */ + 2u /* 12458, 12459 */);
    std::vector<std::string> titles;
    for (const menu_def &d : client_menu_bar())
        titles.push_back(d.title);
    // The menu titles, ampersand mnemonics included, in bar order.
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Preferences", "&Themes", "&Popups",
                                                "&Maps", "Online &Info", "&Help"}));
}

TEST(MenuTable, LabelsKindsAndValues) {
    const struct {
        int id;
        const char *label;
        menu_kind kind;
        action_id action;
        int value;
    } cases[] = {
        {12345, "&Connect", menu_kind::normal, action_id::menu_connect, 0},
        {12348, "Save and &Quit", menu_kind::normal, action_id::save_and_quit, 0},
        {12352, "Left Top", menu_kind::radio, action_id::set_layout, 1},
        {12364, "Horizontal", menu_kind::radio, action_id::set_group_display, 2},
        {12377, "Enable Sounds", menu_kind::check, action_id::toggle_sound, 0},
        {12388, "Red", menu_kind::radio, action_id::set_button_theme, 2},
        {12387, "Grey", menu_kind::radio, action_id::set_background_color, 90},
        {12401, "Bubbles", menu_kind::radio, action_id::set_background_style, 4},
        {12406, "Bright Font Colors", menu_kind::radio, action_id::set_font_colors, 1},
        {12376, "Compact Font", menu_kind::check, action_id::toggle_compact_font, 0},
        {12412, "Docked Map", menu_kind::check, action_id::toggle_automap_docked, 0},
        {12436, "&Check for Updates", menu_kind::normal, action_id::check_for_updates, 0},
        {12435, "&About", menu_kind::normal, action_id::version, 0},
        {12418, "&Keyboard Shortcuts", menu_kind::normal, action_id::help_keys, 0},
    };
    // Only the listed fields are checked; value and argument only for radio items.
    for (const auto &c : cases) {
        const menu_item *m = item(c.id);
        ASSERT_NE(m, nullptr) << c.id;
        EXPECT_STREQ(m->label, c.label);
        EXPECT_EQ(m->kind, c.kind) << c.label;
        EXPECT_EQ(m->action, c.action) << c.label;
        // For a radio item the numeric value and the argument string must agree, e.g. "Red" has
        // value 2 and argument "2".
        if (c.kind == menu_kind::radio) {
            EXPECT_EQ(m->value, c.value) << c.label;
            EXPECT_EQ(std::to_string(c.value), m->arg) << c.label;
        }
    }
    // Items 12413 through 12417 need the map, but "Docked Map" (12412) does not.
    for (int id = 12413; id <= 12417; id++)
        EXPECT_TRUE(menu_item_needs_map(id));
    EXPECT_FALSE(menu_item_needs_map(12412));
}

// Every check item whose switch is one of the shell's settings: running the item's
// action flips the setting and its mark, and a setter called from anywhere
// (a profile, the server's config tag) moves the mark too.
TEST_F(MenuSettings, CheckMarksFollowTheSettingsThroughTheActionTable) {
    int checked_items = 0;
    for (const menu_item *m : all_menu_items(client_menu_bar())) {
        // Check items whose action the table does not hold are skipped and not counted.
        if (m->kind != menu_kind::check || !actions.has(m->action))
            continue;
        checked_items++;
        // A registered check item must give 0 or 1 here, never -1; !before is then the mark
        // expected after one run.
        const int before = menu_item_mark(*m, actions);
        ASSERT_NE(before, -1) << m->label;
        actions.run(m->action, m->arg);
        EXPECT_EQ(menu_item_mark(*m, actions), !before) << m->label;
        // The second run restores the setting, so each item leaves the configuration as it found
        // it for the next one.
        actions.run(m->action, m->arg);
        EXPECT_EQ(menu_item_mark(*m, actions), before) << m->label;
    }
    // The shell's own; the panes' switches are their features'.
    EXPECT_EQ(checked_items, 8);
    // Calling the setter directly, outside the action table, still moves the "Compact Font" mark.
    VyConfig::SetCompactMode(0);
    EXPECT_EQ(menu_item_mark(*item(12376), actions), 0);
    VyConfig::SetCompactMode(1);
    EXPECT_EQ(menu_item_mark(*item(12376), actions), 1);
}

TEST_F(MenuSettings, RadioItemsMarkTheStoredValueOnly) {
    // The argument string "2" is parsed into the stored button theme 2.
    actions.run(action_id::set_button_theme, "2");
    EXPECT_EQ(VyConfig::GetButtonTheme(), 2);
    EXPECT_EQ(menu_item_mark(*item(12388), actions), 1); // "Red"
    EXPECT_EQ(menu_item_mark(*item(12394), actions), 0); // "Blue"
    VyConfig::SetBackgroundStyle(4);
    EXPECT_EQ(menu_item_mark(*item(12401), actions), 1); // "Bubbles"
    // A code no item stands for leaves the whole submenu unmarked.
    VyConfig::SetButtonTheme(5);
    for (int id = 12388; id <= 12396; id++)
        EXPECT_EQ(menu_item_mark(*item(id), actions), 0) << id;
    // Values that are not numbers or out of range change nothing.
    for (const char *bad : {"", "x", "3", "-1", "1 ", "99999999999", (const char *)nullptr}) {
        actions.run(action_id::set_layout, bad);
        EXPECT_EQ(VyConfig::GetLayout(), 2) << (bad ? bad : "null");
    }
    // "0" is accepted, and the item with that value, 12351, becomes the marked one.
    actions.run(action_id::set_layout, "0");
    EXPECT_EQ(menu_item_mark(*item(12351), actions), 1);
    // Run without an argument, the default theme action sets three settings at once: button theme
    // 1, background color 2, background style 3.
    actions.run(action_id::default_theme);
    EXPECT_EQ(VyConfig::GetButtonTheme(), 1);
    EXPECT_EQ(VyConfig::GetBackgroundColor(), 2);
    EXPECT_EQ(VyConfig::GetBackgroundStyle(), 3);
}

TEST(WebPages, AddressesOnTheSiteAndTheHelpServer) {
    // Three parsed hosts: one without a port, and one given with an explicit port.
    const host_setting site = parse_host_setting("www.example.org");
    const host_setting help = parse_host_setting("help.example.org");
    const host_setting help_port = parse_host_setting("127.0.0.1:4711");
    const struct {
        const char *name;
        const host_setting &help;
        const char *url;
    } cases[] = {
        {"site", help, "http://www.example.org/?vy"},
        {"maps", help, "http://www.example.org/maps?vy"},
        {"help", help, "http://help.example.org:8080/help"},
        {"faq", help_port, "http://127.0.0.1:4711/faq"},
    };
    // "site" and "maps" are built on the site host with a "?vy" query; "help" gets port 8080
    // appended for a help host without a port, while "faq" keeps the explicit port 4711.
    for (const auto &c : cases)
        EXPECT_EQ(web_page_url(*find_web_page(c.name), site, c.help), c.url);
    // Too long for the link buffer: refused rather than cut to another page.
    const host_setting huge = parse_host_setting(std::string(1100, 'a').c_str());
    EXPECT_EQ(web_page_url(*find_web_page("site"), huge, help), "");
    // No host set: the address shows it, and the browser launcher refuses it.
    const host_setting none = parse_host_setting(":8080");
    EXPECT_EQ(web_page_url(*find_web_page("faq"), site, none), "http://:8080/faq");
    EXPECT_EQ(web_page_url(*find_web_page("forum"), parse_host_setting(""), help), "http:///forum");
    // An unknown name and a null name both give nullptr.
    EXPECT_EQ(find_web_page("nonsense"), nullptr);
    EXPECT_EQ(find_web_page(nullptr), nullptr);
}

TEST(FontSizes, ZoomStopsAtTheEndsTheSettingsAccept) {
    // Zooming steps by one inside 3..150; a step past either end returns 0, which leaves the size
    // unchanged.
    EXPECT_EQ(zoomed_font_size(10, +1), 11);
    EXPECT_EQ(zoomed_font_size(149, +1), 150);
    EXPECT_EQ(zoomed_font_size(150, +1), 0);
    EXPECT_EQ(zoomed_font_size(4, -1), 3);
    EXPECT_EQ(zoomed_font_size(3, -1), 0); // "Smaller Font" at 3 leaves the font alone
    // Clamping maps 1 to 2 and 400 to 150; a size in range comes back as it is.
    EXPECT_EQ(clamped_font_size(1), 2);
    EXPECT_EQ(clamped_font_size(400), 150);
    EXPECT_EQ(clamped_font_size(12), 12);
}

TEST(HelpTexts, KeyboardShortcuts) {
    const std::string sep = menu_separator_text();
    // The separator is 54 characters long.
    EXPECT_EQ(sep.size(), 54u);
    const std::string out = joined(keyboard_shortcuts_text(client_ui(), false));
    // The text opens with a newline and the bracketed separator: 1 + 2 + 54 = 57 characters.
    EXPECT_EQ(out.substr(0, 1 + 2 + sep.size()), "\n[" + sep + "]");
    EXPECT_NE(out.find("\nKeyboard controls you can use with this client:\n\nPgUp/PgDn         - "
                       "lock and scroll the screen (any other key to unlock)\n"),
              std::string::npos);
    EXPECT_NE(out.find("\nControl \\         - (abort) erase current line and stop all aliases\n"),
              std::string::npos);
    // Before playing there is no line for the function keys.
    EXPECT_EQ(out.find("F1-F12"), std::string::npos);
    // The text ends with the bracketed separator and a newline, the last 3 + 54 = 57 characters.
    EXPECT_EQ(out.substr(out.size() - sep.size() - 3), "[" + sep + "]\n");
    // Passing true adds the lines for playing, among them the function key line.
    const std::string playing = joined(keyboard_shortcuts_text(client_ui(), true));
    EXPECT_NE(playing.find("quick enable/disable of various features\n"), std::string::npos);
    EXPECT_NE(playing.find("Control G         - speak the group\nF1-F12            - trigger "
                           "aliases 'f01' through 'f12'\nUp/Down           - look through "
                           "previous commands\nTab               - complete a word"),
              std::string::npos);
}

TEST(HelpTexts, About) {
    const std::string sep = std::string("[") + menu_separator_text() + "]";
    // An empty bootloader version leaves out its line, and the false flag appends the notice about
    // the server version; a null directory prints as empty.
    EXPECT_EQ(joined(about_text("", "/home/p/Library/Varnholm", false)),
              "\n" + sep + "\nVarnholm Client Version: 1.093-mac\nClient config directory:   " +
                  "/home/p/Library/Varnholm\n" + sep + "\n\nUnable to retrieve server version.");
    EXPECT_EQ(joined(about_text("2.1", nullptr, true)),
              "\n" + sep + "\nVarnholm Client Version: 1.093-mac\nClient Bootloader Version: " +
                  "2.1\nClient config directory:   \n" + sep + "\n");
    EXPECT_EQ(joined(in_game_help_unavailable_text(false)),
              "\n" + sep +
                  "\n\nYou must be connected to the server to view the in-game help.\n"
                  "(The on-line help is the same, you could try there instead.)\n" +
                  sep + "\n");
    // With true, the text says that help is only available after logging in.
    EXPECT_NE(joined(in_game_help_unavailable_text(true))
                  .find("Sorry, but in-game help isn't available until after you have logged in."),
              std::string::npos);
}

TEST(ConfirmRules, WhichDialogEachRequestShows) {
    using d = confirm_dialog;
    const struct {
        bool connected;
        int state;
        d exit, save;
        bool exit_now, check_sent;
        d disconnect;
        const char *disconnect_sends;
        bool not_connected;
    } cases[] = {
        {false, conn_not_logged_in, d::none, d::none, true, false, d::none, nullptr, true},
        {false, conn_playing, d::none, d::none, true, false, d::none, nullptr, true},
        {true, conn_not_logged_in, d::none, d::none, true, false, d::none, "//disconnect", false},
        {true, conn_creating_character, d::newbie_quit, d::newbie_quit, false, false,
         d::newbie_disconnect, nullptr, false},
        {true, conn_playing, d::program_exit, d::save_quit, false, true, d::disconnect, nullptr,
         false},
        {true, conn_logging_off, d::none, d::none, true, false, d::none, "//disconnect", false},
    };
    for (const auto &c : cases) {
        // The three requests are decided from the same connection flag and state, one row of the
        // table for each.
        const confirm_choice e = program_exit_choice(c.connected, c.state);
        const confirm_choice s = save_and_quit_choice(c.connected, c.state);
        const confirm_choice m = menu_disconnect_choice(c.connected, c.state);
        SCOPED_TRACE(std::to_string(c.connected) + "/" + std::to_string(c.state));
        EXPECT_EQ(e.dialog, c.exit);
        EXPECT_EQ(e.shutdown, c.exit_now);
        // Only the exit request while playing carries a line to send, and that line is "quit
        // -check".
        EXPECT_EQ(e.send != nullptr, c.check_sent);
        if (e.send) {
            EXPECT_STREQ(e.send, "quit -check");
        }
        EXPECT_EQ(s.dialog, c.save);
        // Save and quit shuts down at once exactly when it shows no dialog.
        EXPECT_EQ(s.shutdown, c.save == d::none);
        EXPECT_EQ(s.send, nullptr); // save and quit never asks "quit -check"
        EXPECT_EQ(m.dialog, c.disconnect);
        EXPECT_EQ(m.not_connected, c.not_connected);
        if (c.disconnect_sends)
            EXPECT_STREQ(m.send, c.disconnect_sends);
        else
            EXPECT_EQ(m.send, nullptr);
    }
}

TEST(ConfirmRules, WhatEachButtonSends) {
    using d = confirm_dialog;
    using b = confirm_button;
    // Each sent line is wrapped in angle brackets, with "|e" when it is echoed, and " exit" is
    // appended on shutdown; e.g. a confirmed disconnect gives an empty line, recall, quit, recall,
    // then an echoed quit.
    auto lines = [](const button_result &r) {
        std::string s;
        for (const sent_line &l : r.send)
            s += std::string("<") + l.line + (l.echo ? "|e" : "") + ">";
        return s + (r.shutdown ? " exit" : "");
    };
    const struct {
        d dialog;
        b button;
        const char *connected, *dropped;
    } cases[] = {
        {d::newbie_quit, b::affirmative, " exit", " exit"},
        {d::save_quit, b::affirmative, "<><recall><quit -f><recall><quit -f>", ""},
        {d::program_exit, b::affirmative, "<><recall><quit -f><recall><quit -f>", ""},
        {d::program_exit, b::negative, " exit", " exit"},
        {d::newbie_disconnect, b::affirmative, "<//disconnect>", ""},
        {d::disconnect, b::affirmative, "<><recall><quit><recall><quit|e>", ""},
        {d::disconnect, b::negative, "<//disconnect>", ""},
        {d::program_exit, b::cancel, "", ""},
        {d::disconnect, b::cancel, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.dialog));
        // The third argument says whether the connection is still up when the button is pressed.
        EXPECT_EQ(lines(dialog_button_result(c.dialog, c.button, true)), c.connected);
        // The connection dropped while the dialog was open: the logoff lines
        // would be the client's own "quit"; nothing is sent.
        EXPECT_EQ(lines(dialog_button_result(c.dialog, c.button, false)), c.dropped);
    }
}

// ---- saving the log

namespace {

// A sink over its own text store, with an interpreter that writes into it; colors are reset once
// the members exist.
struct LogDisplay : orvo_store_sink {
    LogDisplay() : orvo_store_sink(text), ansi(*this) { ansi.reset_colors(); }
    orvo_text_store text;
    orvo_ansi_interpreter ansi;
};

std::string read_all(const std::string &path) {
    return read_file(path);
}

class LogSaving : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // Bold red text containing "<" and "&", a reset, then plain text: the plain writer must
        // drop the escapes, and the HTML writer must escape both characters inside a colored span.
        const char *server_text = "\x1b[1;31ma < b & c\x1b[0m plain\n";
        d.ansi.display_socket_data(server_text, int(std::strlen(server_text)));
    }
    // Renders through the same writer into a string, giving the reference bytes that the saved
    // file is compared with.
    std::string written(bool plain) {
        return rendered([&](FILE *f) {
            plain ? d.ansi.render_text_to_file(f) : d.ansi.render_html_to_file(f);
        });
    }
    // The same path is passed for both path arguments; the writer runs on the file that
    // save_log_file opens.
    log_save_result save(const std::string &path, bool plain) {
        return save_log_file(path, path, plain, [&](FILE *f) {
            plain ? d.ansi.render_text_to_file(f) : d.ansi.render_html_to_file(f);
        });
    }
    LogDisplay d;
};

} // namespace

TEST_F(LogSaving, WritesTheWritersBytesAndSaysWhere) {
    const std::string text_path = home + "/log.txt";
    log_save_result r = save(text_path, true);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.message, "\n\nPlain text log saved to file '" + text_path + "'.\n\n");
    EXPECT_EQ(read_all(text_path), written(true));
    EXPECT_EQ(read_all(text_path), "a < b & c plain\n");

    // An older file is replaced whole; the HTML header's time may tick, so
    // compare from the style sheet on.
    write_file(home + "/log.html", std::string(100000, 'x'));
    r = save(home + "/log.html", false);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.message, "\n\nHTML log saved to file '" + home + "/log.html'.\n\n");
    const std::string html = read_all(home + "/log.html"), expected = written(false);
    // The part before "<meta" can differ between two renders, so only the rest is compared.
    EXPECT_EQ(html.substr(html.find("<meta")), expected.substr(expected.find("<meta")));
    EXPECT_NE(html.find("<span class=\"bred\">a &lt; b &amp; c</span>"), std::string::npos);
    // Exactly log.txt and log.html remain in the directory.
    EXPECT_EQ(directory_entries(home).size(), 2u) << "no temporary file left behind";
}

TEST_F(LogSaving, NonAsciiNameIsOpenedAsChosenAndShownIn7Bit) {
    // A file name containing non-ASCII bytes.
    const std::string path = home + "/Pr\xc3\xbc"
                                    "fung.txt";
    const log_save_result r = save(path, true);
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(file_exists(path));
    // The dotted form appears only in the message; the file itself has the chosen name.
    EXPECT_FALSE(file_exists(home + "/Pr.fung.txt"));
    EXPECT_EQ(r.message, "\n\nPlain text log saved to file '" + home + "/Pr.fung.txt'.\n\n");
}

TEST_F(LogSaving, FailuresSayNotSavedAndKeepTheOldFile) {
    // A missing directory fails at opening, and the message says so.
    log_save_result r = save(home + "/missing/log.html", false);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "\n\nError - unable to open file '" + home +
                             "/missing/log.html'.\nLogfile was not saved!\n\n");
    // An empty path is not saved.
    EXPECT_FALSE(save("", true).saved);

    // A disk that fills up while writing: the file size limit makes every
    // write past 16 bytes fail as a full disk would.
    const std::string path = home + "/kept.txt";
    write_file(path, "older log");
    // RLIMIT_FSIZE is lowered to 16 bytes with SIGXFSZ ignored, so a write past the limit fails
    // with an error instead of the signal ending the test process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    // A thousand lines, far more than 16 bytes, so the writing is bound to fail.
    r = save_log_file(path, path, true, [](FILE *f) {
        for (int i = 0; i < 1000; i++)
            std::fputs("a line of the log that does not fit\n", f);
    });
    // The limit and the signal handler are restored before any check runs.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message,
              "\n\nError - unable to write file '" + path + "'.\nLogfile was not saved!\n\n");
    // The old contents survive the failed save, and no other file is left beside it.
    EXPECT_EQ(read_all(path), "older log");
    EXPECT_EQ(directory_entries(home).size(), 1u) << "no temporary file left behind";
}
