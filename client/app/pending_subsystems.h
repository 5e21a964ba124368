// Start-up and connection steps whose subsystems are not part of the client
// yet. Each keeps its place in the start-up order; the subsystem that
// implements it replaces the stub in pending_subsystems.cpp.
#pragma once

void initialize_themes();
void construct_all_images();
// Returns true when a newer copy of the client was started instead.
bool on_init_check_for_autoupdate(int argc, char **argv);
void reset_theme();
