/*
 * Wires the update dialog into the client. The constructor creates the dialog; the "autoupdate"
 * tag, the check-for-updates action, disconnects and exit are then routed to the dialog or its
 * session. Both the destructor and on_exit shut that session down. On the first tick of a
 * second-stage boot, a note naming the version, and the slot when it is non-zero, goes to the main
 * display.
 */
#include "update/update_subsystem.h"
#include "update/update_ui.h"

#include "host/action_table.h"
#include "host/client_host.h"
#include "host/tag_router.h"
#include "update/autoupdate.h"
#include "update/autoupdate_dialog.h"

#include <string>

update_subsystem::update_subsystem(wxWindow *parent, client_host &host, const update_key &key,
                                   orvo_download *downloader)
    : host(host), window(new autoupdate_dialog(parent, host, key, downloader)) {}

update_subsystem::~update_subsystem() {
    window->session().shutdown();
}

void update_subsystem::register_tags(tag_router &tags) {
    tags.add("autoupdate",
             [this](const char *args, int len) { window->start_autoupdate(args, len); });
}

void update_subsystem::register_ui(feature_registry &ui) {
    register_update_ui(ui);
}

void update_subsystem::register_actions(action_table &actions) {
    actions.set(action_id::check_for_updates, [this] { window->session().check_for_updates(); });
}

void update_subsystem::on_disconnect() {
    window->session().connection_closed();
}

void update_subsystem::on_tick(int) {
    // Runs once. The flag is set before the boot check, so later ticks return at once even when no
    // note was written.
    if (first_tick_done)
        return;
    first_tick_done = true;
    if (!second_stage_boot)
        return;
    std::string note = "\nThis is the downloaded copy of the client, version ";
    note += kBootloaderVersion;
    // A zero slot leaves the slot out of the note.
    if (second_stage_slot)
        note += ", started from update slot " + std::to_string(second_stage_slot);
    note += ".\n";
    host.display_message(note.c_str());
}

// Downloads that end from now on change nothing.
void update_subsystem::on_exit() {
    window->session().shutdown();
}

std::unique_ptr<client_subsystem> make_update_subsystem(wxWindow *parent, client_host &host) {
    // The downloader keeps its default, null.
    return std::make_unique<update_subsystem>(parent, host, built_in_update_key());
}
