#include "app/pending_subsystems.h"

// initialize_themes() and reset_theme() are the graphics' own
// (gfx/orvo_theme.h, gfx/orvo_theme_select.h), as is construct_all_images()
// (gfx/images.h).

bool on_init_check_for_autoupdate(int, char **) { return false; }
