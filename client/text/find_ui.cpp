#include "text/find_ui.h"

#include "host/feature_registry.h"

void register_find_ui(feature_registry &ui) {
    ui.add_menu_item("&File", 650, menu_normal(12349, "&Find in Scrollback", action_id::find));
    ui.bind_key('F', action_id::find);
    // After the scrolling keys; the bar keeps Return and Escape while it has
    // the keys.
    ui.add_help_line(1050,
                     "Control F         - find in the scrollback (again to close the find bar)");
    ui.add_help_line(1050, "Return/Shift-Ret. - in the find bar: the next older/newer match");
    ui.add_help_line(1050, "Escape            - in the find bar: close it");
}
