/*
 * Stores one runner and one optional checker per action id in a fixed array indexed by the id. set
 * fills a slot and a later set overwrites it; run, has and checked read it; action_name turns an
 * id into its text from the same list the ids come from.
 */
#include "host/action_table.h"

namespace {

// Slot 0 (none), count and anything beyond are rejected, so they are never stored or run, and a
// stray int cast to action_id cannot index outside the array.
bool valid(action_id id) {
    return int(id) > int(action_id::none) && int(id) < int(action_id::count);
}

} // namespace

void action_table::set(action_id id, runner run, checker checked) {
    if (!valid(id))
        return;
    entries[int(id)] = {std::move(run), std::move(checked)};
}

void action_table::set(action_id id, std::function<void()> run, checker checked) {
    // An empty function stays an empty runner, so has() then reports the action as unimplemented
    // rather than as one that does nothing.
    runner r;
    if (run)
        r = [run = std::move(run)](const char *) { run(); };
    set(id, std::move(r), std::move(checked));
}

void action_table::set_switch(action_id id, int (*get)(), void (*put)(int)) {
    set(
        id, [get, put] { put(!get()); }, [get] { return get() ? 1 : 0; });
}

bool action_table::run(action_id id, const char *arg) const {
    if (!valid(id) || !entries[int(id)].run)
        return false;
    entries[int(id)].run(arg);
    return true;
}

bool action_table::has(action_id id) const {
    return valid(id) && entries[int(id)].run;
}

int action_table::checked(action_id id) const {
    if (!valid(id) || !entries[int(id)].checked)
        return -1;
    return entries[int(id)].checked() ? 1 : 0;
}

const char *action_name(action_id id) {
    // Made from the same list as the ids, so a name never drifts from its id.
    static const char *const names[] = {"none",
#define VARNHOLM_ACTION_NAME(name) #name,
                                        VARNHOLM_PLAYER_ACTIONS(VARNHOLM_ACTION_NAME)
#undef VARNHOLM_ACTION_NAME
    };
    if (int(id) < 0 || int(id) >= int(action_id::count))
        return "none";
    return names[int(id)];
}
