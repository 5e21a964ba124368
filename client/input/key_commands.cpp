#include <cstdio>

#include "input/input_keys.h"

namespace {

// Keypad digits 1..9 laid out like a compass, keypad 5 looking around.
const char *const compass[9] = {"southwest", "south",     "southeast", "west",     "scan -vy",
                                "east",      "northwest", "north",     "northeast"};

// Without Num Lock the keypad digits 1..9 arrive as these cursor keys;
// they still walk.
const int navigation_keys[9] = {key_kp_end,  key_kp_down,  key_kp_page_down,
                                key_kp_left, key_kp_begin, key_kp_right,
                                key_kp_home, key_kp_up,    key_kp_page_up};

int digit_of_navigation_key(int key) {
    for (int i = 0; i < 9; i++)
        if (navigation_keys[i] == key)
            return i + 1;
    return 0;
}

} // namespace

const char *keypad_command(int key) {
    int digit = key > key_kp_0 && key <= key_kp_9 ? key - key_kp_0 : digit_of_navigation_key(key);
    if (digit > 0)
        return compass[digit - 1];
    switch (key) {
    case key_kp_add:
        return "up";
    case key_kp_subtract:
    case key_kp_enter:
        return "down";
    default:
        return nullptr;
    }
}

bool function_key_command(const key_stroke &k, char *out) {
    if (!is_function_key(k.key))
        return false;
    const char *prefix = "";
    if (k.ctrl || k.meta)
        prefix = "c";
    else if (k.alt)
        return false;
    else if (k.shift)
        prefix = "s";
    // F1..F12 only (checked above), so two digits always fit.
    unsigned number = static_cast<unsigned>(k.key - key_f1 + 1) % 100u;
    std::snprintf(out, 5, "%sf%02u", prefix, number);
    return true;
}
