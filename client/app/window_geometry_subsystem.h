// The main window opens where and as big as it was when the client last
// ended; the size, position and maximized state are kept in the profile
// with every save.
#pragma once

#include "host/client_subsystem.h"

#include <memory>

class wxWindow;

// `frame` is the main window, before it is first shown.
std::unique_ptr<client_subsystem> make_window_geometry_subsystem(wxWindow *frame);
