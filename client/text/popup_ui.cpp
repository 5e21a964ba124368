#include "text/popup_ui.h"

#include "host/feature_registry.h"

void register_popup_ui(feature_registry &ui) {
    // Taken out by the popup manager while its windows are listed.
    menu_item not_connected = menu_normal(12453, "Not Connected", action_id::none);
    not_connected.enabled = false;
    ui.add_menu_item("&Popups", 100, not_connected);
    for (int n = 1; n <= 10; n++)
        ui.bind_key(n == 10 ? '0' : '0' + n, false, popup_toggle_action(n));
    ui.add_help_line(1700, "Control 1-9       - quick open/close of popup windows");
}
