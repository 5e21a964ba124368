// The client's Control and Control-Shift keyboard shortcuts as data: which
// player action a key stands for. The actions that touch the command line
// itself (copy, break, clear, abort, paste) and scrolling are run by the line
// editor; the others go to the action table through the host.
#pragma once

#include "host/player_action.h"

// The action of key (an input_key) pressed with Control, and Shift when
// shift is set; none for keys outside the table. A key in the table whose
// Shift form does nothing gives none too but is still taken by the table:
// see control_shortcut_key().
action_id control_shortcut(int key, bool shift);
// True when the key belongs to the table (handled with Control even when
// its action is none).
bool control_shortcut_key(int key);
// True for the actions the line editor runs itself.
bool is_line_action(action_id action);
