// The automation subsystem the main window creates.
#pragma once

#include <memory>

class wxWindow;
class client_host;
class client_subsystem;

std::unique_ptr<client_subsystem> make_automation_subsystem(wxWindow *parent, client_host &host);
