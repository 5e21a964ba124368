/*
 * Each function returns one fixed message wrapped by framed_help_text. Each text begins with a
 * line feed.
 */
#include "update/update_texts.h"

help_text update_ready_text() {
    return framed_help_text(
        "\nAn update has been downloaded and is ready.\nRestart your client to use it.");
}

help_text update_needs_login_text() {
    return framed_help_text("\nSorry, you must be logged in to check for updates.");
}

help_text updates_off_text() {
    return framed_help_text("\nSoftware updates are turned off in this build of the client.");
}
