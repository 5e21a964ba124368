#include "app/pending_subsystems.h"

void initialize_themes() {}
void construct_all_images() {}
bool on_init_check_for_autoupdate(int, char **) { return false; }
void reset_theme() {}
