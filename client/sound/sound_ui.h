// The Preferences menu's "Enable Sounds".
#pragma once

class feature_registry;

void register_sound_ui(feature_registry &ui);
