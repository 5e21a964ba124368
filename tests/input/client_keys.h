// The Control keys as the main window has them: the line editor's and the
// shell's own, the map's and the popups'.
#pragma once

#include "automap/automap_ui.h"
#include "host/feature_registry.h"
#include "input/control_shortcuts.h"
#include "text/popup_ui.h"

inline const feature_registry &client_keys() {
    static const feature_registry keys = [] {
        feature_registry r;
        register_popup_ui(r);
        register_automap_ui(r);
        register_control_shortcuts(r);
        return r;
    }();
    return keys;
}
