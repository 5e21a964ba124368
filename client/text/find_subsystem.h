// The find bar along the bottom of the main display: Control-F (the `find`
// action, also "//find <text>") opens it, typing searches the whole
// scrollback, Return goes to the next older match and Shift-Return to the
// next newer one while the view holds on the match; Escape or Control-F
// again closes it and the view follows new text again.
#pragma once

#include <memory>

#include "host/client_subsystem.h"

class wxWindow;
class client_host;

std::unique_ptr<client_subsystem> make_find_subsystem(wxWindow *parent, client_host &host);
