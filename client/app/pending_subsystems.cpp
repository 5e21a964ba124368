#include "app/pending_subsystems.h"

// initialize_themes() and reset_theme() are the graphics' own
// (gfx/orvo_theme.h, gfx/orvo_theme_select.h), as is construct_all_images()
// (gfx/images.h).

#ifdef VH_HAVE_UPDATE
#include "update/autoupdate.h"

// Runs the newest good downloaded copy in place of this process when there
// is one; returns (false) only when this process goes on starting.
bool on_init_check_for_autoupdate(int argc, char **argv) {
    autoupdate_boot_check(argc, argv, built_in_update_key());
    return false;
}
#else
bool on_init_check_for_autoupdate(int, char **) {
    return false;
}
#endif
