/*
 * Seeds eight state words with a linear congruential step and snapshots them, so reset can return
 * to the start. iterate advances one state word per call, cycling through positions 0 to 7. The
 * process-wide generator, seeded with 123456789, backs xrand, frand and clock stirring.
 */
#include "nrandom.h"

#include <cstring>
#include <ctime>

NRandom system_random_generator(123456789);

void NRandom::init(unsigned int s) {
    uint32_t x = s;
    state[0] = x;
    for (int k = 1; k < 8; k++) {
        x = x * 69069u + 12345u;
        state[k] = x;
    }
    carry = 362436689u;
    position = 0;
    // This snapshot is what reset restores. operator<< does not update it, so reset undoes any
    // stirring.
    std::memcpy(saved_state, state, sizeof state);
    saved_carry = carry;
    saved_position = position;
}

uint32_t NRandom::iterate() {
    // Adds the carry to the 64-bit product. The low half becomes the new state word and the
    // output; the high half becomes the next carry.
    uint64_t t = static_cast<uint64_t>(state[position]) * 809430660ull + carry;
    state[position] = static_cast<uint32_t>(t);
    carry = static_cast<uint32_t>(t >> 32);
    position = (position + 1) & 7;
    return static_cast<uint32_t>(t);
}

NRandom &NRandom::operator<<(int n) {
    state[0] ^= static_cast<uint32_t>(n);
    // The 17 steps run every position at least twice after the xor into word 0.
    for (int i = 0; i < 17; i++)
        iterate();
    return *this;
}

float NRandom::frnd() {
    // Scales the top 31 bits by 2^-31, giving a double in [0, 1) before it is narrowed to float.
    double d = static_cast<double>(iterate() >> 1) * (1.0 / 2147483648.0);
    return static_cast<float>(d);
}

void NRandom::reset() {
    std::memcpy(state, saved_state, sizeof state);
    carry = saved_carry;
    position = saved_position;
}

int xrand() {
    return system_random_generator.rnd();
}

int xrand(int n) {
    // Maps the low 16 bits v to v*n/65536. For n = 10 the result is 0 to 9; v = 32768 gives 5.
    int r = system_random_generator.rnd();
    // Signed 32-bit arithmetic on the low 16 bits, as the callers expect.
    return static_cast<int>((static_cast<int64_t>(r & 0xFFFF) * n) >> 16);
}

float frand() {
    return system_random_generator.frnd();
}

void xrand_stir(int n) {
    system_random_generator << n;
}

void xrand_initialize() {
    // Stirs with the current time in seconds. Runs started in different seconds diverge, but reset
    // still returns to the seed.
    xrand_stir(static_cast<int>(std::time(nullptr)));
}
