// The server's "config" tag: it switches the player's display preferences
// and can draw the eye to a window. The settings change through VyConfig;
// flashes run the windows' flash actions.
#pragma once

class action_table;

void config_cmd_process(const char *args, action_table &actions);
