// The "&Popups" menu (the popup manager fills it while connected), the Control
// digits that open and close popup windows and their line of the keyboard
// help.
#pragma once

class feature_registry;

void register_popup_ui(feature_registry &ui);
