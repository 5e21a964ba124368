// Waiting in tests: for a condition, never for a fixed time. A fixed sleep
// is too short on a busy machine and wasted on a quiet one; these waits end
// as soon as their condition holds and give up only after a deadline that a
// passing test never reaches.
#pragma once

#include <chrono>

constexpr std::chrono::milliseconds wait_deadline{30000};

// Lets a millisecond pass: the pump for conditions that another thread or
// process makes true.
void rest_a_moment();

// Runs pump() (the toolkit's events, a socket poll, a tick, posted work)
// and checks condition(), again and again until it holds; false if it still
// does not once the deadline has passed. The pump runs first, so what is
// already under way is handled before the first check.
template <class Condition, class Pump = void (*)()>
bool wait_until(Condition condition, Pump pump = rest_a_moment,
                std::chrono::milliseconds deadline = wait_deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
    }
}

// "Nothing else happened": a test that must show that something did not
// happen sends a marker down the same path (a line the server answers, an
// event posted behind the others) and waits until it comes out. What was
// under way before the marker has come through by then, so the test checks
// at once that it did nothing, instead of sleeping and hoping that it
// would have shown by then.
template <class Send, class Arrived, class Pump>
bool through_marker(Send send, Arrived arrived, Pump pump,
                    std::chrono::milliseconds deadline = wait_deadline) {
    send();
    return wait_until(arrived, pump, deadline);
}
