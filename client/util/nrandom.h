// Lag-8 multiply-with-carry generator with a snapshot of its starting point,
// and the process-wide generator behind xrand/frand.
#pragma once

#include <cstdint>

class NRandom {
  public:
    explicit NRandom(unsigned int seed = 123456789) { init(seed); }

    void init(unsigned int seed);
    void seed(int s) { init(static_cast<unsigned int>(s)); }
    NRandom &operator<<(int n);
    uint32_t iterate();
    int rnd() { return static_cast<int>(iterate()); }
    float frnd();
    void reset();

    int position;
    int saved_position;
    uint32_t saved_state[8];
    uint32_t state[8];
    uint32_t saved_carry;
    uint32_t carry;
};

extern NRandom system_random_generator;

int xrand();
int xrand(int n);
float frand();
void xrand_stir(int n);
void xrand_initialize();
