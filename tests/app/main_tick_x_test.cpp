// The main tick of the whole client, logged in to the demo world with every
// pane on: it rests while nothing needs it (a quiet client costs next to no
// processor time), comes back for what does, and rests again. A pane that
// kept an animation running for ever, or a flag that never cleared, would
// keep it awake. Needs the X server.
#include <gtest/gtest.h>

#include "host/player_action.h"
#include "text/orvo_main_window.h"
#include "text/orvo_textctrl.h"
#include "whole_client.h"

namespace {

using namespace whole_client;

orvo_mw *mw = nullptr;

bool ticking() {
    return shell_probe::ticking(*mw);
}

TEST(main_tick, rests_while_quiet_and_wakes_for_what_needs_it) {
    static char name[] = "app_main_tick_x_test";
    char *argv[] = {name, nullptr};
    session client(1, argv, DEMO_SERVER, wxSize(984, 728));
    mw = client.mw;
    ASSERT_TRUE(mw) << "the client did not come up and log in";
    every_pane_on(0);
    mw->request_layout();
    join_group(*mw);
    ASSERT_TRUE(until([] { return !ticking(); })) << "the tick never rested";

    // An animation started by the player: the input window's flashing.
    mw->run_action(action_id::flash_input_window);
    ASSERT_TRUE(until([] { return ticking(); }));
    EXPECT_TRUE(until([] { return !ticking(); })) << "rests once the flash is over";

    // The answer to a command: the tick that follows text rests again.
    const orvo_text_store &store = shell_probe::main_display(*mw).text_window->store;
    const size_t before = store.raw_chunk_count();
    mw->handle_async_control_command("look", 0);
    ASSERT_TRUE(until([&] { return store.raw_chunk_count() > before; }));
    EXPECT_TRUE(until([] { return !ticking(); }));

    // A preference change the server must hear of wakes it at once.
    mw->request_status_report();
    EXPECT_TRUE(ticking());
    EXPECT_TRUE(until([] { return !ticking() && !shell_probe::status_report_pending(*mw); }));
}

} // namespace
