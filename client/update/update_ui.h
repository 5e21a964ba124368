// The Help menu's "&Check for Updates".
#pragma once

class feature_registry;

void register_update_ui(feature_registry &ui);
