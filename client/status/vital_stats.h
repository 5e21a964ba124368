// The values behind the vital statistics display (health, mana, movement,
// the current enemy and experience) and the parsers of the three tags that
// feed them: "hp", "enemyhp" (also "ncombat", with no payload) and "xpp".
// Plain C++: the window (orvo_status_display) acts on what they return.
#pragma once

#include <string>

// Reads the next blank-separated field of *p like atoi (leading blanks and
// a sign, then digits; a field without digits is 0), except that values
// beyond the int range are clamped instead of overflowing. Moves *p past
// the field. False, with *p unchanged, when no field is left.
bool read_int_field(const char **p, int *value);

// The three options that decide what is shown.
struct status_options {
    int hp_bars = 0;
    int exp_display = 0;
    int enemy_bar = 0;
    bool any() const { return hp_bars || exp_display || enemy_bar; }
};

// What the window should do after a message.
struct status_update {
    bool repaint = false; // paint now
    bool refresh = false; // paint later (a deferred redraw)
    bool set_visibility = false;
    bool visible = false; // with set_visibility
};

class vital_stats {
  public:
    static constexpr int xp_slots = 8;
    static constexpr int max_enemy_name = 7999;

    vital_stats() { reset(); }
    // Values as after a disconnect; the enabled mirrors are kept.
    void reset();

    status_update display_hp(const char *payload);
    // options: the settings now (the enemy bar option decides the redraw of
    // an empty message, all three the visibility after a named enemy).
    status_update display_enemy_hp(const char *payload, const status_options &options);
    status_update display_xp_percentages(const char *payload);

    int hp, hp_max, mana, mana_max, move, move_max;
    // Tenths of a percent, largest first.
    int xp[xp_slots];
    std::string enemy_name;
    int enemy_percent; // -1: no enemy

    // Mirrors of the options, set by the window's owner.
    int hp_bars_enabled = 0;
    int exp_display_enabled = 0;
    int enemy_bar_enabled = 0;
};
