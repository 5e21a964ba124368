#include "text/local_echo.h"

#include "text/orvo_ansi_interpreter.h"

#include <string>

void write_local_echo(orvo_ansi_interpreter &ansi, const char *line, bool separator) {
    separator = separator && *line;
    ansi.reset_colors();
    ansi.write("\n");
    if (separator)
        ansi.write("\n");
    ansi.set_color(sgr_bright, ansi_code_yellow);
    ansi.write(">");
    ansi.reset_colors();
    ansi.write(line);
    ansi.set_color(sgr_bright, ansi_code_yellow);
    ansi.write("<");
    if (separator) {
        // The colour changes before the line feed, so that a saved log puts
        // the line break in the separator's span, not the prompt's.
        ansi.set_color(sgr_bright, ansi_code_white);
        ansi.write("\n");
        ansi.write(std::string(73, '-').c_str());
    }
    ansi.reset_colors();
    // Our server's answers begin with a line break; others may not.
    ansi.end_line_before_next_text();
}
