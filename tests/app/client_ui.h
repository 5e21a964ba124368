// The menu items, Control keys and keyboard help lines of the shell and of
// every feature, registered as the main window has them, without a display.
#pragma once

#include "app/help_texts.h"
#include "app/menus.h"
#include "automap/automap_ui.h"
#include "automation/automation_subsystem.h"
#include "host/feature_registry.h"
#include "input/control_shortcuts.h"
#include "sound/sound_ui.h"
#include "speech/speech_subsystem.h"
#include "text/find_ui.h"
#include "text/popup_ui.h"
#include "update/update_ui.h"

// Features first, in the order the main window makes them; the shell last.
inline const feature_registry &client_ui() {
    static const feature_registry ui = [] {
        feature_registry r;
        register_popup_ui(r);
        register_find_ui(r);
        register_automap_ui(r);
        register_sound_ui(r);
        register_update_ui(r);
        register_speech_ui(r);
        register_automation_ui(r);
        register_shell_menus(r);
        register_control_shortcuts(r);
        register_shell_help(r);
        return r;
    }();
    return ui;
}

inline const std::vector<menu_def> &client_menu_bar() {
    static const std::vector<menu_def> bar = menu_bar_layout(client_ui());
    return bar;
}
