// The keys of a settings profile in file order, with their ranges and what
// their setters do. Loading, saving, the setters and "Use Default
// Preferences" all work from this one table.
#pragma once

#include "config/vyconfig.h"

enum class key_range : unsigned char {
    any,         // kept as loaded
    low_bit,     // value & 1
    or_fallback, // low..high kept, anything else becomes fallback
    clamp,       // pulled into low..high
};

// What a setter does besides storing the value.
enum key_effect : unsigned {
    fx_if_changed = 1u << 0,     // nothing at all happens for an unchanged value
    fx_menu = 1u << 1,           // the menu mark follows the value
    fx_layout = 1u << 4,         // the main window re-lays out
    fx_report = 1u << 5,         // the server gets a status report
    fx_scrollbars = 1u << 6,     // the main scroll bars are reset
    fx_font_resync = 1u << 7,    // the main font is handed out again
    fx_theme = 1u << 8,          // theme change without the background
    fx_theme_bg = 1u << 9,       // theme change with the background
    fx_layout_change = 1u << 10, // the layout itself changed
    fx_refresh_menu = 1u << 11,  // set again from the profile by RefreshPrefs
    fx_reset = 1u << 12,         // reset by UseDefaultPrefs
    // Written only when not 0: a profile that never turned it on stays
    // byte for byte what clients without the key wrote.
    fx_written_when_set = 1u << 13,
};

struct profile_key {
    const char *key;
    int vyconfig_values::*number;       // null for text keys
    std::string vyconfig_values::*text; // null for number keys
    key_range range;
    int low, high, fallback;
    vyconfig_option option;
    unsigned effects;
};

extern const profile_key profile_keys[];
extern const int profile_key_count;

const profile_key *find_profile_key(const char *key);
const profile_key *find_profile_key(vyconfig_option option);
// The value a number key keeps after loading, by the key's range.
int apply_key_range(const profile_key &key, int value);
