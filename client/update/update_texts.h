// What "&Check for Updates" says in the main display: a downloaded copy
// waits for the next start; the server cannot be asked before the login;
// and, for a build that cannot check copies, what it says instead of
// downloading one.
#pragma once

#include "host/help_text.h"

help_text update_ready_text();
help_text update_needs_login_text();
help_text updates_off_text();
