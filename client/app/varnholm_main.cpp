// The program's entry: "--version" and "--help" are answered before the
// toolkit starts, so they need no display; anything else starts the client.
#include "app/command_line.h"
#include "app/orvo_app.h"

#include <cstdio>

#include <wx/init.h>

int main(int argc, char **argv) {
    int status = answer_command_line(argc, argv, stdout);
    if (status >= 0)
        return status;
    return wxEntry(argc, argv);
}
