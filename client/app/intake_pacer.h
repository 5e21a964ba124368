// How the user-interface thread shares its time between taking in the
// server's text and everything else: how long one read of the socket may
// run, how often the main display is refreshed while a flood keeps the
// socket busy, and whether the 20 ms main tick may rest. The main window
// asks it and does the reading, refreshing and timer work itself; nothing
// here knows the toolkit, and the clock can be replaced.
#pragma once

#include <chrono>
#include <functional>

// Everything outside the pacer that keeps the main tick coming although
// neither the server nor the player does anything.
struct tick_causes {
    bool connecting = false;      // the first tick connects, or a connect is under way
    bool focus_return = false;    // the command line is to get the focus back
    bool exiting = false;         // the exit countdown runs
    bool reconnect = false;       // a reconnect was asked for
    bool delayed_output = false;  // text waits to be written to the main display
    bool delayed_url = false;     // a link waits to be opened
    bool status_report = false;   // a status report waits...
    bool logged_in = false;       // ...and is sent only while playing
    bool trigger_pending = false; // a partial line waits for its trigger
    bool animations = false;      // some window animates
    bool subsystem = false;       // some subsystem has a timed step under way
};

class intake_pacer {
  public:
    using clock = std::chrono::steady_clock;
    using now_fn = std::function<clock::time_point()>;

    // Reading gives the event loop back after this long, so that keys and
    // timers are served at once during a flood; the socket watch brings the
    // loop straight back to reading when nothing else waits.
    static constexpr clock::duration read_budget = std::chrono::milliseconds(4);
    // During a flood the main display is refreshed this often rather than
    // after every read: the player still sees the text move, and the time
    // goes into taking it in.
    static constexpr clock::duration flood_refresh_interval = std::chrono::milliseconds(50);
    static constexpr int tick_ms = 20;

    explicit intake_pacer(now_fn now = clock::now) : now_(std::move(now)) {}

    // A read of the socket begins; its budget runs from now.
    void start_read() { read_start_ = now_(); }
    // Asked after each batch of bytes: the read must stop and let the loop
    // serve other events.
    bool read_budget_spent() const { return now_() - read_start_ >= read_budget; }
    // The read stopped: at an empty socket (drained), or at its budget with
    // more bytes probably waiting.
    void read_ended(bool drained) { socket_busy_ = !drained; }
    // The last read stopped at its budget: the server is flooding.
    bool flooding() const { return socket_busy_; }

    // The main display took in text that is not shown yet.
    void display_changed() { display_refresh_due_ = true; }
    bool display_refresh_due() const { return display_refresh_due_; }
    // Whether the main display must be refreshed now; a yes counts as done.
    // While flooding the refreshes keep flood_refresh_interval apart;
    // otherwise new text is shown at once.
    bool refresh_display_now(bool flooding);

    // Text arrived outside a tick: one more tick does what follows it (the
    // transcript, the channel windows, search).
    void request_tick() { tick_requested_ = true; }
    void tick_started() { tick_requested_ = false; }
    // Whether the main tick must keep coming; false lets it rest.
    bool tick_needed(const tick_causes &c) const;

  private:
    now_fn now_;
    clock::time_point read_start_{};
    clock::time_point last_refresh_{};
    bool socket_busy_ = false;
    bool display_refresh_due_ = false;
    bool tick_requested_ = false;
};
