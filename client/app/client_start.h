// The start-up steps before the main window exists, shared by the program
// and the tests that start the whole client in their own process.
#pragma once

// Random numbers, connection settings, themes, built-in pictures, the global
// fonts (and the defaults a new profile takes from them) and the system
// configuration, in that order. The downloaded-copy check and the theme
// reset come after it.
void prepare_client_start();
