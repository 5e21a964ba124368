#include "app/help_texts.h"

namespace {

const char *const kShortcutLines[] = {
    "PgUp/PgDn         - lock and scroll the screen (any other key to unlock)",
    "Escape            - erase current line",
    "Control C         - (break) erase current line and stop all aliases",
    "Control \\         - (abort) erase current line and stop all aliases",
    "Control K         - erase/kill current line",
    "Control M         - toggle automap window",
    "Control P         - toggle hitpoint display bar",
    "Control S         - freeze screen scrolling",
    "Control Z         - freeze screen scrolling",
    "Control Q         - unfreeze screen scrolling",
    "Control -         - decrease font size",
    "Control +         - increase font size",
    "Control [         - decrease automap size",
    "Control ]         - increase automap size",
    "Control {         - decrease input window size",
    "Control }         - increase input window size",
    "Control 1-9       - quick open/close of popup windows",
    "Control-Shift 1-9 - quick enable/disable of various features",
    "Control T         - speak incoming text on/off",
    "Control O         - stop speaking",
    "Control R         - search the command history (again: older; Escape: cancel)",
    "Control L         - speak the last line again",
    "Control U         - speak the previous line",
    "Control N         - speak the next line",
    "Control E         - speak health, mana, movement and enemy",
    "Control W         - speak the area name and exits",
    "Control G         - speak the group",
};
// Only in the game: before login F1 to F12 have no aliases to trigger.
const char *const kFunctionKeyLine = "F1-F12            - trigger aliases 'f01' through 'f12'";
const char *const kHistoryLine = "Up/Down           - look through previous commands";
const char *const kCompletionLine =
    "Tab               - complete a word seen in recent text (again: next)";

} // namespace

help_text keyboard_shortcuts_text(bool logged_in, const std::vector<std::string> &more) {
    help_text out;
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, "\nKeyboard controls you can use with this client:");
    add_help(out, "\n");
    for (const char *line : kShortcutLines)
        add_help(out, std::string("\n") + line);
    if (logged_in)
        add_help(out, std::string("\n") + kFunctionKeyLine);
    add_help(out, std::string("\n") + kHistoryLine);
    add_help(out, std::string("\n") + kCompletionLine);
    if (!more.empty())
        add_help(out, "\n\nClient commands for aliases, triggers, highlights and gags:");
    for (const std::string &line : more)
        add_help(out, "\n" + line);
    add_help_separator(out);
    add_help(out, "\n");
    return out;
}

help_text about_text(const char *bootloader_version, const char *config_directory,
                     bool logged_in) {
    help_text out;
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, std::string("\nVarnholm Client Version: ") + client_version_text);
    if (bootloader_version && *bootloader_version)
        add_help(out, std::string("\nClient Bootloader Version: ") + bootloader_version);
    add_help(out, std::string("\nClient config directory:   ") +
                 (config_directory ? config_directory : ""));
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, "\n");
    if (!logged_in)
        add_help(out, "\nUnable to retrieve server version.");
    return out;
}

help_text in_game_help_unavailable_text(bool connected) {
    return framed_help_text(std::string(connected ? "\nSorry, but in-game help isn't available until after "
                                          "you have logged in."
                                        : "\nYou must be connected to the server to view the "
                                          "in-game help.") +
                  "\n(The on-line help is the same, you could try there instead.)");
}
