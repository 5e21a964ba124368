// The main window's menu bar, its confirmation dialogs, the help texts and
// saving the log: every menu item runs its player action from the one
// action table, and the marks show the settings through the same table.
#pragma once

#include "host/client_subsystem.h"

#include <memory>

class shell_services;

// Made by the main window itself, after every other subsystem: the marks
// read the actions they registered.
std::unique_ptr<client_subsystem> make_menu_subsystem(shell_services &shell);
