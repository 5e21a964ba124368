#include "app/config_command.h"

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "util/util.h"

namespace {

enum class config_value { enable, disable, flash, other };

config_value read_config_value(const char *value) {
    if (wordcmp(value, "enable"))
        return config_value::enable;
    if (wordcmp(value, "disable"))
        return config_value::disable;
    if (wordcmp(value, "flash"))
        return config_value::flash;
    return config_value::other;
}

struct config_keyword {
    const char *word;
    void (*setter)(int); // null: the keyword only flashes
    action_id flash;     // none: the keyword does not flash
};

// "status_bar" is the hit-point bar of the vital statistics display.
const config_keyword kConfigKeywords[] = {
    {"automap", &VyConfig::SetAutomapEnable, action_id::flash_automap},
    {"hint_buttons", &VyConfig::SetHintButton, action_id::flash_hint_buttons},
    {"fkey_buttons", &VyConfig::SetFkeyButton, action_id::none},
    {"status_bar", &VyConfig::SetHpbarEnable, action_id::flash_status_display},
    {"popup_buttons", &VyConfig::SetPopupDisplay, action_id::flash_popup_manager},
    {"main_window", nullptr, action_id::flash_main_display},
    {"input_window", nullptr, action_id::flash_input_window},
    {"direction_buttons", &VyConfig::SetDirectionButton, action_id::none},
    {"exp_bar", &VyConfig::SetExpDisplay, action_id::none},
};

} // namespace

// "enable" and "disable" switch the setting; "flash" switches it on (where
// there is one) and draws the player's eye to the window. The map is only
// switched when it is not already as asked, since showing it re-docks it.
void config_cmd_process(const char *args, action_table &actions) {
    if (!args || !*args)
        return;
    const char *value = next_arg(args);
    if (!value)
        return;
    for (const config_keyword &k : kConfigKeywords) {
        if (!wordcmp(args, k.word))
            continue;
        const bool automap = k.setter == &VyConfig::SetAutomapEnable;
        const bool on = automap && VyConfig::GetAutomapEnable();
        switch (read_config_value(value)) {
        case config_value::enable:
            if (k.setter && !on)
                k.setter(1);
            break;
        case config_value::disable:
            if (k.setter && (!automap || on))
                k.setter(0);
            break;
        case config_value::flash:
            if (k.flash == action_id::none)
                break;
            if (k.setter && !on)
                k.setter(1);
            actions.run(k.flash);
            break;
        case config_value::other:
            break;
        }
        return;
    }
}
