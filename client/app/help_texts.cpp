/*
 * Builds the client's help texts as lists of help_text pieces. The shell's shortcut lines reach
 * the keyboard text only through the feature registry, where register_shell_help puts them;
 * keyboard_shortcuts_text then reads everything the registry holds, adds the fixed function-key,
 * history and completion lines and each feature's command help, and frames the whole between
 * separators. about_text and in_game_help_unavailable_text depend only on their arguments.
 */
#include "app/help_texts.h"

namespace {

// The shell's own lines. The features' lines go between them by place: the
// map's at 600, 1300 and 1400, the find bar's at 1050, the popups' at 1700
// and speech's at 1900.
const help_line kShortcutLines[] = {
    {100, "PgUp/PgDn         - lock and scroll the screen (any other key to unlock)"},
    {200, "Escape            - erase current line"},
    {300, "Control C         - (break) erase current line and stop all aliases"},
    {400, "Control \\         - (abort) erase current line and stop all aliases"},
    {500, "Control K         - erase/kill current line"},
    {700, "Control P         - toggle hitpoint display bar"},
    {800, "Control S         - freeze screen scrolling"},
    {900, "Control Z         - freeze screen scrolling"},
    {1000, "Control Q         - unfreeze screen scrolling"},
    {1100, "Control -         - decrease font size"},
    {1200, "Control +         - increase font size"},
    {1500, "Control {         - decrease input window size"},
    {1600, "Control }         - increase input window size"},
    {1800, "Control-Shift 1-9 - quick enable/disable of various features"},
    {1850, "Control R         - search the command history (again: older; Escape: cancel)"},
};
// Only in the game: before login F1 to F12 have no aliases to trigger.
const char *const kFunctionKeyLine = "F1-F12            - trigger aliases 'f01' through 'f12'";
// The history and completion lines are written whether or not the player is logged in, after the
// function-key line.
const char *const kHistoryLine = "Up/Down           - look through previous commands";
const char *const kCompletionLine =
    "Tab               - complete a word seen in recent text (again: next)";

} // namespace

void register_shell_help(feature_registry &ui) {
    // Places are spaced with gaps, for example 600 lies free between 500 and 700, so that a
    // feature's line can be registered between two of these.
    for (const help_line &line : kShortcutLines)
        ui.add_help_line(line.place, line.text);
}

help_text keyboard_shortcuts_text(const feature_registry &ui, bool logged_in) {
    help_text out;
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, "\nKeyboard controls you can use with this client:");
    add_help(out, "\n");
    // Each registered line starts on a new line, in the order the registry returns them.
    for (const help_line &line : ui.help_lines())
        add_help(out, "\n" + line.text);
    // Before login the function keys have no aliases to trigger, so their line is left out.
    if (logged_in)
        add_help(out, std::string("\n") + kFunctionKeyLine);
    add_help(out, std::string("\n") + kHistoryLine);
    add_help(out, std::string("\n") + kCompletionLine);
    // Each command-help block follows a blank line: its heading, then its lines.
    for (const feature_registry::command_help &c : ui.command_help_lines()) {
        add_help(out, "\n\n" + c.heading);
        for (const std::string &line : c.lines)
            add_help(out, "\n" + line);
    }
    add_help_separator(out);
    add_help(out, "\n");
    return out;
}

help_text about_text(const char *bootloader_version, const char *config_directory, bool logged_in) {
    help_text out;
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, std::string("\nVarnholm Client Version: ") + client_version_text);
    // A null or empty bootloader version leaves its line out entirely.
    if (bootloader_version && *bootloader_version)
        add_help(out, std::string("\nClient Bootloader Version: ") + bootloader_version);
    // A null directory still writes the label, with nothing after it.
    add_help(out, std::string("\nClient config directory:   ") +
                      (config_directory ? config_directory : ""));
    add_help(out, "\n");
    add_help_separator(out);
    add_help(out, "\n");
    // When logged in the text ends after the closing separator and adds no server-version line.
    if (!logged_in)
        add_help(out, "\nUnable to retrieve server version.");
    return out;
}

help_text in_game_help_unavailable_text(bool connected) {
    // connected picks the message: connected but not logged in, or not connected at all; the
    // pointer to the on-line help follows either one.
    return framed_help_text(
        std::string(connected ? "\nSorry, but in-game help isn't available until after "
                                "you have logged in."
                              : "\nYou must be connected to the server to view the "
                                "in-game help.") +
        "\n(The on-line help is the same, you could try there instead.)");
}
