// The local echo of a typed line in the main display: the prompt marks in
// bold yellow around the line and, with the command separator on, a row of
// dashes in bold white. The echo's last line stays open: the next text is
// put on a line of its own unless it begins with a line break.
#pragma once

class orvo_ansi_interpreter;

void write_local_echo(orvo_ansi_interpreter &ansi, const char *line, bool separator);
