// The find bar's menu item, its Control key and its lines of the keyboard help.
#pragma once

class feature_registry;

void register_find_ui(feature_registry &ui);
