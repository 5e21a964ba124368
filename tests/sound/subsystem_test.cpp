// The sound subsystem on a machine without a usable sound device (the test
// home's .asoundrc names a card that does not exist): the setting follows
// what output can do, and the "sound" tag and //soundtest reach the pack
// only while the setting is on.
#include "sound/sound_subsystem.h"

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "sound/orvo_soundpack.h"

#include "../speech/speech_test_host.h"
#include "test_http_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char kNoDevice[] = "\nNo sound device could be opened; sounds stay off.\n";

class sound_subsystem_test : public ::testing::Test {
  protected:
    temp_folder home;
    temp_folder config;
    std::unique_ptr<orvo_soundpack> pack;

    void SetUp() override {
        write_file(home.file(".asoundrc"), "pcm.!default { type hw card 97 }\n");
        ::setenv("HOME", home.path().c_str(), 1);
        ::mkdir(config.file("soundpack").c_str(), 0755);
        for (const char *name : {"hit", "bell"})
            ASSERT_EQ(std::system(("sox -q -n -r 44100 -c 1 '" + config.file("soundpack/") + name +
                                   ".ogg' synth 0.1 sine 440")
                                      .c_str()),
                      0);
        orvo_soundpack::settings s;
        s.directory = config.path();
        pack = std::make_unique<orvo_soundpack>(s);
        VyConfig::clear_all();
    }

    int state(const char *name) {
        return pack
            ->find_or_create_sound_effect((std::string("soundpack/") + name + ".ogg").c_str())
            ->state;
    }
};

} // namespace

TEST_F(sound_subsystem_test, without_a_device_the_setting_turns_itself_off) {
    VyConfig::SetSystemAudio(1);
    sound_subsystem sound(pack.get());
    // The device is tried only once the window has shown.
    EXPECT_EQ(VyConfig::GetSystemAudio(), 1);
    sound.on_first_paint();
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    EXPECT_EQ(global_audio_enabled, 0);

    // Switched on from the menu: the subsystem hears it as a listener...
    VyConfig::SetSystemAudio(1);
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    // ...and as the main window passes the change on.
    VyConfig::Instance()->system_audio = 1;
    sound.on_setting_changed(vyconfig_option::system_audio, 1);
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    sound.on_setting_changed(vyconfig_option::system_audio, 0);
    sound.on_exit();
    EXPECT_EQ(global_audio_enabled, 0);
}

// Switched on from Preferences / Enable Sounds: one line for each try; a
// saved setting that fails at start-up turns off without a word.
TEST_F(sound_subsystem_test, switching_sound_on_without_a_device_says_so_once) {
    message_host host;
    VyConfig::SetSystemAudio(1);
    sound_subsystem sound(pack.get(), &host);
    sound.on_first_paint();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    VyConfig::SetSystemAudio(1);
    EXPECT_EQ(host.messages, std::vector<std::string>{kNoDevice});
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    VyConfig::SetSystemAudio(0);
    VyConfig::SetSystemAudio(1);
    EXPECT_EQ(host.messages, (std::vector<std::string>{kNoDevice, kNoDevice}));
}

// Bounds of the pack are told once a connection, however many tags meet
// them.
TEST_F(sound_subsystem_test, a_bound_of_the_pack_is_told_once_a_connection) {
    orvo_soundpack::settings s;
    s.directory = config.path();
    s.name_limit = 2;
    orvo_soundpack small(s);
    message_host host;
    sound_subsystem sound(&small, &host);
    sound.on_first_paint(); // this test's device fails; the setting is forced on below
    VyConfig::Instance()->system_audio = 1;
    for (const char *tag : {"hit", "bell", "new1", "new2", "hit"})
        sound.sound_tag(tag);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "\nThe server has named 2 different sounds in this session; "
                                "sounds with new names are not played.\n");
    sound.on_connect();
    sound.sound_tag("new3");
    sound.sound_tag("new4");
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(small.effect_count(), 2u);
}

TEST_F(sound_subsystem_test, the_tag_and_soundtest_play_only_while_sound_is_on) {
    sound_subsystem sound(pack.get());
    tag_router router;
    action_table actions;
    sound.register_tags(router);
    sound.register_actions(actions);

    VyConfig::SetSystemAudio(0);
    router.dispatch("sound", "hit", 3);
    actions.run(action_id::sound_test, "bell");
    EXPECT_EQ(state("hit"), effect_new);
    EXPECT_EQ(state("bell"), effect_new);

    // The setting on, as with a working device (this test has none).
    VyConfig::Instance()->system_audio = 1;
    EXPECT_TRUE(router.dispatch("sound", "hit 4", 5));
    EXPECT_EQ(state("hit"), effect_ready);
    EXPECT_EQ(pack->recorded_version("soundpack/hit.ogg"), 4);
    actions.run(action_id::sound_test, "bell 7 preload");
    actions.run(action_id::sound_test, nullptr);
    EXPECT_EQ(state("bell"), effect_ready);
    EXPECT_EQ(pack->recorded_version("soundpack/bell.ogg"), 7);
}

TEST_F(sound_subsystem_test, saving_writes_the_version_list) {
    sound_subsystem sound(pack.get());
    pack->update_sound_version("soundpack/hit.ogg", 6);
    sound.on_save();
    VyConfig::wait_for_saves(); // written on the saver's thread
    orvo_soundpack::settings s;
    s.directory = config.path();
    orvo_soundpack again(s);
    again.load_version_info();
    EXPECT_EQ(again.recorded_version("soundpack/hit.ogg"), 6);
}

// A sound the server asks for before the window has shown opens the device
// then (here it fails, quietly); a choice the player made before that is
// not undone by the deferred start.
TEST_F(sound_subsystem_test, the_deferred_start_comes_early_for_a_sound_and_never_twice) {
    message_host host;
    VyConfig::SetSystemAudio(1);
    sound_subsystem sound(pack.get(), &host);
    sound.sound_tag("hit");
    EXPECT_EQ(VyConfig::GetSystemAudio(), 0);
    EXPECT_EQ(state("hit"), effect_new);
    EXPECT_TRUE(host.messages.empty());

    VyConfig::SetSystemAudio(0);
    sound_subsystem later(pack.get(), &host);
    VyConfig::Instance()->system_audio = 1;
    later.on_setting_changed(vyconfig_option::system_audio, 1); // from the menu
    EXPECT_EQ(host.messages, std::vector<std::string>{kNoDevice});
    VyConfig::Instance()->system_audio = 1;
    later.on_first_paint(); // the saved setting was replaced: no second try
    EXPECT_EQ(VyConfig::GetSystemAudio(), 1);
    EXPECT_EQ(host.messages.size(), 1u);
}
