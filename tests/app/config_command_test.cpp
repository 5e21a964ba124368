// The server's "config" tag: settings switched and windows flashed.
#include "app/config_command.h"
#include "config_test_support.h"
#include "host/action_table.h"

#include <string>

namespace {

// Starts the configuration through ConfigTest and binds six flash actions to handlers. Each
// handler appends its action's name and a space to flashed, so a test sees which windows flashed
// and in what order.
class ConfigCommand : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        start();
        for (action_id id : {action_id::flash_automap, action_id::flash_hint_buttons,
                             action_id::flash_status_display, action_id::flash_popup_manager,
                             action_id::flash_main_display, action_id::flash_input_window})
            actions.set(id, [this, id] { flashed += std::string(action_name(id)) + " "; });
    }
    action_table actions;
    std::string flashed;
};

} // namespace

TEST_F(ConfigCommand, FlashesAndSwitches) {
    const struct {
        const char *args;
        const char *flashed;
    } cases[] = {
        {"main_window flash", "flash_main_display "},
        {"input_window flash", "flash_input_window "},
        {"MAIN_WINDOW Flash", "flash_main_display "},
        {"main_window enable", ""},
        {"hint_buttons flash", "flash_hint_buttons "},
        {"popup_buttons flash", "flash_popup_manager "},
        {"automap flash", "flash_automap "},
        {"fkey_buttons flash", ""},
        {"nosuch flash", ""},
        {"main_window", ""},
        {"", ""},
    };
    // Names and verbs match in any case, and enable fires nothing. An unknown name, a missing
    // verb, an empty line and fkey_buttons give no flash either.
    for (const auto &c : cases) {
        flashed.clear();
        config_cmd_process(c.args, actions);
        EXPECT_EQ(flashed, c.flashed) << c.args;
    }
    // A null argument line must be accepted; nothing is checked after it.
    config_cmd_process(nullptr, actions);
}

// The status_bar name drives the hit point bar setting, and flash also turns that bar on before
// flashing. automap flash likewise turns a disabled map back on.
TEST_F(ConfigCommand, StatusBarMeansTheHitPointBar) {
    VyConfig::SetHpbarEnable(0);
    config_cmd_process("status_bar flash", actions);
    EXPECT_EQ(VyConfig::GetHpbarEnable(), 1);
    EXPECT_EQ(flashed, "flash_status_display ");
    config_cmd_process("status_bar disable", actions);
    EXPECT_EQ(VyConfig::GetHpbarEnable(), 0);
    config_cmd_process("exp_bar disable", actions);
    EXPECT_EQ(VyConfig::GetExpDisplay(), 0);
    config_cmd_process("exp_bar enable", actions);
    EXPECT_EQ(VyConfig::GetExpDisplay(), 1);
    config_cmd_process("automap disable", actions);
    EXPECT_EQ(VyConfig::GetAutomapEnable(), 0);
    config_cmd_process("automap flash", actions);
    EXPECT_EQ(VyConfig::GetAutomapEnable(), 1);
}
