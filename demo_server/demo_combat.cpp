/*
 * Keeps one demo_combat per session in a map keyed by the session's address, so the free functions
 * need no state of their own. Each one finds or makes that session's entry, asks it for a
 * demo_output, and passes the result to send, which writes the text and then appends each tag to
 * the session's output. demo_combat_login replaces any earlier entry, so a fresh login always
 * starts from full bars. strike holds the shared round logic: it applies damage to the dummy,
 * lands the dummy's answering blow, reports experience, and resets the dummy once it falls.
 */
#include "demo_combat.h"

#include "demo_world.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

const char *const kDummy = "a practice dummy";

// operator[] on this map makes a default demo_combat for a session seen for the first time, so
// walking or fighting before login still works.
std::map<const demo_session *, demo_combat> &fighters() {
    static std::map<const demo_session *, demo_combat> f;
    return f;
}

void send(demo_session &s, const demo_output &out) {
    s.send(out.text);
    for (const auto &t : out.tags) {
        std::string args = t.second;
        // Semicolons in the arguments become commas so they cannot end the tag early. An empty
        // argument gives ";t<name>;", anything else gives ";s<name>;<args>;e<name>;".
        std::replace(args.begin(), args.end(), ';', ',');
        s.out += args.empty() ? ";t" + t.first + ";"
                              : ";s" + t.first + ";" + args + ";e" + t.first + ";";
    }
}

} // namespace

void demo_combat_login(demo_session &s) {
    demo_combat &c = fighters()[&s] = demo_combat(); // a new session starts afresh
    send(s, c.on_login());
}

void demo_combat_walked(demo_session &s) {
    send(s, fighters()[&s].on_walk());
}

bool demo_combat_command(demo_session &s, const std::string &word) {
    demo_output out;
    if (!fighters()[&s].command(word, out))
        return false;
    send(s, out);
    return true;
}

std::string demo_combat::hp_payload() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d", hp, hp_max, mana, mana_max, move,
                  move_max);
    return text;
}

std::string demo_combat::xpp_payload() const {
    return std::to_string(xp[0]) + " " + std::to_string(xp[1]) + " " + std::to_string(xp[2]);
}

std::string demo_combat::enemy_payload() const {
    return std::to_string(dummy) + " " + kDummy;
}

demo_output demo_combat::on_login() {
    demo_output out;
    out.tags = {{"hp", hp_payload()}, {"xpp", xpp_payload()}};
    return out;
}

demo_output demo_combat::on_walk() {
    demo_output out;
    // Each step costs 4 and movement never drops below 0, so 180 buys exactly 45 steps. After that
    // the warning is repeated on every step until the player rests.
    move = std::max(0, move - 4);
    if (move == 0)
        out.text = "\x1b[33mYour legs are heavy; type rest.\x1b[0m\r\n";
    out.tags = {{"hp", hp_payload()}};
    return out;
}

void demo_combat::gain(int tenths, demo_output &out) {
    xp[0] += tenths;
    // Only the first skill grows, at half the rate, and it is capped at 1000. xp[2] never changes
    // here.
    xp[1] = std::min(1000, xp[1] + tenths / 2);
    // A single subtraction is enough because one gain is at most 45: for example, 990 + 23 = 1013
    // becomes 13 and the message is printed.
    if (xp[0] >= 1000) {
        xp[0] -= 1000;
        out.text += "\x1b[1m\x1b[35mYou feel more experienced!\x1b[0m\r\n";
    }
    out.tags.push_back({"xpp", xpp_payload()});
}

// One blow at the dummy, which answers with a swing of its straw arm.
void demo_combat::strike(int damage, const char *how, demo_output &out) {
    fighting_ = true;
    dummy = std::max(0, dummy - damage);
    out.text += std::string("\x1b[32mYou ") + how + " the practice dummy.\x1b[0m\r\n";
    // The dummy's blow is 3 to 9 and grows with each round. round_ counts strikes and is only
    // advanced here.
    const int blow = 3 + int(round_++ % 7);
    // hp never drops below 1, so the dummy can never kill the player.
    hp = std::max(1, hp - blow);
    out.text += "\x1b[31mThe practice dummy's arm swings round and hits you.\x1b[0m\r\n";
    out.tags.push_back({"hp", hp_payload()});
    out.tags.push_back({"enemyhp", enemy_payload()});
    gain(15 + damage, out);
    if (dummy == 0) {
        out.text += "\x1b[1m\x1b[33mThe practice dummy falls apart in a heap of straw. "
                    "A new one is set up.\x1b[0m\r\n";
        out.tags.push_back({"ncombat", ""});
        dummy = 100;
        fighting_ = false;
    }
}

bool demo_combat::command(const std::string &word, demo_output &out) {
    if (word == "kill" || word == "attack" || word == "k") {
        // The damage uses round_ before strike advances it. For example, with round_ = 2 the
        // damage is 8 + 2*3 = 14, the dummy's blow is 3 + 2 = 5, and round_ becomes 3.
        strike(8 + int(round_ % 5) * 3, "hit", out);
    } else if (word == "cast") {
        if (mana < 20) {
            out.text = "\x1b[36mYou do not have the mana; type rest.\x1b[0m\r\n";
            // The word still counts as taken, so nothing else answers it. No mana is spent, and a
            // full 120 allows six casts.
            return true;
        }
        mana -= 20;
        out.text = "\x1b[1m\x1b[36mA bolt of blue fire leaps from your hands.\x1b[0m\r\n";
        strike(30, "scorch", out);
    } else if (word == "rest") {
        hp = hp_max;
        mana = mana_max;
        move = move_max;
        out.text = "\x1b[32mYou rest a while and feel whole again.\x1b[0m\r\n";
        out.tags.push_back({"hp", hp_payload()});
        // "ncombat" is sent only when a fight was on, so resting out of combat does not end a
        // fight that never began.
        if (fighting_) {
            out.tags.push_back({"ncombat", ""});
            fighting_ = false;
        }
    } else {
        return false;
    }
    return true;
}
