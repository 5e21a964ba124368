// The client's own help texts for the main display: the keyboard shortcuts
// ("//help", Help / Keyboard Shortcuts), the About block ("//version") and
// the in-game help and update explanations. Each text is a list of pieces,
// so that the window code only chooses colours: separators are bold yellow,
// everything else the normal white.
#pragma once

#include "host/feature_registry.h"
#include "host/help_text.h"

#include <string>

// The version this client reports to the server and in the About text.
inline constexpr const char *client_version_text = "1.093-mac";

// The shell's own lines of the keyboard help, at the places written in
// help_texts.cpp; a feature puts its lines between them.
void register_shell_help(feature_registry &ui);

// Everything after the default-colours reset: every registered line in
// place order. logged_in: connection state 2 (the function-key line belongs
// to the game's aliases).
help_text keyboard_shortcuts_text(const feature_registry &ui, bool logged_in);

// bootloader_version: null or empty when the client was not started by the
// update boot loader. logged_in: the server is asked for its version instead
// of saying it cannot be.
help_text about_text(const char *bootloader_version, const char *config_directory, bool logged_in);

// What "&Basic Commands" and "&More Commands" say when the game cannot
// answer: connected but not yet logged in, or not connected at all.
help_text in_game_help_unavailable_text(bool connected);
