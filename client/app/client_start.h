// The start-up steps before the main window exists, shared by the program
// and the tests that start the whole client in their own process.
#pragma once

// Random numbers, connection settings, themes, built-in pictures, the global
// fonts (and the defaults a new profile takes from them) and the system
// configuration, in that order. The downloaded-copy check and the theme
// reset come after it.
void prepare_client_start();

// The main text font's point size: from the settings at start-up, then from
// each profile and each zoom.
extern int global_font_size;
// The usable size of the screen the client started on.
extern int global_display_xsize;
extern int global_display_ysize;
