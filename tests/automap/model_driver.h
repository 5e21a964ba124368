// Driving the map model tick by tick: a model whose steps have no random
// part, and a loop that ticks until the animation stops.
#pragma once

#include <functional>

#include "automap/automap_model.h"

// state, when given, is the connection state the model reads.
inline automap_model steady_model(int size, int *state = nullptr) {
    automap_model m(size, state ? std::function<int()>([state] { return *state; }) : nullptr);
    m.jitter = [](int) { return 0; };
    return m;
}

// Ticks until the model stops animating; returns how many it took.
inline int run_out(automap_model &m, int limit = 1000) {
    int ticks = 0;
    while (m.animating && ticks < limit) {
        m.periodic_update();
        ticks++;
    }
    return ticks;
}
