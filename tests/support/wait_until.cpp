/*
 * Sleeps for about a millisecond; it is wait_until's default pump.
 */
#include "support/wait_until.h"

#include <thread>

void rest_a_moment() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
