// Loading and saving the system file and the profile files.
#include "config_test_support.h"

#include "config/orvo_file_saver.h"
#include "config/vyconfig_keys.h"
#include "util/util.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exact bytes a freshly saved profile named X is expected to have, with every value at its
// default. Tests compare whole files, so the key order, the four-space indent and the empty popup
// container here must match what the writer emits.
const char kDefaultProfileX[] = "<single_config>\n"
                                "    <name>X</name>\n"
                                "    <font></font>\n"
                                "    <font_size>10</font_size>\n"
                                "    <button_font></button_font>\n"
                                "    <button_font_size>7</button_font_size>\n"
                                "    <keypad_walking>1</keypad_walking>\n"
                                "    <url_hotlinking>1</url_hotlinking>\n"
                                "    <compact_mode>0</compact_mode>\n"
                                "    <local_echo>1</local_echo>\n"
                                "    <cmd_separator>1</cmd_separator>\n"
                                "    <cmd_pushthrough>0</cmd_pushthrough>\n"
                                "    <hint_button_enable>1</hint_button_enable>\n"
                                "    <direction_button_enable>0</direction_button_enable>\n"
                                "    <fkey_button_display>0</fkey_button_display>\n"
                                "    <button_tooltips>0</button_tooltips>\n"
                                "    <status_bar>1</status_bar>\n"
                                "    <sky_bar>1</sky_bar>\n"
                                "    <exp_display>1</exp_display>\n"
                                "    <hpbar_enable>1</hpbar_enable>\n"
                                "    <hp_display>0</hp_display>\n"
                                "    <enemy_hpbar_enable>1</enemy_hpbar_enable>\n"
                                "    <enemy_hp_display>1</enemy_hp_display>\n"
                                "    <group_status_display>1</group_status_display>\n"
                                "    <popup_display>1</popup_display>\n"
                                "    <locking_scrollback_enable>0</locking_scrollback_enable>\n"
                                "    <mw_scrollbar_enable>1</mw_scrollbar_enable>\n"
                                "    <current_layout>2</current_layout>\n"
                                "    <current_theme>1</current_theme>\n"
                                "    <current_background_theme>2</current_background_theme>\n"
                                "    <font_colors_setting>0</font_colors_setting>\n"
                                "    <theme_bg_setting>3</theme_bg_setting>\n"
                                "    <automap_docked>1</automap_docked>\n"
                                "    <automap_display>1</automap_display>\n"
                                "    <automap_size>11</automap_size>\n"
                                "    <input_height>48</input_height>\n"
                                "    <channel_window_enable>0</channel_window_enable>\n"
                                "    <channel_window_height>25</channel_window_height>\n"
                                "    <channel_window_dupe>1</channel_window_dupe>\n"
                                "    <colorflash_enable>1</colorflash_enable>\n"
                                "    <speak_incoming>0</speak_incoming>\n"
                                "    <speak_diverted>0</speak_diverted>\n"
                                "    <window_x>0</window_x>\n"
                                "    <window_y>0</window_y>\n"
                                "    <window_width>0</window_width>\n"
                                "    <window_height>0</window_height>\n"
                                "    <window_maximized>0</window_maximized>\n"
                                "    <popup_window_list>\n"
                                "    </popup_window_list>\n"
                                "</single_config>\n";

// Builds the expected bytes of the system file for a given uuid after start, with every other
// value at its default. The curr_config line is left out when the name is empty, as on a first
// start where nobody has logged in yet.
std::string system_file_with(const std::string &uuid, const std::string &curr_config) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
           "\n"
           "<system_config_list>\n"
           "    <uuid>" +
           uuid +
           "</uuid>\n"
           "    <uuid_create_time>0</uuid_create_time>\n" +
           (curr_config.empty() ? "" : "    <curr_config>" + curr_config + "</curr_config>\n") +
           "    <bootloader_version></bootloader_version>\n"
           "    <system_audio_enable>1</system_audio_enable>\n"
           "    <autoupdate_executable1_state>0</autoupdate_executable1_state>\n"
           "    <autoupdate_executable2_state>0</autoupdate_executable2_state>\n"
           "    <last_voting_time>0</last_voting_time>\n"
           "    <last_voting_reminder_time>0</last_voting_reminder_time>\n"
           "    <voting_reminders>0</voting_reminders>\n"
           "</system_config_list>\n"
           "\n";
}

// A value inside the key's range that differs from its default.
int other_valid_value(const profile_key &key, int default_value) {
    // Picks the value by range kind. For a low_bit default of 1 it returns 0; for an any-range
    // default of 11 it returns 50; otherwise the default is moved up by one, or replaced by low
    // when the default lies outside [low, high).
    switch (key.range) {
    case key_range::low_bit:
        return 1 - default_value;
    case key_range::any:
        return default_value + 39;
    default:
        // A default outside the range stands for "never saved".
        if (default_value < key.low || default_value >= key.high)
            return key.low;
        return default_value + 1;
    }
}

// Sets every option of the current profile to a non-default value.
void change_every_key(vyconfig &profile) {
    // Values are based on a freshly built vyconfig, not on the profile, so each numeric key ends
    // up different from the true default even if the profile was already changed.
    const vyconfig defaults;
    for (int i = 0; i < profile_key_count; i++) {
        const profile_key &k = profile_keys[i];
        // Entries without a number member are text keys; the two fonts are set by hand below.
        if (k.number)
            profile.*k.number = other_valid_value(k, defaults.*k.number);
    }
    // The quote, angle brackets and ampersand make the round trip depend on escaping when writing
    // and unescaping when reading.
    profile.font = "Sans Bold <12> & \"more\"";
    profile.button_font = "Mono 8";
}

// A minimal profile file without an XML declaration; keys that are not listed keep their defaults
// when it is loaded.
std::string profile_text(const std::string &name, const std::string &keys) {
    return "<single_config>\n<name>" + name + "</name>\n" + keys + "</single_config>\n";
}

// Only the permission bits are returned, or -1 when stat fails, so a comparison with 0700 also
// proves that the path exists.
int mode_of(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Logs in as `player`, saves, and returns the two files as they are now.
std::pair<std::string, std::string> save_and_read_back(const ConfigTest &test,
                                                       const std::string &player) {
    // UseConfig makes the player current before the save, so the pair holds the system file first
    // and that player's profile second.
    VyConfig::UseConfig(player);
    save_settings_now();
    return {read_file(test.path("varnholm.cfg")), read_file(test.path(player + ".cfg"))};
}

std::string last_bytes(const std::string &text, size_t count) {
    // The whole text is returned when it is no longer than count, so a short file fails the
    // comparison instead of making substr throw.
    return text.size() <= count ? text : text.substr(text.size() - count);
}

bool has_temporary_files(const std::string &dir) {
    // Any name starting with a dot counts, so a leftover dot-prefixed file after a failed or
    // finished save makes the check fail.
    for (const std::string &name : directory_entries(dir))
        if (name[0] == '.')
            return true;
    return false;
}

using ConfigFiles = ConfigTest;

TEST_F(ConfigFiles, FirstStartWithEmptyHome) {
    // On a first start the Library and configuration directories are created with mode 0700, but
    // nothing is written into them until a save.
    start();
    EXPECT_EQ(mode_of(home + "/Library"), 0700);
    EXPECT_EQ(mode_of(config_dir()), 0700);
    EXPECT_STREQ(global_config_directory_path, config_dir().c_str());
    EXPECT_TRUE(directory_entries(config_dir()).empty());

    ASSERT_NE(VyConfig::current_config(), nullptr);
    EXPECT_EQ(VyConfig::current_config()->name, "");
    // The generated uuid is "DFLT" followed by 28 lowercase hex digits, 32 characters in all.
    EXPECT_EQ(std::strncmp(global_uuid, "DFLT", 4), 0);
    EXPECT_EQ(std::strlen(global_uuid), 32u);
    EXPECT_EQ(std::strspn(global_uuid + 4, "0123456789abcdef"), 28u);

    save_settings_now();
    // Only the system file appears, because no named profile exists yet; its curr_config line is
    // absent, which the empty name passed to system_file_with reproduces.
    EXPECT_EQ(directory_entries(config_dir()), std::vector<std::string>{"varnholm.cfg"});
    EXPECT_EQ(read_file(path("varnholm.cfg")), system_file_with(global_uuid, ""));
    EXPECT_TRUE(xmllint_accepts(path("varnholm.cfg")));
}

TEST_F(ConfigFiles, FirstLoginAdoptsTheUnnamedProfile) {
    start();
    // A setting made while the profile is still unnamed must carry over to the first player who
    // logs in.
    VyConfig::SetLayout(0); // chosen before logging in
    VyConfig::UseConfig("X");
    EXPECT_EQ(VyConfig::current_config()->name, "X");
    EXPECT_EQ(VyConfig::GetLayout(), 0);
    // The unnamed profile is renamed to X rather than a second profile being created, so the count
    // stays at one.
    EXPECT_EQ(VyConfig::Instance()->profiles.size(), 1u);

    save_settings_now();
    std::string expected = kDefaultProfileX;
    // 17 is the length of "<current_layout>2", so only that tag and its digit are swapped for the
    // value set before login.
    expected.replace(expected.find("<current_layout>2"), 17, "<current_layout>0");
    EXPECT_EQ(read_file(path("X.cfg")), expected);
    EXPECT_EQ(read_file(path("varnholm.cfg")), system_file_with(global_uuid, "X"));
    EXPECT_TRUE(xmllint_accepts(path("X.cfg")));

    // A second player starts from the defaults instead.
    VyConfig::UseConfig("Y");
    // Y gets the default layout 2, which shows that only the first login takes over the unnamed
    // profile.
    EXPECT_EQ(VyConfig::GetLayout(), 2);

    // After a restart the saved curr_config makes X the current profile again, with its layout 0
    // read back from X.cfg.
    restart();
    EXPECT_EQ(VyConfig::current_config()->name, "X");
    EXPECT_EQ(VyConfig::GetLayout(), 0);
}

// Every profile key and every system value must survive a save followed by a restart; values are
// chosen to differ from the defaults and to contain characters that need escaping.
TEST_F(ConfigFiles, EveryKeyRoundTrips) {
    start();
    VyConfig::UseConfig("Aria");
    vyconfig &profile = *VyConfig::current_config();
    change_every_key(profile);
    popup_data who;
    who.name = "who <list> & co";
    who.x = -20;
    who.width = 300;
    who.height = 200;
    VyConfig::SavePopupData(who);
    popup_data score;
    score.name = "score";
    score.y = 700;
    VyConfig::SavePopupData(score);

    // Replaces the generated DFLT identifier with a fixed 32-character one so the reload can be
    // checked exactly.
    safe_strcpy(global_uuid, "0123456789abcdef0123456789abcdef", sizeof global_uuid);
    global_uuid_create_time = 1700000000;
    safe_strcpy(bootloader_version, "1.093-mac", sizeof bootloader_version);
    VyConfig::Instance()->system_audio = 0;
    VyConfig::SetUpdateDownload1State(2);
    VyConfig::SetUpdateDownload2State(3);
    global_last_voting_time = 11;
    global_last_voting_reminder_time = -12;
    global_voting_reminder_enable = 1;
    // voting_urls holds a label in column 0 and an address in column 1; only rows 0 and 5 are set,
    // and row 5 gets no address.
    replace_string(&voting_urls[0][0], "Vote & win");
    replace_string(&voting_urls[0][1], "http://example.invalid/vote?a=1&b=<2>");
    replace_string(&voting_urls[5][0], "No address");
    // A copy taken before saving, because the loaded profile after the restart is a different
    // object.
    const vyconfig saved = profile;

    save_settings_now();
    EXPECT_TRUE(xmllint_accepts(path("varnholm.cfg")));
    EXPECT_TRUE(xmllint_accepts(path("Aria.cfg")));
    restart();

    const vyconfig *loaded = VyConfig::current_config();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "Aria");
    // Each key is compared through its number or text member pointer, and the key name is streamed
    // so a failure names the key.
    for (int i = 0; i < profile_key_count; i++) {
        const profile_key &k = profile_keys[i];
        if (k.number)
            EXPECT_EQ(loaded->*k.number, saved.*k.number) << k.key;
        else
            EXPECT_EQ(loaded->*k.text, saved.*k.text) << k.key;
    }
    // "score" was saved last yet comes first, so the list keeps the newest popup at the front.
    ASSERT_EQ(loaded->popup_window_list.size(), 2u);
    popup_data first = loaded->popup_window_list.front();
    EXPECT_EQ(first.name, "score");
    EXPECT_EQ(first.y, 700);
    popup_data back = VyConfig::GetPopupData("who <list> & co");
    EXPECT_EQ(back.x, -20);
    // y was never set for this popup, so it keeps the popup_data default, which the tail test
    // shows written as 48.
    EXPECT_EQ(back.y, 48);
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.height, 200);

    EXPECT_STREQ(global_uuid, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(global_uuid_create_time, 1700000000);
    EXPECT_STREQ(bootloader_version, "1.093-mac");
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    EXPECT_EQ(VyConfig::GetUpdateDownload1State(), 2);
    EXPECT_EQ(VyConfig::GetUpdateDownload2State(), 3);
    EXPECT_EQ(global_last_voting_time, 11);
    EXPECT_EQ(global_last_voting_reminder_time, -12);
    EXPECT_EQ(global_voting_reminder_enable, 1);
    EXPECT_STREQ(voting_urls[0][0], "Vote & win");
    EXPECT_STREQ(voting_urls[0][1], "http://example.invalid/vote?a=1&b=<2>");
    EXPECT_STREQ(voting_urls[5][0], "No address");
    // A label saved without an address loads with an empty address, while row 1, never set, stays
    // null in both columns.
    EXPECT_STREQ(voting_urls[5][1], "");
    EXPECT_EQ(voting_urls[1][0], nullptr);
}

// The tails of both files, where the optional parts go: voting entries
// only for set labels, an unset address as an empty value, and one
// container per remembered popup, newest first.
TEST_F(ConfigFiles, VotingEntriesAndPopupsAreWrittenByteForByte) {
    start();
    VyConfig::UseConfig("Tail");
    // Row 2 is written under vote_menu2_name and vote_menu2_url, so the tag number follows the row
    // index.
    replace_string(&voting_urls[2][0], "Vote & win");
    replace_string(&voting_urls[2][1], "http://x/?a=1&b=2");
    replace_string(&voting_urls[5][0], "No address");
    // An address without a label is not written at all; the expected tail below has no vote_menu6
    // entries.
    replace_string(&voting_urls[6][1], "address without a label");
    // name, x, y, columns and rows (not stored), width, height
    VyConfig::SavePopupData(popup_data{"who", -10, 20, 80, 25, 300, 200});
    // Only the name is set, so x and y stay at 48 and width and height at 0; being saved last, it
    // is written first.
    VyConfig::SavePopupData(popup_data{"map<1>"});
    save_settings_now();

    const std::string system_tail = "    <voting_reminders>0</voting_reminders>\n"
                                    "    <vote_menu2_name>Vote &amp; win</vote_menu2_name>\n"
                                    "    <vote_menu2_url>http://x/?a=1&amp;b=2</vote_menu2_url>\n"
                                    "    <vote_menu5_name>No address</vote_menu5_name>\n"
                                    "    <vote_menu5_url></vote_menu5_url>\n"
                                    "</system_config_list>\n"
                                    "\n";
    // Only the tail is compared, since the earlier part of the file holds the generated uuid.
    EXPECT_EQ(last_bytes(read_file(path("varnholm.cfg")), system_tail.size()), system_tail);

    const std::string profile_tail = "    <colorflash_enable>1</colorflash_enable>\n"
                                     "    <speak_incoming>0</speak_incoming>\n"
                                     "    <speak_diverted>0</speak_diverted>\n"
                                     "    <window_x>0</window_x>\n"
                                     "    <window_y>0</window_y>\n"
                                     "    <window_width>0</window_width>\n"
                                     "    <window_height>0</window_height>\n"
                                     "    <window_maximized>0</window_maximized>\n"
                                     "    <popup_window_list>\n"
                                     "        <single_popup_window>\n"
                                     "            <name>map&lt;1&gt;</name>\n"
                                     "            <x>48</x>\n"
                                     "            <y>48</y>\n"
                                     "            <width>0</width>\n"
                                     "            <height>0</height>\n"
                                     "        </single_popup_window>\n"
                                     "        <single_popup_window>\n"
                                     "            <name>who</name>\n"
                                     "            <x>-10</x>\n"
                                     "            <y>20</y>\n"
                                     "            <width>300</width>\n"
                                     "            <height>200</height>\n"
                                     "        </single_popup_window>\n"
                                     "    </popup_window_list>\n"
                                     "</single_config>\n";
    EXPECT_EQ(last_bytes(read_file(path("Tail.cfg")), profile_tail.size()), profile_tail);
}

TEST_F(ConfigFiles, OutOfRangeValuesBecomeDefaults) {
    // Each case writes one key with one raw value and gives the value expected after loading.
    // Handling differs by key: font_size 151 and "abc" fall back to the default 10 while 2 is
    // kept, keypad_walking maps 2 to 0 and 3 to 1, current_layout maps -3 to 0 and 7 to 2, and
    // current_theme keeps 77.
    struct {
        const char *key;
        const char *value;
        int loaded;
    } cases[] = {
        {"automap_size", "0", 11},          {"automap_size", "400", 400},
        {"font_size", "151", 10},           {"font_size", "2", 2},
        {"font_size", "abc", 10},           {"button_font_size", "0", 7},
        {"channel_window_height", "9", 25}, {"channel_window_height", "80", 80},
        {"keypad_walking", "2", 0},         {"keypad_walking", "3", 1},
        {"current_layout", "-3", 0},        {"current_layout", "7", 2},
        {"group_status_display", "3", 0},   {"group_status_display", "-1", 0},
        {"font_colors_setting", "4", 0},    {"theme_bg_setting", "5", 3},
        {"theme_bg_setting", "-2", 3},      {"input_height", "23", 48},
        {"input_height", "800", 800},       {"current_theme", "77", 77},
        {"automap_size", "-5", 11},
    };
    start();
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets its own profile name and file, so no case reads a profile that an earlier
        // case already loaded.
        std::string name = "P" + std::to_string(n++);
        std::string key = c.key;
        write_file(path(name + ".cfg"),
                   profile_text(name, "<" + key + ">" + c.value + "</" + key + ">\n"));
        vyconfig *profile = VyConfig::get_or_load(name);
        ASSERT_NE(profile, nullptr) << c.key;
        // find_profile_key looks up the table entry by name; every key in the cases is numeric, so
        // its number member pointer is read.
        EXPECT_EQ(profile->*find_profile_key(c.key)->number, c.loaded) << c.key << "=" << c.value;
    }
}

TEST_F(ConfigFiles, LegacyKeysAreReadButNotWritten) {
    // Older keys map onto current ones: use_new_layout sets current_layout to 1 when nonzero and
    // to 0 otherwise, and each of the three color display keys sets font_colors_setting to 1, 2 or
    // 3 while the layout stays at its default 2.
    struct {
        const char *keys;
        int layout;
        int font_colors;
    } cases[] = {
        {"<use_new_layout>5</use_new_layout>", 1, 0},
        {"<use_new_layout>0</use_new_layout>", 0, 0},
        {"<bright_color_display>1</bright_color_display>", 2, 1},
        {"<zmud_color_display>1</zmud_color_display>", 2, 2},
        {"<gmud_color_display>7</gmud_color_display>", 2, 3},
        {"<gmud_color_display>0</gmud_color_display>", 2, 0},
    };
    start();
    int n = 0;
    for (const auto &c : cases) {
        std::string name = "L" + std::to_string(n++);
        write_file(path(name + ".cfg"), profile_text(name, c.keys));
        vyconfig *profile = VyConfig::get_or_load(name);
        ASSERT_NE(profile, nullptr) << c.keys;
        EXPECT_EQ(profile->current_layout, c.layout) << c.keys;
        EXPECT_EQ(profile->font_colors_setting, c.font_colors) << c.keys;
    }
    // L0.cfg on disk still holds the old key; the save rewrites it because the disk content
    // differs, and the rewritten file must not contain use_new_layout.
    save_settings_now();
    EXPECT_EQ(read_file(path("L0.cfg")).find("use_new_layout"), std::string::npos);
}

TEST_F(ConfigFiles, ProfilesFromBeforeSpeechLoadSilentAndUnchanged) {
    // Keys absent from an older file, such as the speech options, take their defaults of 0, while
    // the keys that are present keep their stored values.
    start();
    write_file(path("Old.cfg"), profile_text("Old", "<sky_bar>1</sky_bar>\n"
                                                    "<colorflash_enable>0</colorflash_enable>\n"));
    vyconfig *profile = VyConfig::get_or_load("Old");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->speak_incoming, 0);
    EXPECT_EQ(profile->speak_diverted, 0);
    EXPECT_EQ(profile->sky_bar, 1);
    EXPECT_EQ(profile->colorflash_enable, 0);
}

TEST_F(ConfigFiles, WindowGeometryIsKeptAndOldOrBadValuesMeanNoneSaved) {
    start();
    write_file(path("Old.cfg"), profile_text("Old", "<sky_bar>1</sky_bar>\n"));
    write_file(path("Bad.cfg"), profile_text("Bad", "<window_x>-30</window_x>\n"
                                                    "<window_width>99</window_width>\n"
                                                    "<window_height>40000</window_height>\n"
                                                    "<window_maximized>3</window_maximized>\n"));
    vyconfig *old_profile = VyConfig::get_or_load("Old");
    vyconfig *bad = VyConfig::get_or_load("Bad");
    ASSERT_NE(old_profile, nullptr);
    ASSERT_NE(bad, nullptr);
    // A width and height of 0 mean that no window geometry was saved.
    EXPECT_EQ(old_profile->window_width, 0);
    EXPECT_EQ(old_profile->window_height, 0);
    // A negative x is kept, while width 99 and height 40000 are rejected back to 0, and a
    // maximized value of 3 loads as 1.
    EXPECT_EQ(bad->window_x, -30); // a screen left of the first one
    EXPECT_EQ(bad->window_width, 0);
    EXPECT_EQ(bad->window_height, 0);
    EXPECT_EQ(bad->window_maximized, 1);

    VyConfig::UseConfig("Old");
    // The arguments are x, y, width, height and maximized, in the order the checks below read them
    // back.
    VyConfig::SetWindowGeometry(-1200, 40, 1024, 700, 0);
    save_system_config();
    VyConfig::wait_for_saves(); // written on the saver's thread
    // Dropping every profile from memory forces get_or_load to read Old.cfg again, so the values
    // below come from disk.
    VyConfig::clear_all();
    vyconfig *again = VyConfig::get_or_load("Old");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->window_x, -1200);
    EXPECT_EQ(again->window_y, 40);
    EXPECT_EQ(again->window_width, 1024);
    EXPECT_EQ(again->window_height, 700);
    EXPECT_EQ(again->window_maximized, 0);
}

TEST_F(ConfigFiles, ProfilesEmbeddedInTheSystemFileStillLoad) {
    // The system file holds profiles in the older embedded form next to an unknown nested key. The
    // named profile still loads and becomes current through curr_config, the unknown key is
    // skipped, and the nameless profile is dropped.
    start();
    write_file(path("varnholm.cfg"),
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n"
               "<system_config_list>\n"
               "  <uuid>abc</uuid>\n"
               "  <future_key><nested>1</nested>text</future_key>\n"
               "  <curr_config>Old</curr_config>\n"
               "  <single_config><name>Old</name><sky_bar>0</sky_bar></single_config>\n"
               "  <single_config><sky_bar>0</sky_bar></single_config>\n"
               "  <system_audio_enable>0</system_audio_enable>\n"
               "</system_config_list>\n");
    restart();
    EXPECT_STREQ(global_uuid, "abc");
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    ASSERT_EQ(VyConfig::current_config()->name, "Old");
    EXPECT_EQ(VyConfig::GetSkyBar(), 0);
    EXPECT_EQ(VyConfig::Instance()->profiles.size(), 1u); // the nameless one is dropped
    // After a save the embedded profile lives in its own file and the system file no longer
    // contains any single_config element.
    save_settings_now();
    EXPECT_TRUE(file_exists(path("Old.cfg")));
    EXPECT_EQ(read_file(path("varnholm.cfg")).find("single_config"), std::string::npos);
}

TEST_F(ConfigFiles, NamesThatAreNotFileNamesStayInMemory) {
    // Every one of these names fails profile_name_is_file_safe: path separators, a dot at the
    // start, "..", the two reserved names, a tab and non-ASCII bytes.
    const char *names[] = {"a/b",      "../Library/evil", "back\\slash", ".hidden",    "..",
                           "varnholm", "Sound_Version",   "tab\tname",   "J\xc3\xb6rg"};
    start();
    // Files such names could reach if they were used as paths.
    write_file(home + "/Library/evil.cfg", profile_text("../Library/evil", "<sky_bar>0</sky_bar>"));
    write_file(path(".hidden.cfg"), profile_text(".hidden", "<sky_bar>0</sky_bar>"));
    for (const char *name : names) {
        EXPECT_FALSE(profile_name_is_file_safe(name)) << name;
        VyConfig::UseConfig(name);
        EXPECT_EQ(VyConfig::current_config()->name, name);
        EXPECT_EQ(VyConfig::GetSkyBar(), 1) << name;
        // The profile works in memory even though it can never be written to a file.
        VyConfig::SetLayout(1);
        EXPECT_EQ(VyConfig::GetLayout(), 1) << name;
    }
    // Spaces alone do not make a name unsafe.
    EXPECT_TRUE(profile_name_is_file_safe("Gandalf the Grey"));

    save_settings_now();
    // After saving only the planted .hidden.cfg and the system file are present, so none of the
    // unsafe names produced a file.
    EXPECT_EQ(directory_entries(config_dir()),
              (std::vector<std::string>{".hidden.cfg", "varnholm.cfg"}));
    // Library still holds only the configuration directory and the planted file, so
    // "../Library/evil" wrote nothing outside.
    EXPECT_EQ(directory_entries(home + "/Library"),
              (std::vector<std::string>{"Varnholm", "evil.cfg"}));
    EXPECT_TRUE(xmllint_accepts(path("varnholm.cfg")));
}

TEST_F(ConfigFiles, TruncatedFilesLoadWhatCameBeforeTheCut) {
    start();
    VyConfig::UseConfig("Cut");
    // keypad_walking comes before group_status_display in the profile, automap_size after it, as
    // in kDefaultProfileX.
    VyConfig::SetKeypadWalking(0); // before the cut
    VyConfig::SetAutomapSize(30);  // after the cut
    save_settings_now();
    std::string profile = read_file(path("Cut.cfg"));
    // Adding 9 keeps "<group_st", so the file ends in the middle of a tag.
    size_t cut = profile.find("<group_status_display>") + 9;
    write_file(path("Cut.cfg"), profile.substr(0, cut));
    std::string system = read_file(path("varnholm.cfg"));
    // Adding 5 keeps "<boot"; uuid and curr_config come before the cut, so Cut is still the
    // current profile after the restart.
    write_file(path("varnholm.cfg"), system.substr(0, system.find("<bootloader_version>") + 5));

    restart();
    ASSERT_EQ(VyConfig::current_config()->name, "Cut");
    EXPECT_EQ(VyConfig::GetKeypadWalking(), 0);
    // The value after the cut was never read, so automap_size is back at its default of 11.
    EXPECT_EQ(VyConfig::GetAutomapSize(), 11);
}

TEST_F(ConfigFiles, DamagedValuesKeepTheirDefaults) {
    start();
    // A tab inside a number and non-ASCII bytes in a font name are rejected, so those keys keep
    // their defaults, while status_bar after them is still read.
    write_file(path("Bad.cfg"), profile_text("Bad", "<sky_bar>\t0</sky_bar>\n"
                                                    "<font>caf\xc3\xa9</font>\n"
                                                    "<status_bar>0</status_bar>\n"));
    vyconfig *profile = VyConfig::get_or_load("Bad");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->sky_bar, 1);
    EXPECT_EQ(profile->font, "");
    EXPECT_EQ(profile->status_bar, 0);
}

TEST_F(ConfigFiles, BinaryAndEnormousFilesDoNotHurt) {
    start();
    // Four MiB of pseudo-random bytes from a fixed seed, so every run uses the same input.
    std::string noise(4 << 20, '\0');
    unsigned state = 12345;
    for (char &c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    write_file(path("varnholm.cfg"), noise);
    write_file(path("Noise.cfg"), noise);
    // Huge.cfg holds a three-MiB font name followed by 100000 nested opening tags that are never
    // closed.
    std::string huge_font(3 << 20, 'f');
    std::string deep;
    for (int i = 0; i < 100000; i++)
        deep += "<popup_window_list><single_popup_window>";
    write_file(path("Huge.cfg"), profile_text("Huge", "<font>" + huge_font + "</font>" + deep));

    restart();
    // The unreadable system file yields a freshly generated DFLT identifier.
    EXPECT_EQ(std::strncmp(global_uuid, "DFLT", 4), 0);
    VyConfig::UseConfig("Noise");
    EXPECT_EQ(VyConfig::GetLayout(), 2);
    vyconfig *huge = VyConfig::get_or_load("Huge");
    ASSERT_NE(huge, nullptr);
    // The font name is cut to 9999 characters when loaded.
    EXPECT_EQ(huge->font.size(), 9999u);
    save_settings_now();
    // Both files written after loading the damaged input must still be valid XML.
    EXPECT_TRUE(xmllint_accepts(path("Huge.cfg")));
    EXPECT_TRUE(xmllint_accepts(path("varnholm.cfg")));
}

// Damaged copies of real files: bytes flipped, dropped, duplicated and cut.
TEST_F(ConfigFiles, MutatedFilesLoadWithoutHarm) {
    start();
    VyConfig::UseConfig("M");
    popup_data d;
    d.name = "who";
    VyConfig::SavePopupData(d);
    save_settings_now();
    const std::string profile = read_file(path("M.cfg"));
    const std::string system = read_file(path("varnholm.cfg"));
    // Markup and separator characters, a high byte and digits; "sizeof spice - 1" leaves out the
    // terminating NUL so it is never chosen.
    const char spice[] = "<>&/;\t\n\xff"
                         "0-";
    unsigned state = 99;
    // A fixed-seed generator returning a value in [0, n); callers pass a nonzero n, and the text
    // size is nonzero thanks to the empty check in the edit loop.
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    // Each of the 400 rounds applies up to four edits to fresh copies of both files: replace one
    // byte, erase up to 39 bytes, insert up to 30 bytes copied from elsewhere, or cut everything
    // after position at.
    for (int round = 0; round < 400; round++) {
        std::string p = profile, s = system;
        for (std::string *text : {&p, &s}) {
            for (int edit = 0; edit < 4 && !text->empty(); edit++) {
                size_t at = next(static_cast<unsigned>(text->size()));
                switch (next(4)) {
                case 0:
                    (*text)[at] = spice[next(sizeof spice - 1)];
                    break;
                case 1:
                    text->erase(at, next(40));
                    break;
                case 2:
                    text->insert(at, text->substr(next(static_cast<unsigned>(text->size())), 30));
                    break;
                default:
                    text->resize(at + 1);
                }
            }
        }
        write_file(path("M.cfg"), p);
        write_file(path("varnholm.cfg"), s);
        restart();
        VyConfig::UseConfig("M");
        ASSERT_NE(VyConfig::current_config(), nullptr);
        // Whatever was loaded, the values must stay within their ranges: a font size of at least 2
        // and a layout of at most 2.
        EXPECT_GE(VyConfig::GetFontSize(), 2);
        EXPECT_LE(VyConfig::GetLayout(), 2);
    }
}

TEST_F(ConfigFiles, ReadOnlyDirectoryLeavesTheOldFiles) {
    start();
    // Keep's files are saved first as the baseline; afterwards Keep changes in memory and Another
    // is new, so a save would change the directory.
    const auto old_files = save_and_read_back(*this, "Keep");
    VyConfig::SetAutomapSize(99);
    VyConfig::UseConfig("Another");

    // The lambda runs without write access to the directory: a direct save must return nonzero,
    // and the timer's save path must then return without harm. The helper's status 2 means access
    // could not be dropped, and 0 is expected when the lambda returns true.
    int status = run_without_write_access(config_dir(), [] {
        if (VyConfig::save_system_config_file() != 0)
            return false;
        save_system_config(); // the timer's path, with its listener call
        return true;
    });
    if (status == 2)
        GTEST_SKIP() << "cannot drop write access here";
    EXPECT_EQ(status, 0);
    // Both old files stay exactly as they were, and no Another.cfg or temporary file appears.
    EXPECT_EQ(read_file(path("varnholm.cfg")), old_files.first);
    EXPECT_EQ(read_file(path("Keep.cfg")), old_files.second);
    EXPECT_EQ(directory_entries(config_dir()),
              (std::vector<std::string>{"Keep.cfg", "varnholm.cfg"}));
}

TEST_F(ConfigFiles, AWriteThatFailsMidwayLeavesTheOldFiles) {
    start();
    const auto old_files = save_and_read_back(*this, "Full");
    VyConfig::SetAutomapSize(99);
    VyConfig::SetUpdateDownload1State(1); // the system file changes too

    // A file size limit makes writes fail partway, as a full disk would.
    pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {200, 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(VyConfig::save_system_config_file() == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's files must match the baseline byte for byte, and no dot-prefixed leftover may
    // remain.
    EXPECT_EQ(read_file(path("varnholm.cfg")), old_files.first);
    EXPECT_EQ(read_file(path("Full.cfg")), old_files.second);
    EXPECT_FALSE(has_temporary_files(config_dir()));
}

TEST_F(ConfigFiles, OneUnwritableProfileDoesNotStopTheOthers) {
    start();
    for (const char *name : {"A", "B", "C"})
        VyConfig::UseConfig(name);
    // A directory named B.cfg means B's profile cannot be written.
    ASSERT_EQ(::mkdir(path("B.cfg").c_str(), 0700), 0); // cannot be replaced by a file

    // The failure for B returns 1, while A, C and the system file are still written and the B.cfg
    // directory is left untouched.
    EXPECT_EQ(VyConfig::save_system_config_file(), 1);
    EXPECT_TRUE(file_exists(path("A.cfg")));
    EXPECT_TRUE(file_exists(path("C.cfg")));
    EXPECT_EQ(mode_of(path("B.cfg")), 0700);
    EXPECT_TRUE(xmllint_accepts(path("varnholm.cfg")));
    EXPECT_FALSE(has_temporary_files(config_dir()));
}

TEST_F(ConfigFiles, OnlyChangedFilesAreWritten) {
    start();
    for (const char *name : {"A", "B", "C"})
        VyConfig::UseConfig(name);
    orvo_file_saver &saver = orvo_file_saver::instance();
    save_settings_now();
    // files_written counts the files the saver actually wrote; a second save with nothing changed
    // must add none.
    const int first = saver.files_written();
    save_settings_now();
    EXPECT_EQ(saver.files_written(), first) << "nothing changed, nothing written";

    VyConfig::SetAutomapSize(99); // in C, the current profile
    save_settings_now();
    // Only C.cfg is written, not the other profiles and not the system file.
    EXPECT_EQ(saver.files_written(), first + 1);
    EXPECT_NE(read_file(path("C.cfg")).find("<automap_size>99<"), std::string::npos);

    // The disk decides, not memory: a file changed behind the client's back
    // is written again.
    write_file(path("A.cfg"), "damaged");
    save_settings_now();
    EXPECT_EQ(saver.files_written(), first + 2);
    EXPECT_NE(read_file(path("A.cfg")).find("<name>A</name>"), std::string::npos);
}

// A file the client cannot even read without waiting (a pipe nobody writes
// to) holds up the saver's thread, never the caller.
TEST_F(ConfigFiles, SavingReturnsBeforeTheDiskIsTouched) {
    // Slow.cfg is a FIFO, so reading it blocks until a writer opens it. save_system_config must
    // return first, with the FIFO still in place.
    start();
    VyConfig::UseConfig("Slow");
    ASSERT_EQ(::mkfifo(path("Slow.cfg").c_str(), 0600), 0);
    save_system_config();
    EXPECT_EQ(mode_of(path("Slow.cfg")) & 0777, 0600);
    // Opening and closing the write end gives the saver's blocked read an end of file, so it can
    // go on and replace the FIFO with the profile file.
    int fd = ::open(path("Slow.cfg").c_str(), O_WRONLY); // lets the reader go on
    ASSERT_GE(fd, 0);
    ::close(fd);
    VyConfig::wait_for_saves();
    EXPECT_NE(read_file(path("Slow.cfg")).find("<name>Slow</name>"), std::string::npos);
    EXPECT_FALSE(has_temporary_files(config_dir()));
}

TEST_F(ConfigFiles, AConnectionMakesAtMostSixteenNewProfiles) {
    // Each connection may create at most kMaxNewProfiles new profiles. New0 takes over the unnamed
    // profile, so after the first loop there are exactly that many, and no profile_limit call has
    // been made.
    start();
    recording_listener recorded;
    VyConfig::set_listener(&recorded);
    write_file(path("Known.cfg"), profile_text("Known", "<automap_size>33</automap_size>\n"));
    for (int i = 0; i < VyConfig::kMaxNewProfiles; i++)
        VyConfig::UseConfig("New" + std::to_string(i));
    const std::string last = "New" + std::to_string(VyConfig::kMaxNewProfiles - 1);
    EXPECT_EQ(VyConfig::current_config()->name, last);
    EXPECT_EQ(recorded.joined().find("profile_limit"), std::string::npos);

    recorded.calls.clear();
    VyConfig::UseConfig("OneTooMany");
    // Each refused name causes one profile_limit listener call and leaves the current profile and
    // the count unchanged.
    VyConfig::UseConfig("a/b"); // no file name, but a new profile all the same
    EXPECT_EQ(VyConfig::current_config()->name, last) << "a later new name keeps the current one";
    EXPECT_EQ(recorded.joined(), "profile_limit, profile_limit");
    EXPECT_EQ(VyConfig::Instance()->profiles.size(), size_t(VyConfig::kMaxNewProfiles));

    // Players who have a profile still get theirs.
    VyConfig::UseConfig("Known");
    EXPECT_EQ(VyConfig::GetAutomapSize(), 33);
    VyConfig::UseConfig("New0");
    EXPECT_EQ(VyConfig::current_config()->name, "New0");

    // A new connection resets the count, so OneTooMany can now be created.
    VyConfig::begin_connection();
    VyConfig::UseConfig("OneTooMany");
    EXPECT_EQ(VyConfig::current_config()->name, "OneTooMany");
    save_settings_now();
    // The new profiles, Known, OneTooMany and the system file; the names refused earlier left no
    // files.
    EXPECT_EQ(directory_entries(config_dir()).size(), size_t(VyConfig::kMaxNewProfiles) + 3)
        << "the new profiles, Known, OneTooMany and the system file";
}

TEST_F(ConfigFiles, ServerIdentifierIsSavedAtOnce) {
    // An empty identifier keeps the DFLT one and writes nothing.
    start();
    set_uuid("");
    EXPECT_EQ(std::strncmp(global_uuid, "DFLT", 4), 0);
    EXPECT_FALSE(file_exists(path("varnholm.cfg")));

    std::string long_id(40, 'a');
    // A 40-character identifier is stored as 33 characters. Setting it stamps the create time,
    // copies it into both voting times and starts a save on the saver's thread without
    // save_settings_now.
    set_uuid(long_id.c_str());
    EXPECT_EQ(std::strlen(global_uuid), 33u);
    EXPECT_GT(global_uuid_create_time, 0);
    EXPECT_EQ(global_last_voting_time, global_uuid_create_time);
    EXPECT_EQ(global_last_voting_reminder_time, global_uuid_create_time);
    VyConfig::wait_for_saves();
    ASSERT_TRUE(file_exists(path("varnholm.cfg")));
    restart();
    EXPECT_EQ(std::string(global_uuid), std::string(33, 'a'))
        << "the identifier survives a restart";
}

TEST_F(ConfigFiles, ConfigurationDirectoryFallsBack) {
    // Library exists as a file: the home directory itself is used.
    write_file(home + "/Library", "not a directory");
    start();
    EXPECT_STREQ(global_config_directory_path, home.c_str());
    // Both an empty path and a null path return 0, while an existing directory returns 1.
    EXPECT_EQ(verify_directory(""), 0);
    EXPECT_EQ(verify_directory(nullptr), 0);
    EXPECT_EQ(verify_directory(home.c_str()), 1);
}

} // namespace
