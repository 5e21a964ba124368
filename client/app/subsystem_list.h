// Every subsystem of the client, made once by the main window.
#pragma once

#include "host/client_host.h"
#include "host/client_subsystem.h"

#include <memory>
#include <vector>

class wxWindow;

// In the order they are laid out and told of events. parent is the main
// window, for subsystems that own child windows.
std::vector<std::unique_ptr<client_subsystem>> make_all_subsystems(wxWindow *parent,
                                                                   client_host &host);
