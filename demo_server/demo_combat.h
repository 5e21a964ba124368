// The demo player's health, mana, movement and experience, and a practice
// dummy to fight, so that every bar of the client's vital statistics display
// has something to show: the dummy hits back, a spell costs mana, walking
// costs movement, and each blow brings experience.
#pragma once

#include <string>
#include <utility>
#include <vector>

class demo_session;

// A player logged in: the full bars and the experience so far.
void demo_combat_login(demo_session &s);
// A player walked a step: movement spent.
void demo_combat_walked(demo_session &s);
// "kill"/"attack", "cast" and "rest": true when answered.
bool demo_combat_command(demo_session &s, const std::string &word);

// What the server sends back: text for the player, then tags.
struct demo_output {
    std::string text;
    std::vector<std::pair<std::string, std::string>> tags;
};

class demo_combat {
  public:
    // A fresh login: the full bars and the experience so far.
    demo_output on_login();
    // One step walked: movement spent.
    demo_output on_walk();
    // "kill" or "attack" (a round against the dummy), "cast" (a spell on it,
    // costing mana), "rest" (everything restored). False for other words.
    bool command(const std::string &word, demo_output &out);

    // "hp" payload: hp, hp max, mana, mana max, move, move max.
    std::string hp_payload() const;
    // "xpp" payload: level progress and two skills, in tenths of a percent.
    std::string xpp_payload() const;
    // "enemyhp" payload: the dummy's health in percent and its name.
    std::string enemy_payload() const;

    static constexpr int hp_max = 250, mana_max = 120, move_max = 180;
    int hp = hp_max, mana = mana_max, move = move_max;
    int dummy = 100; // percent
    int xp[3] = {420, 130, 875};

  private:
    void strike(int damage, const char *how, demo_output &out);
    void gain(int tenths, demo_output &out);

    unsigned round_ = 0;
    bool fighting_ = false;
};
