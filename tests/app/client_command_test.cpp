/*
 * Checks three app functions against tables. recognise_client_command turns a typed line, the
 * connection flag and a state number into a route, an action and an argument tail.
 * build_status_report writes the settings into a Buffer as one fixed report line. browser_url_for
 * turns a link into a URL or refuses it. Each row is checked on its own, and a failure prints its
 * input so the row can be found.
 */
#include "app/browser_url.h"
#include "app/client_command.h"
#include "app/status_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Folds a command into one name a table can hold: the two plain routes by their own word and a
// run_action route by its action's name, so "send", "drop" and "quit" can share one column. Any
// other route value gives "?", which no row expects.
std::string name_of(const client_command &c) {
    switch (c.route) {
    case command_route::send:
        return "send";
    case command_route::drop:
        return "drop";
    case command_route::run_action:
        return action_name(c.action);
    }
    return "?";
}

} // namespace

TEST(ClientCommand, RecognitionTable) {
    // One row per typed line: the connection flag, the state number passed straight through, the
    // name name_of must give, and the expected argument tail, where nullptr means the command must
    // carry no tail.
    struct {
        const char *line;
        bool connected;
        int state;
        const char *action;
        const char *rest;
    } cases[] = {
        {"//c", true, 2, "help_commands", nullptr},
        {"//cl", true, 2, "clear_main", nullptr},
        {"//cc", true, 2, "clear_channel", nullptr},
        {"//ch", true, 2, "clear_channel", nullptr},
        {"//cx", true, 2, "send", nullptr},
        {"//cx", false, 0, "drop", nullptr},
        {"//qui", true, 2, "send", nullptr},
        {"//quit", true, 2, "quit", nullptr},
        {"//EXIT now", true, 2, "quit", "now"},
        {"//disc", true, 2, "disconnect", nullptr},
        {"//he", true, 2, "help_keys", nullptr},
        {"//ver", true, 2, "version", nullptr},
        {"//bre", false, 0, "control_break", nullptr},
        {"//his", true, 0, "history", nullptr},
        {"//ping", true, 2, "ping", nullptr},
        {"//ping", true, 0, "send", nullptr},
        {"vyping", true, 2, "ping", nullptr},
        {"vyping", true, 1, "send", nullptr},
        {"//echo hello there", true, 2, "echo", "hello there"},
        {"//ech", false, 0, "echo", nullptr},
        {"//find speak friend", true, 2, "find", "speak friend"},
        {"//fin x", true, 2, "send", "x"},
        {"//debugfill", true, 2, "debug_fill", nullptr},
        {"//debugfil", true, 2, "send", nullptr},
        {"//icons 1 2", true, 2, "icons", "1 2"},
        {"//soundtest bell", false, 0, "sound_test", "bell"},
        {"c", false, 0, "connect", nullptr},
        {"c 4000", false, 0, "connect", "4000"},
        {"st", false, 0, "connect", nullptr},
        {"s", false, 0, "drop", nullptr},
        {"logi", false, 0, "connect", nullptr},
        {"log", false, 0, "drop", nullptr},
        {"qui", false, 0, "quit", nullptr},
        {"ex", false, 0, "quit", nullptr},
        {"qu", false, 0, "drop", nullptr},
        {"", false, 0, "drop", nullptr},
        {"", true, 2, "send", nullptr},
        {"c 4000", true, 2, "send", "4000"},
        {"look", true, 0, "send", nullptr},
    };
    // The rows pin down the prefix rules. "//qui" is sent but "//quit" quits. "//ping" is a
    // command at state 2 but is sent as plain text at state 0. An unknown "//cx" is sent when
    // connected and dropped when not.
    for (auto &c : cases) {
        client_command cmd = recognise_client_command(c.line, c.connected, c.state);
        EXPECT_EQ(name_of(cmd), c.action) << "'" << c.line << "'";
        // When a tail is expected it is compared as a C string; otherwise rest must be exactly
        // null, so an empty tail would fail the row.
        if (c.rest)
            EXPECT_STREQ(cmd.rest, c.rest) << c.line;
        else
            EXPECT_EQ(cmd.rest, nullptr) << c.line;
    }
}

TEST(StatusReport, FieldsAndNumbers) {
    // Value-initialisation leaves every field not set below at zero, so the first expected line
    // follows only from these assignments.
    status_report_values v{};
    v.sound = 1;
    v.direction_buttons = v.hint_buttons = v.fkey_buttons = v.status_bar = v.sky_bar = 1;
    v.exp_bar = v.hp_bar = v.enemy_bar = v.popup_buttons = 1;
    v.group_status = 1;
    v.map_enabled = v.map_docked = v.channel_window = v.colorflash = v.voting_reminder = 1;
    v.button_theme = 1;
    v.background_color = 2;
    v.background_style = 3;
    // The same Buffer is filled twice, and the second result must match exactly, so
    // build_status_report must replace b.text rather than append to it.
    Buffer b;
    build_status_report(b, v);
    EXPECT_STREQ(b.text, "vylstatus 10111111111101110101  1  2  3");

    // Out-of-range choices report as "off", unknown font colours as 9.
    v.group_status = 7;
    // Compared with the first line, group_status 7 turns the twelfth digit from 1 to 0, layout 2
    // puts a 2 in the thirteenth and font_colors 5 puts a 9 in the nineteenth. Each number follows
    // one space and is padded to two characters: " 1" before, "12" now.
    v.layout = 2;
    v.font_colors = 5;
    v.button_theme = 12;
    build_status_report(b, v);
    EXPECT_STREQ(b.text, "vylstatus 10111111111021110191 12  2  3");
}

TEST(BrowserUrl, OnlyWebLinksReachTheDesktop) {
    struct {
        const char *link;
        const char *url; // nullptr: refused
    } cases[] = {
        {"http://example.org/a?b=c", "http://example.org/a?b=c"},
        {"https://varnholm.example", "https://varnholm.example"},
        {"ftp://files.example.org/x", "ftp://files.example.org/x"},
        {"www.example.org", "http://www.example.org"},
        {"example.org:8080/help", "http://example.org:8080/help"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"-example.org", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
        {"exa mple.org", nullptr},
        // No host: what a web link is made of when its host is not set.
        {"http:///forum", nullptr},
        {"http://:8080/help", nullptr},
        {"https://", nullptr},
        {"http://?x", nullptr},
    };
    for (auto &c : cases) {
        std::string url;
        bool ok = browser_url_for(c.link, url);
        EXPECT_EQ(ok, c.url != nullptr) << c.link;
        // The URL is compared only when the link was accepted; after a refusal its contents are
        // not checked.
        if (ok && c.url) {
            EXPECT_EQ(url, c.url) << c.link;
        }
    }
    std::string url;
    // A null link must be refused, not read.
    EXPECT_FALSE(browser_url_for(nullptr, url));
}
