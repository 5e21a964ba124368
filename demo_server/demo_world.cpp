/*
 * Runs each player's connection and the small world they share. The world keeps a list of
 * logged-in sessions, and its rooms come from the map once. A session splits received bytes into
 * lines. It answers the client's protocol lines directly, then walks a new player through name and
 * password, and after that dispatches commands. Replies are queued in `out` for the server loop to
 * write, with text semicolons doubled and tags framed. Moving between rooms tells both rooms, then
 * sends the look, the map tags and the day, combat and sound hooks in a fixed order.
 */
#include "demo_world.h"

#include "demo_channels.h"
#include "demo_combat.h"
#include "demo_day.h"
#include "demo_map.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace {

// Indexed 0..5 in the same order as a room's `exits` and the values `direction_of` returns.
const char *const kDirectionNames[6] = {"north", "east", "south", "west", "up", "down"};
// Entry d names the side opposite direction d: walking north (0) means arriving from "the south".
const char *const kArrival[6] = {"the south", "the west", "the north",
                                 "the east",  "below",    "above"};

const char *const kWelcome =
    "\r\n\x1b[1m\x1b[33m   ~~~  V A R N H O L M  ~~~\x1b[0m\r\n"
    "\x1b[0m\x1b[33m   where the tide keeps the old roads\x1b[0m\r\n\r\n"
    "\x1b[36m  A demonstration world for the Varnholm client.\x1b[0m\r\n"
    "\x1b[32m  Walk with the keypad or type north, east, south, west, up, down.\x1b[0m\r\n"
    "\x1b[35m  Type \x1b[1m\x1b[37mhelp\x1b[0m\x1b[35m once you are in.\x1b[0m\r\n\r\n";

// "help" (the client's Help / Basic Commands) and "help me" (More Commands).
const char *const kBasicHelp =
    "\x1b[1m\x1b[37mCommands:\x1b[0m look, north/east/south/west/up/down (n e s w u d),\r\n"
    "  scan, say <text>, who, kill or attack the practice dummy, cast, rest,\r\n"
    "  recall (back to the Town Square), quit. \x1b[1mhelp me\x1b[0m shows more.\r\n";
const char *const kMoreHelp =
    "\x1b[1m\x1b[37mMore commands:\x1b[0m chat, trade or newbie <text> (the channels),\r\n"
    "  score, news, time, sleep, wake, pray, flee, ring, flash,\r\n"
    "  config <switch> <enable|disable|flash>, update, version,\r\n"
    "  quit -check (may I leave safely?), quit -f (leave at once).\r\n"
    "  Control-1 opens the Character Sheet, Control-2 Who is Playing,\r\n"
    "  Control-3 the Notice Board.\r\n";

// Converting through unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string lower(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips only spaces and tabs at both ends: "  look \t" becomes "look", and a line of blanks
// becomes "".
std::string trim(const std::string &s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Tag arguments may not contain the framing character.
std::string tag_safe(std::string s) {
    // "a;b" becomes "a,b", so the argument cannot close the tag early.
    std::replace(s.begin(), s.end(), ';', ',');
    return s;
}

// Formats four 32-bit values as 32 hex digits. The first grows with a per-process counter on every
// call and the second is the current time in seconds, so two calls in one run differ in the first
// field.
std::string make_identifier() {
    static unsigned counter = 0;
    char text[40];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", 0x5eed0000u + counter++,
                  static_cast<unsigned>(std::time(nullptr)), 0xdeadbeefu, 0x0badf00du);
    return text;
}

// The keypad's corners; no road in this little town runs that way.
bool is_diagonal(const std::string &word) {
    // Holds both long and short forms. Matching is exact, so callers pass the already-lowercased
    // word.
    static const char *const names[] = {"northeast", "northwest", "southeast", "southwest",
                                        "ne",        "nw",        "se",        "sw"};
    for (const char *n : names)
        if (word == n)
            return true;
    return false;
}

// "w" or "west" gives 3, the west slot of `exits`; any other word gives -1.
int direction_of(const std::string &word) {
    static const char *const shortcuts[6] = {"n", "e", "s", "w", "u", "d"};
    for (int i = 0; i < 6; i++)
        if (word == shortcuts[i] || word == kDirectionNames[i])
            return i;
    return -1;
}

} // namespace

const std::vector<demo_world::room> &demo_world::rooms() {
    // Built once on first call and kept for the process, so the returned reference stays valid.
    static const std::vector<room> kRooms = demo_map_rooms();
    return kRooms;
}

void demo_world::enter(demo_session *s) {
    // A session is added at most once, so calling again does nothing.
    if (std::find(players.begin(), players.end(), s) == players.end())
        players.push_back(s);
}

// Sessions that disconnect before finishing login were never entered, so they return at once with
// no announcement and no channel cleanup.
void demo_world::leave(demo_session *s) {
    auto it = std::find(players.begin(), players.end(), s);
    if (it == players.end())
        return;
    // Removed before the announcement, so the leaving player is no longer among the listeners.
    players.erase(it);
    if (!s->name.empty())
        tell_room(s->room, "\x1b[33m" + s->name + " fades away.\x1b[0m\r\n", s);
    demo_channels_left(*this, s);
}

// Only sessions with a name receive text, and `except` may be null to reach everyone in the room.
void demo_world::tell_room(int room, const std::string &text, const demo_session *except) {
    for (demo_session *p : players)
        if (p != except && p->room == room && !p->name.empty())
            p->send(text);
}

// Only queues the greeting in `out`; nothing is written until the server loop flushes.
demo_session::demo_session(demo_world &world) : world_(world) {
    send(kWelcome);
    send("By what name are you known? ");
}

void demo_session::receive(const char *data, size_t len) {
    // A partial line stays in `pending_` across calls until its '\n' arrives.
    for (size_t i = 0; i < len; i++) {
        char c = data[i];
        if (c == '\n') {
            std::string line = pending_;
            pending_.clear();
            // Strips one '\r' so both "look\r\n" and "look\n" give "look".
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            handle_line(line);
        } else if (pending_.size() < 8192) {
            pending_ += c;
        }
    }
}

void demo_session::send(const std::string &text) {
    for (char c : text) {
        // "a;b" goes out as "a;;b".
        out += c;
        if (c == ';')
            out += ';';
    }
}

void demo_session::send_tag(const std::string &tag, const std::string &args) {
    // Appends to `out` directly, bypassing `send`, so the framing semicolons stay single. For
    // example ("event", "vypong") gives ";sevent;vypong;eevent;" and empty args give ";tevent;".
    if (args.empty())
        out += ";t" + tag + ";";
    else
        out += ";s" + tag + ";" + tag_safe(args) + ";e" + tag + ";";
}

void demo_session::handle_line(const std::string &line) {
    // Protocol lines are checked before the login stage and before the "\r\n" below, so they work
    // at any stage and add no blank line to the player's screen.
    if (line.compare(0, 10, "_vyClient ") == 0) {
        identifier = line.substr(10);
        std::fprintf(stderr, "client identified: %s\n", identifier.c_str());
        return;
    }
    if (line.compare(0, 10, "vylstatus ") == 0) {
        // The client's display preferences: of interest to whoever runs the
        // server, never part of what the player reads.
        std::fprintf(stderr, "status report from %s: %s\n", name.c_str(), line.c_str());
        return;
    }
    if (line == "vyping") {
        send_tag("event", "vypong");
        return;
    }
    // The client's echo of the typed line ends without a line break: like the
    // game's, every reply starts on a line of its own.
    send("\r\n");
    // The line is trimmed for both paths.
    if (stage_ == playing)
        handle_command(trim(line));
    else
        handle_login_line(trim(line));
}

void demo_session::handle_login_line(const std::string &line) {
    if (stage_ == ask_name) {
        // Letters only, so "Al2" or "Mary Ann" are refused.
        bool ok = line.size() >= 2 && line.size() <= 20 &&
                  std::all_of(line.begin(), line.end(),
                              [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        if (!ok) {
            send("Names are 2 to 20 letters. By what name are you known? ");
            return;
        }
        name = line;
        // Only the first letter is raised: "bob" becomes "Bob", while "bOB" becomes "BOB".
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        send("Password (anything will do here): ");
        // The telnet bytes contain no ';', so `send` passes them through unchanged.
        send(std::string{telnet::IAC, telnet::DONT, telnet::ECHO});
        stage_ = ask_password;
        return;
    }
    // Any line is accepted as the password, including an empty one.
    send(std::string{telnet::IAC, telnet::DO, telnet::ECHO});
    send("\x1b[1m\x1b[32mWelcome to Varnholm, " + name + "!\x1b[0m\r\n");
    send_tag("login", name + "\n");
    // A client that has never been given an identifier reports a default
    // one; hand out a real one.
    if (identifier.compare(0, 4, "DFLT") == 0)
        send_tag("uuid", make_identifier());
    // Set before `enter` so that later lines go to `handle_command`.
    stage_ = playing;
    world_.enter(this);
    world_.tell_room(room, "\x1b[33m" + name + " appears in a shimmer of light.\x1b[0m\r\n", this);
    send("\r\n");
    look();
    // -1 because the player arrived without moving, so the map does not slide.
    for (const auto &tag : demo_map_tags(room, -1))
        send_tag(tag.first, tag.second);
    demo_day_entered(*this);
    demo_combat_login(*this);
    demo_channels_entered(world_, *this);
    // Effects of the sound pack: the client fetches them from the web site.
    send_tag("sound", "footstep 1 preload");
}

void demo_session::look() {
    // `room` only ever comes from an exit or `kRecallRoom`, so the index stays within the rooms.
    const demo_world::room &r = demo_world::rooms()[static_cast<size_t>(room)];
    send("\x1b[1m\x1b[36m" + std::string(r.name) + "\x1b[0m\r\n");
    send("\x1b[37m" + std::string(r.description) + "\x1b[0m\r\n");
    std::string exits;
    for (int d = 0; d < 6; d++)
        if (r.exits[d] >= 0)
            exits += std::string(exits.empty() ? "" : " ") + kDirectionNames[d];
    send("\x1b[32m[Exits: " + exits + "]\x1b[0m\r\n");
    for (demo_session *p : world_.players)
        if (p != this && p->room == room && !p->name.empty())
            send("\x1b[33m" + p->name + " is here.\x1b[0m\r\n");
}

void demo_session::scan() {
    const demo_world::room &r = demo_world::rooms()[static_cast<size_t>(room)];
    send("\x1b[1m\x1b[37mYou look around.\x1b[0m\r\n");
    for (int d = 0; d < 6; d++) {
        if (r.exits[d] < 0)
            continue;
        const demo_world::room &there = demo_world::rooms()[static_cast<size_t>(r.exits[d])];
        send(std::string("  ") + kDirectionNames[d] + ": " + there.name + "\r\n");
    }
}

void demo_session::walk(int d) {
    int to = demo_world::rooms()[static_cast<size_t>(room)].exits[d];
    if (to < 0) {
        send("\x1b[31mAlas, you cannot go that way.\x1b[0m\r\n");
        send_tag("event", "colorflash 000000 600000 3 000000 12");
        // Only the four compass directions send walkfail. A failed up or down gets just the text
        // and the flash.
        if (d < 4)
            send_tag("walkfail", std::to_string(d)); // the map bumps
        return;
    }
    // The departure is told before `room` changes and the arrival after, so each room hears only
    // its own message.
    world_.tell_room(room, "\x1b[33m" + name + " leaves " + kDirectionNames[d] + ".\x1b[0m\r\n",
                     this);
    room = to;
    world_.tell_room(room, "\x1b[33m" + name + " arrives from " + kArrival[d] + ".\x1b[0m\r\n",
                     this);
    look();
    for (const auto &tag : demo_map_tags(room, d))
        send_tag(tag.first, tag.second);
    demo_day_entered(*this);
    demo_combat_walked(*this);
    send_tag("sound", "footstep 1");
}

// The client's "Check for Updates" sends "update"; the answer is the
// "autoupdate" tag naming the copy on the web site, after a line that says
// what the copy is. A player may add "prefer" (a dialog, then a restart
// into the copy) or "force".
void demo_session::offer_update(const std::string &how) {
    if (world_.update_path.empty()) {
        send("\x1b[36mYour client is up to date.\x1b[0m\r\n");
        return;
    }
    // Lowercased first, so "Force" gives the tag "<path> force", while no flag or any other word
    // sends the path alone.
    const std::string flag = lower(how);
    const bool now = flag == "prefer" || flag == "force";
    send("\x1b[36mA newer client is on its way. The web site offers " + world_.update_what + " (/" +
         world_.update_path + "). " +
         std::string(now ? "It takes over as soon as it has arrived."
                         : "It starts the next time you start the client.") +
         "\x1b[0m\r\n");
    send_tag("autoupdate", world_.update_path + (now ? " " + flag : ""));
}

// Back to the Town Square, where every player starts.
void demo_session::recall() {
    if (room == kRecallRoom) {
        send("\x1b[35mYou pray, but you are already in the Town Square.\x1b[0m\r\n");
        return;
    }
    world_.tell_room(room, "\x1b[33m" + name + " prays and is gone.\x1b[0m\r\n", this);
    // Unlike `walk`, no combat hook and no footstep sound follow a recall.
    room = kRecallRoom;
    world_.tell_room(room, "\x1b[33m" + name + " appears in a shimmer of light.\x1b[0m\r\n", this);
    send("\x1b[35mYou pray, and the tide carries you home.\x1b[0m\r\n");
    look();
    for (const auto &tag : demo_map_tags(room, -1))
        send_tag(tag.first, tag.second);
    demo_day_entered(*this);
}

// "quit" and "quit -f" log off (the client's Save and Quit sends the
// latter); "quit -check", sent when the player closes the window, only
// asks whether leaving is safe.
void demo_session::quit(const std::string &how) {
    if (lower(how) == "-check") {
        send("\x1b[36mYou may leave safely: Varnholm keeps your character as it is.\x1b[0m\r\n");
        return;
    }
    send_tag("event", "logoff");
    send("\x1b[36mThe mists of Varnholm close behind you.\x1b[0m\r\n");
    // Only marks the session. The server loop drops it after the next flush, and `leave` announces
    // the departure.
    closing = true;
}

void demo_session::handle_command(const std::string &line) {
    // "Say  hello there" gives word "say" and rest "hello there"; a line without a space leaves
    // rest empty.
    std::string word = lower(line.substr(0, line.find(' ')));
    std::string rest = line.find(' ') == std::string::npos ? "" : trim(line.substr(line.find(' ')));
    if (word.empty()) {
        send("> ");
        return;
    }
    // The channel, day and combat handlers see every word before the built-in commands, so a word
    // one of them accepts never reaches the list below.
    if (demo_channels_command(world_, *this, word, rest))
        return;
    if (demo_day_command(*this, word) || demo_combat_command(*this, word))
        return;
    int d = direction_of(word);
    if (d >= 0) {
        walk(d);
    } else if (word == "look" || word == "l") {
        look();
    } else if (word == "flash") {
        send("\x1b[35mThe sky flickers.\x1b[0m\r\n");
        send_tag("event", "colorflash 000000 203060 4 602030 4 000000 10");
        send_tag("sound", "thunder 1");
    } else if (word == "ring") {
        send("\x1b[1m\x1b[33mYou ring the bell; its sound carries over the village.\x1b[0m\r\n");
        world_.tell_room(room, "\x1b[33m" + name + " rings a bell.\x1b[0m\r\n", this);
        send_tag("sound", "bell 1");
    } else if (word == "config") {
        // Lets a player try the server's remote switches, e.g.
        // "config exp_bar disable"; the client answers with a status report.
        send_tag("config", rest);
    } else if (word == "scan") {
        scan();
    } else if (is_diagonal(word)) {
        send("\x1b[31mAlas, you cannot go that way.\x1b[0m\r\n");
        send_tag("walkfail", std::to_string(demo_map_diagonal(word)));
    } else if (word == "say" || word[0] == '\'') {
        // "'hello" gives word "'hello", so the text is taken from the line after the quote:
        // "hello".
        std::string text = word[0] == '\'' ? trim(line.substr(1)) : rest;
        send("\x1b[1m\x1b[33mYou say, '" + text + "'\x1b[0m\r\n");
        world_.tell_room(room, "\x1b[1m\x1b[33m" + name + " says, '" + text + "'\x1b[0m\r\n", this);
    } else if (word == "update") {
        offer_update(rest);
    } else if (word == "who") {
        send("\x1b[1m\x1b[37mPlayers in Varnholm:\x1b[0m\r\n");
        // Lists every logged-in player, the asker included.
        for (demo_session *p : world_.players)
            send("  " + p->name + "\r\n");
    } else if (word == "help") {
        send(lower(rest) == "me" ? kMoreHelp : kBasicHelp);
    } else if (word == "recall") {
        recall();
    } else if (word == "version") {
        send("\x1b[36mVarnholm demo server " VARNHOLM_DEMO_VERSION
             ", a small world for trying the client.\x1b[0m\r\n");
    } else if (word == "quit") {
        quit(rest);
    } else {
        send("Huh? (type \x1b[1mhelp\x1b[0m)\r\n");
    }
}
