// The map's items of the "&Maps" menu, its Control keys and their lines of
// the keyboard help.
#pragma once

class feature_registry;

void register_automap_ui(feature_registry &ui);
