/*
 * Adds the map's check and size items to the "&Maps" menu, binds its keys to the same action ids
 * and adds their lines to the keyboard help.
 */
#include "automap/automap_ui.h"

#include "host/feature_registry.h"

void register_automap_ui(feature_registry &ui) {
    // Only the map itself and its docking are check items; the three fixed sizes and the two size
    // steps are plain items.
    const menu_item items[] = {
        menu_check(12411, "&Automap", action_id::toggle_automap),
        menu_check(12412, "Docked Map", action_id::toggle_automap_docked),
        menu_separator(),
        menu_normal(12413, "Big Map", action_id::automap_size_big),
        menu_normal(12414, "Medium Map", action_id::automap_size_medium),
        menu_normal(12415, "Small Map", action_id::automap_size_small),
        menu_separator(),
        menu_normal(12416, "Increase Map Size", action_id::incr_automap_size),
        menu_normal(12417, "Decrease Map Size", action_id::decr_automap_size),
    };
    // After "&Online Maps" and its separator.
    for (const menu_item &m : items)
        ui.add_menu_item("&Maps", 300, m);
    // Two keys lead to toggle_automap: 'M' and '1', the latter bound with true.
    ui.bind_key('M', action_id::toggle_automap);
    // With Shift the bracket keys size the command line (the shell's).
    ui.bind_key('[', false, action_id::decr_automap_size);
    ui.bind_key(']', false, action_id::incr_automap_size);
    ui.bind_key('1', true, action_id::toggle_automap);
    // The help names Control M, [ and ]; the '1' binding gets no help line here.
    ui.add_help_line(600, "Control M         - toggle automap window");
    ui.add_help_line(1300, "Control [         - decrease automap size");
    ui.add_help_line(1400, "Control ]         - increase automap size");
}
