// The limits that keep a hostile or broken server from growing the client
// without end. When one is reached the player reads one line about it in
// the main display, once per connection, not once per refused request.
#pragma once

#include <string>

enum class growth_bound {
    new_profiles,   // new settings profiles made by logins
    color_flashes,  // colour flashes running at once in one display
    status_reports, // status reports waiting in the send queue
};

class bound_notices {
  public:
    // The line to show when `bound` is reached now, or an empty text when
    // it was shown already in this connection.
    std::string reached(growth_bound bound);
    // A new connection: every notice may be shown again.
    void reset() { shown = 0; }

  private:
    unsigned shown = 0;
};
