#include "update/update_ui.h"

#include "host/feature_registry.h"

void register_update_ui(feature_registry &ui) {
    // Between the separators after "&More Commands".
    ui.add_menu_item("&Help", 450,
                     menu_normal(12436, "&Check for Updates", action_id::check_for_updates));
}
