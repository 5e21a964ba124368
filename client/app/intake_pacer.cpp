/*
 * Decides when the display is refreshed and whether the main tick must keep running, from the
 * pacer's flags and its replaceable clock.
 */
#include "app/intake_pacer.h"

bool intake_pacer::refresh_display_now(bool flooding) {
    if (!display_refresh_due_)
        return false;
    const clock::time_point now = now_();
    // Flooding with the last refresh 30 ms ago (under 50) returns false and leaves the refresh due
    // for a later call.
    if (flooding && now - last_refresh_ < flood_refresh_interval)
        return false;
    last_refresh_ = now;
    display_refresh_due_ = false;
    return true;
}

// The pacer's own pending work keeps the tick coming before any outside cause is looked at.
bool intake_pacer::tick_needed(const tick_causes &c) const {
    if (tick_requested_ || display_refresh_due_)
        return true;
    if (c.connecting || c.focus_return || c.exiting || c.reconnect || c.delayed_output ||
        c.delayed_url)
        return true;
    // The report waits for the login; the tick that follows it sends it.
    if (c.status_report && c.logged_in)
        return true;
    return c.trigger_pending || c.animations || c.subsystem;
}
