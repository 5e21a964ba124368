/*
 * Runs one game clock shared by every player, plus a per-session player_day kept in a map keyed by
 * session address. demo_day_tick is called on each loop turn: it drops entries for sessions no
 * longer playing, and once per kMinute of steady time it advances the minute and may change the
 * weather. It then sends each playing session its sky and runs minute_passes. demo_day_entered
 * makes the entry, arms the companion and sends the sky, buttons and state. demo_day_command does
 * nothing for a session that has not entered yet.
 */
#include "demo_day.h"

#include "demo_world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

namespace {

using clock_type = std::chrono::steady_clock;

// Real time per game minute, and the minute the world wakes to: shortly
// before dawn, so that a player sees the sun come up.
constexpr auto kMinute = std::chrono::seconds(2);
// 340 is minute 5*60 + 40, which time_text shows as "5:40 am".
constexpr int kFirstMinute = 340;
// Game minutes a fight lasts after the last blow, and before the companion
// comes along.
constexpr int kFightMinutes = 6;
// Counted in game minutes from entry: at two real seconds per minute, Bryn joins about four
// seconds after login.
constexpr int kCompanionDelay = 2;

struct day_clock {
    int minute = kFirstMinute;
    bool overcast = false;
    clock_type::time_point next = clock_type::now() + kMinute;
    // The fixed seed means the weather follows the same sequence on every run of the server.
    std::mt19937 weather{20261216};
};

struct player_day {
    bool asleep = false;
    int fight_minutes = 0;   // minutes of fighting left
    // -1 means both "not yet armed" and "already joined". joined tells the two cases apart, so the
    // companion is armed at most once.
    int companion_wait = -1; // minutes until the companion joins; -1 joined
    // These start at the group maximums (180 and 60) that group_payload prints beside them.
    int bryn = 180, hound = 60;
    bool joined = false;
};

day_clock &world_clock() {
    static day_clock c;
    return c;
}

std::map<const demo_session *, player_day> &players() {
    static std::map<const demo_session *, player_day> p;
    return p;
}

void tag(demo_session &s, const std::string &name, std::string args) {
    std::replace(args.begin(), args.end(), ';', ',');
    s.out += args.empty() ? ";t" + name + ";" : ";s" + name + ";" + args + ";e" + name + ";";
}

std::string time_text(int minute) {
    // Minute 0 gives h = 0 and prints "12:00 am", minute 750 prints "12:30 pm", and minute 340
    // prints "5:40 am".
    const int h = minute / 60, m = minute % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", h % 12 == 0 ? 12 : h % 12, m,
                  h < 12 ? "am" : "pm");
    return text;
}

// This is a substring match, so "Temple" fits both "Temple Aisle" and "Temple of the Tide".
bool name_has(const char *name, std::initializer_list<const char *> words) {
    const std::string n = name;
    return std::any_of(words.begin(), words.end(),
                       [&](const char *w) { return n.find(w) != std::string::npos; });
}

// Flags: outdoors, the sky can be seen, overcast.
std::string sky_payload(const demo_session &s) {
    const demo_world::room &r = demo_world::rooms()[static_cast<size_t>(s.room)];
    const day_clock &c = world_clock();
    const bool cellar = name_has(r.name, {"Cellar"});
    const bool indoors = cellar || name_has(r.name, {"House", "Temple", "Taproom", "Lantern"});
    const bool under_trees = name_has(r.name, {"Deep Pinewood"});
    std::string flags;
    flags += indoors ? '0' : '1';
    flags += cellar || under_trees ? '0' : '1';
    flags += c.overcast ? '1' : '0';
    // The payload is three flag characters, a 0, the minute and the clock text: an open meadow
    // under a clear sky at minute 340 gives "110 0 340 5:40 am".
    return flags + " 0 " + std::to_string(c.minute) + " " + time_text(c.minute);
}

std::string icons_payload(const player_day &p) {
    const bool fighting = p.fight_minutes > 0;
    // There are five icon slots, but only the first three are set here, and slots 0 and 2 both
    // follow fighting.
    std::string icons = "00000";
    icons[0] = fighting ? '1' : '0'; // bare-handed
    icons[1] = p.asleep ? '1' : '0';
    icons[2] = fighting ? '1' : '0'; // burning hands
    return icons;
}

std::string group_payload(const demo_session &s, const player_day &p) {
    // The player's own line always shows full bars and does not read the combat state.
    std::string g = "250 250 120 120 180 180 " + s.name + "\n";
    g += std::to_string(p.bryn) + " 180 90 90 150 150 Bryn\n";
    g += std::to_string(p.hound) + " 60 0 0 120 120 -Bryn's hound-\n";
    return g;
}

// The hint buttons: what every room offers, then what this one and the
// player's state offer.
void send_hints(demo_session &s, const player_day &p) {
    const demo_world::room &r = demo_world::rooms()[static_cast<size_t>(s.room)];
    // The buttons are cleared first so that b8 from a temple or tavern does not linger after the
    // player walks out.
    tag(s, "bclear", "");
    tag(s, "b1", "Look\nlook");
    tag(s, "b2", "Scan\nscan");
    tag(s, "b3", "Who\nwho");
    tag(s, "b5", p.asleep ? "Wake up\nwake" : "Sleep\nsleep");
    if (p.fight_minutes > 0)
        tag(s, "b6", "Flee\nflee");
    else
        tag(s, "b6", "Attack\nattack");
    if (name_has(r.name, {"Temple"}))
        tag(s, "b8", "Pray\npray");
    if (name_has(r.name, {"Taproom", "Lantern"}))
        tag(s, "b8", "Rest\nrest");
    tag(s, "b12", "Time\ntime");
}

void send_state(demo_session &s, player_day &p) {
    tag(s, "icons", icons_payload(p));
    if (p.joined)
        tag(s, "group", group_payload(s, p));
}

bool playing(const demo_world &w, const demo_session *s) {
    // A session with no name, or one the world no longer lists, is skipped.
    return !s->name.empty() && std::find(w.players.begin(), w.players.end(), s) != w.players.end();
}

// One game minute for one player: the companion comes, fights and heals.
void minute_passes(demo_session &s, player_day &p) {
    bool changed = false;
    // The countdown runs only while it is positive. When it reaches 0 the companion joins and the
    // counter returns to -1.
    if (p.companion_wait > 0 && --p.companion_wait == 0) {
        p.joined = true;
        p.companion_wait = -1;
        s.send("\r\n\x1b[33mBryn the ranger and her hound join your group.\x1b[0m\r\n");
        changed = true;
    }
    if (p.fight_minutes > 0) {
        if (p.joined) {
            // The losses have floors, so the companions are never knocked out: six fight minutes
            // take Bryn from 180 down to 78.
            p.bryn = std::max(10, p.bryn - 17);
            p.hound = std::max(5, p.hound - 9);
        }
        // A fight ends kFightMinutes minutes after the last blow, because each blow resets the
        // counter.
        if (--p.fight_minutes == 0) {
            s.send("\r\n\x1b[32mThe fight is over.\x1b[0m\r\n");
            send_hints(s, p);
        }
        changed = true;
    } else if (p.joined && (p.bryn < 180 || p.hound < 60)) {
        p.bryn = std::min(180, p.bryn + 6);
        p.hound = std::min(60, p.hound + 3);
        changed = true;
    }
    // Icons and group are sent only when something changed, rather than every minute.
    if (changed)
        send_state(s, p);
}

} // namespace

void demo_day_tick(demo_world &world) {
    day_clock &c = world_clock();
    const auto now = clock_type::now();
    // Forget players who left.
    for (auto it = players().begin(); it != players().end();)
        it = playing(world, it->first) ? std::next(it) : players().erase(it);
    if (now < c.next)
        return;
    c.next = now + kMinute;
    // Minute 1439 wraps to 0.
    c.minute = (c.minute + 1) % 1440;
    // The weather may turn every half hour of game time.
    bool weather_changed = false;
    // The generator is drawn only on half hours, because && skips it otherwise; each draw flips
    // the sky with roughly a one-in-three chance.
    if (c.minute % 30 == 0 && c.weather() % 3 == 0) {
        c.overcast = !c.overcast;
        weather_changed = true;
    }
    for (demo_session *s : world.players) {
        if (!playing(world, s))
            continue;
        if (weather_changed)
            s->send(c.overcast ? "\r\n\x1b[37mClouds roll in and cover the sky.\x1b[0m\r\n"
                               : "\r\n\x1b[36mThe clouds break up.\x1b[0m\r\n");
        tag(*s, "skystate", sky_payload(*s));
        // operator[] makes a default entry for a playing session that never went through
        // demo_day_entered; its companion is never armed.
        minute_passes(*s, players()[s]);
    }
}

void demo_day_entered(demo_session &s) {
    auto found = players().find(&s);
    // Only the first sight of a session sends the config tags, and walking into later rooms reuses
    // the same state.
    if (found == players().end()) {
        found = players().emplace(&s, player_day{}).first;
        // A new player gets the compass and the function keys switched on,
        // as the game does for newcomers.
        tag(s, "config", "direction_buttons enable");
        tag(s, "config", "fkey_buttons enable");
    }
    player_day &p = found->second;
    // The countdown is armed only while the companion has neither joined nor started waiting, so
    // re-entering a room does not reset it.
    if (!p.joined && p.companion_wait < 0)
        p.companion_wait = kCompanionDelay;
    tag(s, "skystate", sky_payload(s));
    send_hints(s, p);
    send_state(s, p);
    static const char *const keys[] = {"Look around", "Scan",   "Who is here", "Sleep",
                                       "Wake up",     "Attack", "Flee",        "Time of day"};
    // The labels bf1..bf8 line up with the keys table in demo_day_command, so "f01" runs "look".
    for (int i = 0; i < 8; i++)
        tag(s, "bf" + std::to_string(i + 1), keys[i]);
}

bool demo_day_command(demo_session &s, std::string &word) {
    static const char *const keys[] = {"look", "scan",   "who",  "sleep",
                                       "wake", "attack", "flee", "time"};
    // "f05" becomes keys[4], "wake". The word is rewritten before any lookup, so the caller gets
    // the translated word even when this returns false.
    if (word.size() == 3 && word[0] == 'f' && word[1] == '0' && word[2] >= '1' && word[2] <= '8')
        word = keys[word[2] - '1'];
    auto found = players().find(&s);
    if (found == players().end())
        return false;
    player_day &p = found->second;
    if (word == "time") {
        s.send("\x1b[36mIt is " + time_text(world_clock().minute) + ".\x1b[0m\r\n");
        return true;
    }
    if (word == "sleep" || word == "wake") {
        const bool sleep = word == "sleep";
        if (p.asleep == sleep) {
            s.send(sleep ? "You are already asleep.\r\n" : "You are already awake.\r\n");
        } else {
            p.asleep = sleep;
            // Falling asleep ends any fight at once.
            if (sleep)
                p.fight_minutes = 0;
            s.send(sleep ? "\x1b[34mYou lie down and drift off to sleep.\x1b[0m\r\n"
                         : "\x1b[33mYou wake and stand up.\x1b[0m\r\n");
            send_hints(s, p);
            send_state(s, p);
        }
        return true;
    }
    if (word == "pray") {
        s.send("\x1b[36mA cool calm settles over you and your companions.\x1b[0m\r\n");
        p.bryn = 180;
        p.hound = 60;
        send_state(s, p);
        return true;
    }
    if (word == "flee") {
        s.send(p.fight_minutes > 0 ? "\x1b[33mYou run from the fight!\x1b[0m\r\n"
                                   : "There is nothing to flee from.\r\n");
        // Fleeing always clears the fight and resends the buttons and icons, even when there was
        // nothing to flee from.
        p.fight_minutes = 0;
        send_hints(s, p);
        send_state(s, p);
        return true;
    }
    // Blows and spells are the fight's own business; the day only notes
    // that one is going on.
    if (word == "attack" || word == "kill" || word == "cast") {
        // A sleeping player's fight word is taken here, so the combat code never sees it.
        if (p.asleep) {
            s.send("You dream of battle.\r\n");
            return true;
        }
        // Buttons and icons change only when a fight starts; later blows just reset the timer. The
        // function still returns false so the fight code answers the word.
        const bool started = p.fight_minutes == 0;
        p.fight_minutes = kFightMinutes;
        if (started) {
            send_hints(s, p);
            send_state(s, p);
        }
    }
    return false;
}
