// The one table of player actions. Subsystems put their implementation of an
// action in at start-up; keys, menus, buttons and "//" commands run it by id.
#pragma once

#include "host/player_action.h"

#include <functional>

class action_table {
  public:
    // arg is the text after a "//" command's first word, or NULL.
    using runner = std::function<void(const char *arg)>;
    // For actions that switch something: 1 on, 0 off (menu check marks).
    using checker = std::function<int()>;

    // A later set replaces an earlier one: the subsystem that owns the
    // action wins over the main window's stand-in.
    void set(action_id id, runner run, checker checked = nullptr);
    void set(action_id id, std::function<void()> run, checker checked = nullptr);

    // False when nobody implements the action (it then does nothing).
    bool run(action_id id, const char *arg = nullptr) const;
    bool has(action_id id) const;
    // -1 for an action that is not a switch or is not implemented.
    int checked(action_id id) const;

  private:
    struct entry {
        runner run;
        checker checked;
    };
    entry entries[int(action_id::count)];
};
