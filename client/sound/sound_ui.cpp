#include "sound/sound_ui.h"

#include "host/feature_registry.h"

void register_sound_ui(feature_registry &ui) {
    // After "Enable URL Linking" and its separator; speech follows.
    ui.add_menu_item("&Preferences", 2650,
                     menu_check(12377, "Enable Sounds", action_id::toggle_sound));
}
