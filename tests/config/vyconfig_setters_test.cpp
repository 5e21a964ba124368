// What the getters and setters do to the profile and what they ask of the
// windows, through a recording listener.
#include "config_test_support.h"

#include "config/vyconfig_keys.h"

#include <iterator>
#include <set>
#include <sstream>

namespace {

// Fixture order: the base setup runs, then start(), and only then is recorded made the listener.
// Tests that read recorded.joined() without clearing it first, such as SystemAudio, rely on
// nothing having been recorded before the test body runs.
class ConfigSetters : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        start();
        VyConfig::set_listener(&recorded);
    }
    // Collects each listener call as a string in calls. joined() returns them separated by ", ",
    // as in "menu hint_button_enable=0, relayout, report". audio_works lets a test make this
    // listener fail to start sound.
    recording_listener recorded;
};

// One row per setter and getter pair. calls is the joined listener output expected from the first
// set. With only_if_changed, setting the same value a second time must record nothing; without it,
// the same calls come again.
struct setter_case {
    const char *name;
    void (*set)(int);
    int (*get)();
    int value; // differs from the default
    const char *calls;
    bool only_if_changed;
};

// Rows with "" as calls, such as ChannelHeight, must reach no listener. Rows ending in relayout or
// theme also send report, and most also send the matching menu check mark. GroupStatus appears
// twice, with 2 and with 0, so both the on and off values are checked. Distinct names give each
// row its own profile in the test below.
const setter_case kSetters[] = {
    {"ChannelHeight", VyConfig::SetChannelHeight, VyConfig::GetChannelHeight, 30, "", false},
    {"InputHeight", VyConfig::SetInputHeight, VyConfig::GetInputHeight, 60, "", false},
    {"AutomapSize", VyConfig::SetAutomapSize, VyConfig::GetAutomapSize, 20, "", false},
    {"ButtonTooltips", VyConfig::SetButtonTooltips, VyConfig::GetButtonTooltips, 1, "", false},
    {"ChannelDupe", VyConfig::SetChannelDupe, VyConfig::GetChannelDupe, 0, "report", false},
    {"AutomapEnable", VyConfig::SetAutomapEnable, VyConfig::GetAutomapEnable, 0, "report", false},
    {"AutomapDocked", VyConfig::SetAutomapDocked, VyConfig::GetAutomapDocked, 0, "report", false},
    {"FontColors", VyConfig::SetFontColors, VyConfig::GetFontColors, 2, "report", false},
    {"LockingScrollback", VyConfig::SetLockingScrollback, VyConfig::GetLockingScrollback, 1,
     "menu locking_scrollback_enable=1", false},
    {"LocalEcho", VyConfig::SetLocalEcho, VyConfig::GetLocalEcho, 0, "menu local_echo=0", false},
    {"CommandPushthrough", VyConfig::SetCommandPushthrough, VyConfig::GetCommandPushthrough, 1,
     "menu cmd_pushthrough=1", false},
    {"UrlHotlinking", VyConfig::SetUrlHotlinking, VyConfig::GetUrlHotlinking, 0,
     "menu url_hotlinking=0", false},
    {"SpeakIncoming", VyConfig::SetSpeakIncoming, VyConfig::GetSpeakIncoming, 1,
     "menu speak_incoming=1", false},
    {"SpeakDiverted", VyConfig::SetSpeakDiverted, VyConfig::GetSpeakDiverted, 1,
     "menu speak_diverted=1", false},
    {"KeypadWalking", VyConfig::SetKeypadWalking, VyConfig::GetKeypadWalking, 0,
     "menu keypad_walking=0", false},
    {"ColorFlash", VyConfig::SetColorFlash, VyConfig::GetColorFlash, 0,
     "menu colorflash_enable=0, report", false},
    {"CommandSeparator", VyConfig::SetCommandSeparator, VyConfig::GetCommandSeparator, 0,
     "menu cmd_separator=0, report", false},
    {"HintButton", VyConfig::SetHintButton, VyConfig::GetHintButton, 0,
     "menu hint_button_enable=0, relayout, report", true},
    {"DirectionButton", VyConfig::SetDirectionButton, VyConfig::GetDirectionButton, 1,
     "menu direction_button_enable=1, relayout, report", true},
    {"PopupDisplay", VyConfig::SetPopupDisplay, VyConfig::GetPopupDisplay, 0,
     "menu popup_display=0, relayout, report", true},
    {"FkeyButton", VyConfig::SetFkeyButton, VyConfig::GetFkeyButton, 1,
     "menu fkey_button_display=1, relayout, report", true},
    {"ChannelWindow", VyConfig::SetChannelWindow, VyConfig::GetChannelWindow, 1, "relayout, report",
     true},
    {"GroupStatus", VyConfig::SetGroupStatus, VyConfig::GetGroupStatus, 2,
     "menu group_status_display=2, relayout, report", true},
    {"GroupStatus off", VyConfig::SetGroupStatus, VyConfig::GetGroupStatus, 0,
     "menu group_status_display=0, relayout, report", true},
    {"SkyBar", VyConfig::SetSkyBar, VyConfig::GetSkyBar, 0, "menu sky_bar=0, relayout, report",
     true},
    {"StatusBar", VyConfig::SetStatusBar, VyConfig::GetStatusBar, 0,
     "menu status_bar=0, relayout, report", true},
    {"HpbarEnable", VyConfig::SetHpbarEnable, VyConfig::GetHpbarEnable, 0,
     "menu hpbar_enable=0, relayout, report", true},
    {"EnemyHpbarEnable", VyConfig::SetEnemyHpbarEnable, VyConfig::GetEnemyHpbarEnable, 0,
     "menu enemy_hpbar_enable=0, relayout, report", true},
    {"ExpDisplay", VyConfig::SetExpDisplay, VyConfig::GetExpDisplay, 0,
     "menu exp_display=0, relayout, report", true},
    {"MwScrollbar", VyConfig::SetMwScrollbar, VyConfig::GetMwScrollbar, 0,
     "menu mw_scrollbar_enable=0, scrollbars", true},
    {"CompactMode", VyConfig::SetCompactMode, VyConfig::GetCompactMode, 1,
     "menu compact_mode=1, font_resync", false},
    {"BackgroundStyle", VyConfig::SetBackgroundStyle, VyConfig::GetBackgroundStyle, 1,
     "menu theme_bg_setting=1, theme bg=1, report", true},
    {"BackgroundColor", VyConfig::SetBackgroundColor, VyConfig::GetBackgroundColor, 40,
     "menu current_background_theme=40, theme bg=1, report", true},
    {"ButtonTheme", VyConfig::SetButtonTheme, VyConfig::GetButtonTheme, 50,
     "menu current_theme=50, theme bg=0, report", true},
    {"Layout", VyConfig::SetLayout, VyConfig::GetLayout, 0,
     "menu current_layout=0, layout_changed, report", true},
};

// Each row is tested on its own profile, named "player " plus the row name. Its value is set
// twice: the first set must store the value and send calls; the second checks that unchanged
// values stay silent where only_if_changed says so.
TEST_F(ConfigSetters, EachSetterHasItsEffects) {
    for (const setter_case &c : kSetters) {
        // Switching profiles can itself send many listener calls, as the login test shows, so
        // calls is cleared after the switch and before the set.
        VyConfig::UseConfig(std::string("player ") + c.name);
        recorded.calls.clear();
        c.set(c.value);
        EXPECT_EQ(c.get(), c.value) << c.name;
        EXPECT_EQ(recorded.joined(), c.calls) << c.name;

        recorded.calls.clear();
        c.set(c.value);
        // Example: HintButton set to 0 a second time expects ""; LocalEcho set to 0 again expects
        // "menu local_echo=0" once more.
        EXPECT_EQ(recorded.joined(), c.only_if_changed ? "" : c.calls) << c.name << " again";
    }
}

// Both update download states are stored and read back, yet neither setter reaches the listener.
TEST_F(ConfigSetters, UpdateStatesHaveNoEffects) {
    VyConfig::SetUpdateDownload1State(3);
    VyConfig::SetUpdateDownload2State(1);
    EXPECT_EQ(VyConfig::GetUpdateDownload1State(), 3);
    EXPECT_EQ(VyConfig::GetUpdateDownload2State(), 1);
    EXPECT_EQ(recorded.joined(), "");
}

// SystemAudio starts at 1, so setting 1 again records nothing. Each real change sends report, then
// stop_audio or start_audio, then the menu check mark for the new value.
TEST_F(ConfigSetters, SystemAudio) {
    ASSERT_EQ(VyConfig::GetSystemAudio(), 1);
    VyConfig::SetSystemAudio(1);
    EXPECT_EQ(recorded.joined(), "");

    VyConfig::SetSystemAudio(0);
    EXPECT_EQ(recorded.joined(), "report, stop_audio, menu system_audio=0");

    recorded.calls.clear();
    VyConfig::SetSystemAudio(1);
    EXPECT_EQ(recorded.joined(), "report, start_audio, menu system_audio=1");
    EXPECT_EQ(VyConfig::GetSystemAudio(), 1);

    // No output device: the switch ends off and its menu item unchecked.
    VyConfig::SetSystemAudio(0);
    // With audio_works at 0 the listener cannot start sound. The expected trace shows what the
    // setter does then: report and start_audio, then a second report, stop_audio and the menu item
    // unchecked, then one more uncheck. The stored value ends at 0, and the last call leaves the
    // item unchecked.
    recorded.audio_works = 0;
    recorded.calls.clear();
    VyConfig::SetSystemAudio(1);
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    EXPECT_EQ(recorded.calls.back(), "menu system_audio=0");
    EXPECT_EQ(recorded.joined(), "report, start_audio, report, stop_audio, menu system_audio=0, "
                                 "menu system_audio=0");
}

// After clear_all there is no current profile. Every setter is then ignored, and every getter in
// the table returns 0. The font, preference and popup calls send nothing to the listener. The font
// names read "junk", the size reads 0, and an unknown popup still comes back with the default x of
// 48.
TEST_F(ConfigSetters, WithoutAProfileNothingHappens) {
    VyConfig::clear_all();
    ASSERT_EQ(VyConfig::current_config(), nullptr);
    for (const setter_case &c : kSetters) {
        c.set(c.value);
        EXPECT_EQ(c.get(), 0) << c.name;
    }
    VyConfig::SetFont("Sans 9", 9);
    VyConfig::UseDefaultPrefs();
    VyConfig::RefreshPrefs();
    VyConfig::apply_font();
    popup_data d;
    d.name = "who";
    d.x = 5;
    VyConfig::SavePopupData(d);
    EXPECT_EQ(recorded.joined(), "");
    EXPECT_STREQ(VyConfig::GetFontName(), "junk");
    EXPECT_STREQ(VyConfig::GetButtonFontName(), "junk");
    EXPECT_EQ(VyConfig::GetFontSize(), 0);
    EXPECT_EQ(VyConfig::GetPopupData("who").x, 48);
}

// Every numeric key is first moved off its default. Keys of range low_bit are flipped with 1 -
// default, and all others are set to 1. Fonts and a popup size are saved too. After
// UseDefaultPrefs, only the keys listed in kept may keep their value; every other numeric key must
// equal a default-constructed vyconfig.
TEST_F(ConfigSetters, UseDefaultPrefsKeepsFontsThemesAndPositions) {
    VyConfig::UseConfig("Tinker");
    vyconfig &profile = *VyConfig::current_config();
    const vyconfig defaults;
    // profile_keys describes the profile. k.number is a pointer to an int member of vyconfig,
    // reached with .*; keys without one are not numeric and are skipped.
    for (int i = 0; i < profile_key_count; i++) {
        const profile_key &k = profile_keys[i];
        if (k.number)
            profile.*k.number = (k.range == key_range::low_bit ? 1 - defaults.*k.number : 1);
    }
    VyConfig::SetFont("Serif 14", 14);
    VyConfig::SetButtonFont("Mono 9", 9);
    popup_data d;
    d.name = "map";
    d.width = 321;
    VyConfig::SavePopupData(d);
    // Copy taken after every change and before the reset, so kept keys are compared with the
    // values they had just before UseDefaultPrefs.
    const vyconfig before = profile;
    recorded.calls.clear();

    VyConfig::UseDefaultPrefs();

    const char *kept[] = {"font_size",
                          "button_font_size",
                          "button_tooltips",
                          "hp_display",
                          "enemy_hp_display",
                          "current_theme",
                          "font_colors_setting",
                          "current_background_theme",
                          "theme_bg_setting",
                          "input_height",
                          "window_x",
                          "window_y",
                          "window_width",
                          "window_height",
                          "window_maximized"};
    // The kept set is matched by key name. Example: window_width keeps before.window_width, while
    // sky_bar must return to defaults.sky_bar.
    for (int i = 0; i < profile_key_count; i++) {
        const profile_key &k = profile_keys[i];
        if (!k.number)
            continue;
        bool keep = false;
        for (const char *name : kept)
            keep = keep || std::string(name) == k.key;
        EXPECT_EQ(profile.*k.number, keep ? before.*k.number : defaults.*k.number) << k.key;
    }
    EXPECT_EQ(VyConfig::GetFontName(), std::string("Serif 14"));
    EXPECT_EQ(VyConfig::GetButtonFontName(), std::string("Mono 9"));
    EXPECT_EQ(VyConfig::GetPopupData("map").width, 321);
    // Checked first because the three lines below index from the end of calls.
    ASSERT_GE(recorded.calls.size(), 3u);
    EXPECT_EQ(recorded.calls[recorded.calls.size() - 3], "report"); // from RefreshPrefs
    EXPECT_EQ(recorded.calls[recorded.calls.size() - 2], "layout_changed");
    EXPECT_EQ(recorded.calls.back(), "report");
}

// The fonts are set after "First" exists, so only the later profile "Newcomer" can show them. On
// login the calls must begin with the three theme check marks, the theme background switch and
// keypad_walking. The set of every menu item touched must equal the expected list exactly. The
// calls must end with prefs_refreshed, report, the new default fonts, layout_changed and
// fonts_resync.
TEST_F(ConfigSetters, LoginRefreshesMenusThemesAndFonts) {
    VyConfig::UseConfig("First"); // adopts the profile made before the fonts were known
    vyconfig::set_default_fonts("Mono 10", 10, "Sans 7", 7);
    recorded.calls.clear();
    VyConfig::UseConfig("Newcomer");
    const std::string calls = recorded.joined();
    EXPECT_EQ(calls.find("menu current_theme=1, menu current_background_theme=2, "
                         "menu theme_bg_setting=3, theme bg=1, menu keypad_walking=1"),
              0u)
        << calls;
    // Every check mark of the menus, and the layout and group display radio
    // items, follow the new profile; nothing else does.
    std::set<std::string> refreshed;
    // The prefix "menu " is five characters. Calls carrying it are stripped to "key=value", and
    // the set drops repeats and order, so only which items were refreshed is compared.
    for (const std::string &call : recorded.calls)
        if (call.compare(0, 5, "menu ") == 0)
            refreshed.insert(call.substr(5));
    std::istringstream expected(
        "current_theme=1 current_background_theme=2 theme_bg_setting=3 " // Themes
        "compact_mode=0 "
        "current_layout=2 group_status_display=1 status_bar=1 sky_bar=1 " // Preferences
        "hpbar_enable=1 enemy_hpbar_enable=1 exp_display=1 colorflash_enable=1 "
        "channel_window_enable=0 channel_window_dupe=1 popup_display=1 "
        "fkey_button_display=0 direction_button_enable=0 hint_button_enable=1 "
        "cmd_pushthrough=0 local_echo=1 cmd_separator=1 keypad_walking=1 "
        "mw_scrollbar_enable=1 locking_scrollback_enable=0 url_hotlinking=1 system_audio=1 "
        "speak_incoming=0 "
        "speak_diverted=0 notify_background=0 "
        "automap_display=1 automap_docked=1"); // Maps
    // istream_iterator splits the expected text on whitespace, and {} is the end iterator, so each
    // "key=value" word becomes one set element.
    const std::set<std::string> marks{std::istream_iterator<std::string>(expected), {}};
    EXPECT_EQ(refreshed, marks);
    const std::string tail = "prefs_refreshed, report, fonts Mono 10/10 Sans 7/7, "
                             "layout_changed, fonts_resync";
    // Compares only the last tail.size() characters of the joined calls, so what comes between the
    // opening theme calls and this tail is not checked here.
    EXPECT_EQ(calls.substr(calls.size() - tail.size()), tail);
}

// An unknown popup name comes back with x and y at 48 and width 0. Saving the same name again
// updates that entry in place and does not move it: after saving inventory, then who, then
// inventory again, the list holds two entries with who in front. Names are cut to 99 characters
// when saved, yet lookup by the full 150-character name still finds the entry.
TEST_F(ConfigSetters, PopupPositionsAreRememberedNewestFirst) {
    popup_data fresh = VyConfig::GetPopupData("inventory");
    EXPECT_EQ(fresh.name, "inventory");
    EXPECT_EQ(fresh.x, 48);
    EXPECT_EQ(fresh.y, 48);
    EXPECT_EQ(fresh.width, 0);

    fresh.x = 10;
    fresh.columns = 80;
    VyConfig::SavePopupData(fresh);
    popup_data other;
    other.name = "who";
    VyConfig::SavePopupData(other);
    fresh.y = 20;
    VyConfig::SavePopupData(fresh); // updates in place

    const auto &list = VyConfig::current_config()->popup_window_list;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().name, "who");
    popup_data back = VyConfig::GetPopupData("inventory");
    EXPECT_EQ(back.x, 10);
    EXPECT_EQ(back.y, 20);
    EXPECT_EQ(back.columns, 80);

    std::string long_name(150, 'w');
    popup_data named;
    named.name = long_name;
    named.height = 7;
    VyConfig::SavePopupData(named);
    EXPECT_EQ(list.front().name.size(), 99u);
    EXPECT_EQ(VyConfig::GetPopupData(long_name.c_str()).height, 7);
}

// Adding a profile whose name is already stored returns the same stored object. Its fields take
// the new profile's values: sky_bar goes back to 1, the value of a default-constructed vyconfig.
// The new popups go before the old ones, so "b" comes first and "a" last.
TEST_F(ConfigSetters, AddingAKnownProfileOverwritesItAndPrependsPopups) {
    vyconfig first;
    first.name = "Twin";
    first.sky_bar = 0;
    popup_data a;
    a.name = "a";
    first.popup_window_list.push_back(a);
    vyconfig &stored = VyConfig::add(first);

    vyconfig second;
    second.name = "Twin";
    popup_data b;
    b.name = "b";
    second.popup_window_list.push_back(b);
    vyconfig &again = VyConfig::add(second);

    EXPECT_EQ(&again, &stored);
    EXPECT_EQ(again.sky_bar, 1);
    ASSERT_EQ(again.popup_window_list.size(), 2u);
    EXPECT_EQ(again.popup_window_list.front().name, "b");
    EXPECT_EQ(again.popup_window_list.back().name, "a");
}

// Saving the system configuration sends exactly one call, "saved", to the listener.
TEST_F(ConfigSetters, SavingTellsTheListener) {
    save_system_config();
    EXPECT_EQ(recorded.joined(), "saved");
}

} // namespace

// Adding the same listener twice registers it once; otherwise second would hear every call twice
// and differ from recorded. One listener that cannot start sound is enough to leave SystemAudio at
// 0. After removal the listener hears nothing more, while recorded still does.
TEST_F(ConfigSetters, EveryListenerHearsUntilItIsRemoved) {
    recording_listener second;
    second.audio_works = 0;
    VyConfig::add_listener(&second);
    VyConfig::add_listener(&second); // once only
    VyConfig::SetAutomapDocked(0);
    EXPECT_EQ(recorded.joined(), second.joined());
    EXPECT_NE(second.joined(), "");
    VyConfig::SetSystemAudio(0);
    VyConfig::SetSystemAudio(1); // the second listener cannot start sound
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    VyConfig::remove_listener(&second);
    second.calls.clear();
    VyConfig::SetAutomapDocked(1);
    EXPECT_EQ(second.joined(), "");
    EXPECT_NE(recorded.joined(), "");
}
