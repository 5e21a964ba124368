// The automation in the client without a window: the player's lines through
// the aliases, server text through the triggers into the main display, the
// automation commands, Control-C, and the profile's file.
#include "automation/automation_subsystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../speech/speech_test_host.h"
#include "host/action_table.h"
#include "support/recording_client_host.h"

namespace {

// The main display's input: server text, and "<hl>" and "</>" where a
// highlight begins and ends.
struct recording_display : recording_target {
    void highlight(int rgb) override { text += rgb < 0 ? "</>" : "<hl>"; }
};

struct notes : automation_effects {
    std::vector<std::string> notified;
    void notify(const std::string &text) override { notified.push_back(text); }
};

struct fixture {
    int64_t clock = 1000;
    recording_display main;
    text_router routing{main};
    recording_client_host host{routing};
    notes effects;
    action_table actions;
    std::vector<std::string> sounds;
    automation_subsystem automation{host, effects, [this] { return clock; }};

    fixture() {
        actions.set(action_id::sound_test,
                    action_table::runner([this](const char *name) { sounds.push_back(name); }));
        automation.register_actions(actions);
    }
    // A line the player typed: true when the automation took it.
    bool type(const std::string &line) { return automation.take_player_command(line.c_str()); }
    void server(const std::string &text) {
        routing.display_socket_data(text.data(), static_cast<int>(text.size()));
    }
};

using lines = std::vector<std::string>;

} // namespace

TEST(AutomationSubsystem, AliasesExpandThePlayersLinesAndLeaveOthersAlone) {
    fixture f;
    EXPECT_FALSE(f.type("look")) << "without aliases every line goes the usual way";
    EXPECT_TRUE(f.type("//alias {k} {kill $1;say $* $$5}"));
    EXPECT_NE(f.host.shown.find("k"), std::string::npos);
    EXPECT_FALSE(f.type("kick door"));
    EXPECT_TRUE(f.type("k orc now"));
    EXPECT_EQ(f.host.commands, (lines{"kill orc", "say orc now $5"}));

    // A client command in an alias runs; the client's other commands go to
    // the main window.
    f.host.commands.clear();
    EXPECT_TRUE(f.type("//alias {sw} {//group {fight} off;//clear}"));
    EXPECT_TRUE(f.type("sw"));
    EXPECT_FALSE(f.automation.engine().group_on("fight"));
    EXPECT_EQ(f.host.commands, (lines{"//clear"}));

    // Aliases that call each other stop at the nesting limit, with a
    // message and nothing sent.
    f.host.commands.clear();
    EXPECT_TRUE(f.type("//alias {ping} {pong}"));
    EXPECT_TRUE(f.type("//alias {pong} {ping}"));
    f.host.shown.clear();
    EXPECT_TRUE(f.type("ping"));
    EXPECT_TRUE(f.host.commands.empty());
    EXPECT_FALSE(f.host.shown.empty());
}

TEST(AutomationSubsystem, ALongAliasGoesOutOverTicksAndControlCDropsTheRest) {
    fixture f;
    std::string many;
    for (int i = 0; i < 100; i++)
        many += "north;";
    EXPECT_TRUE(f.type("//alias {run} {" + many + "}"));
    EXPECT_TRUE(f.type("run"));
    EXPECT_EQ(f.host.commands.size(), size_t(automation_subsystem::kCommandsPerTick));
    EXPECT_TRUE(f.automation.needs_tick());
    f.automation.on_tick(20);
    EXPECT_EQ(f.host.commands.size(), size_t(2 * automation_subsystem::kCommandsPerTick));
    // A typed line waits its turn behind them.
    EXPECT_TRUE(f.type("look"));
    f.automation.on_interrupt();
    f.automation.on_tick(20);
    EXPECT_EQ(f.host.commands.size(), size_t(2 * automation_subsystem::kCommandsPerTick));
    EXPECT_FALSE(f.automation.needs_tick());
    EXPECT_FALSE(f.type("look")) << "after the interrupt lines go the usual way again";
}

TEST(AutomationSubsystem, TriggersAnswerServerLinesAndTheDisplayGetsTheRest) {
    fixture f;
    // Without triggers server text passes at once, partial lines too.
    f.server("Welcome\nHP> ");
    EXPECT_EQ(f.main.text, "Welcome\nHP> ");
    EXPECT_FALSE(f.automation.needs_tick());

    f.type("//trigger {/(\\w+) attacks you/} {kill $1;//gag {spam}} {fight}");
    f.type("//highlight {Bob} {red}");
    trigger_def death;
    death.pattern = "You die";
    death.sound = "death";
    death.notify = true;
    std::string error;
    ASSERT_TRUE(f.automation.engine().set_trigger(death, error)) << error;
    f.main.text.clear();
    f.server("An orc attacks you!\nBob says spam\nBob waves.\nYou die.\n");
    EXPECT_EQ(f.host.server_texts, (lines{"kill orc"}));
    EXPECT_EQ(f.main.text, "An orc attacks you!\n<hl>Bob</> waves.\nYou die.\n")
        << "the gag the trigger defined hides the very next line";
    EXPECT_EQ(f.sounds, (lines{"death"}));
    EXPECT_EQ(f.effects.notified, (lines{"You die."}));

    f.main.text.clear();
    f.server("more spam\nok\n");
    EXPECT_EQ(f.main.text, "ok\n");
    f.host.shown.clear();
    f.type("//gag");
    EXPECT_NE(f.host.shown.find("2 lines hidden"), std::string::npos) << f.host.shown;

    // A group switched off stops its triggers.
    f.type("//group {fight} off");
    f.server("A rat attacks you!\n");
    EXPECT_EQ(f.host.server_texts, (lines{"kill orc"}));
}

TEST(AutomationSubsystem, APromptIsSeenAfterThreeQuietTicks) {
    fixture f;
    f.type("//trigger {HP:} {rest}");
    f.server("HP: 5> ");
    EXPECT_EQ(f.main.text, "");
    EXPECT_TRUE(f.automation.needs_tick());
    f.automation.on_tick(20);
    f.automation.on_tick(20);
    EXPECT_EQ(f.main.text, "");
    f.automation.on_tick(20);
    EXPECT_EQ(f.main.text, "HP: 5> ");
    EXPECT_EQ(f.host.server_texts, (lines{"rest"}));
    EXPECT_FALSE(f.automation.needs_tick());
}

TEST(AutomationSubsystem, ARunawayTriggerIsPausedWithAMessage) {
    fixture f;
    f.type("//trigger {echo} {say echo}");
    for (int i = 0; i < 30; i++)
        f.server("echo\n");
    EXPECT_EQ(f.host.server_texts.size(), size_t(automation_engine::kRunawayFires));
    EXPECT_NE(f.host.shown.find("echo"), std::string::npos) << f.host.shown;
}

TEST(AutomationSubsystem, TheProfilesFileIsWrittenOnlyWhenSomethingIsDefined) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vh_automation_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = automation_file_path(dir.string(), "Ann");
    {
        fixture f;
        f.automation.use_file(path);
        EXPECT_TRUE(f.automation.save());
        EXPECT_FALSE(fs::exists(path)) << "nothing defined: no file";
        f.type("//alias {k} {kill $1}");
        f.automation.on_save();
        EXPECT_TRUE(fs::exists(path));
    }
    {
        fixture f;
        f.automation.use_file(path);
        EXPECT_TRUE(f.type("k orc"));
        EXPECT_EQ(f.host.commands, (lines{"kill orc"}));
        // Another profile's definitions replace these, and these are kept.
        f.automation.use_file(automation_file_path(dir.string(), "Bob"));
        EXPECT_FALSE(f.type("k orc"));
        EXPECT_TRUE(fs::exists(path));
    }
    fs::remove_all(dir);
}

TEST(AutomationSubsystem, ChannelTextAndTellsAreNotifiedOnlyWhenAskedFor) {
    fixture f;
    null_channels channels;
    f.routing.set_channels(&channels);
    auto chat = [&](const std::string &text) {
        f.routing.channel_divert("chat");
        f.server(text);
        f.routing.channel_undivert();
    };
    chat("\x1b[36m[chat] Ann: hello\x1b[0m\r\n");
    f.server("Bob tells you 'psst'\n");
    EXPECT_TRUE(f.effects.notified.empty());

    f.automation.on_setting_changed(vyconfig_option::notify_background, 1);
    chat("\x1b[36m[chat] Ann: hel");
    chat("lo\x1b[0m\r\n");
    f.server("Bob tells you 'psst'\nBob waves.\n");
    EXPECT_EQ(f.effects.notified, (lines{"[chat] Ann: hello", "Bob tells you 'psst'"}));
    EXPECT_EQ(f.main.text, "Bob tells you 'psst'\nBob tells you 'psst'\nBob waves.\n");
}
