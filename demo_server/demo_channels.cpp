/*
 * Adds chat channels and client popup windows to the demo server. One static state paces
 * background chatter from a fixed list of lines. The same state records, per session address,
 * which popups that session reports open through the "vylwindow" command. The who, score and news
 * commands refill an open popup through divert and undivert tags, or else print to the main text.
 * Entering sends window_create tags and clears the session's record; entering and leaving refresh
 * the open who lists of the other sessions. Chatter appears only when demo_channels_tick is called
 * after the interval has passed.
 */
#include "demo_channels.h"

#include "demo_world.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// Someone else speaks on a channel about this often: often enough to show
// the channels at work, seldom enough to leave the player's own text be.
constexpr auto kChatter = std::chrono::seconds(60);

// These channel names are also commands; no other word is a channel.
const char *const kChannels[] = {"chat", "trade", "newbie"};

struct line {
    const char *channel, *who, *text;
};
// The lines are spoken in order, one per interval, wrapping round.
const line kLines[] = {
    {"chat", "Mira", "Has anyone seen the heron by the lake this morning?"},
    {"trade", "Oswin", "Selling a sturdy oak shield, 40 silver. Find me at the smithy."},
    {"newbie", "Tess", "Type 'scan' to see who is in the rooms around you."},
    {"chat", "Garrick", "The tavern's stew is better than ever today."},
    {"trade", "Liesel", "Buying river pearls, good prices paid."},
    {"newbie", "Tess", "Press Control-1 to open your Character Sheet."},
    {"chat", "Mira", "Storm clouds over the forest again."},
    {"trade", "Oswin", "Horseshoes, nails and hinges, fresh from the forge!"},
};

struct channel_state {
    // The first chatter waits one full interval after the state is first used.
    clock_type::time_point next = clock_type::now() + kChatter;
    std::size_t spoken = 0;
    // Keyed by session address. demo_channels_left erases the entry, so a later session at the
    // same address starts with no windows.
    std::map<const demo_session *, std::set<std::string>> open; // popup windows open
};

channel_state &state() {
    // Built on first use and shared by every world and session.
    static channel_state s;
    return s;
}

void tag(demo_session &s, const std::string &name, std::string args) {
    // A ';' would end the tag, so each becomes ','. tag(s, "chdiv", "chat") appends
    // ";schdiv;chat;echdiv;", and empty args give ";tchudiv;".
    std::replace(args.begin(), args.end(), ';', ',');
    s.out += args.empty() ? ";t" + name + ";" : ";s" + name + ";" + args + ";e" + name + ";";
}

bool is_open(const demo_session &s, const std::string &window) {
    // A session with no entry has no windows open.
    auto it = state().open.find(&s);
    return it != state().open.end() && it->second.count(window) > 0;
}

// The channel's colour: chat cyan, trade yellow, newbie green.
std::string colour_of(const std::string &channel) {
    if (channel == "trade")
        return "\x1b[33m";
    if (channel == "newbie")
        return "\x1b[32m";
    return "\x1b[36m";
}

void say_on(demo_world &world, const std::string &channel, const std::string &who,
            const std::string &text) {
    // Sessions with no name yet are skipped. Each named player gets the line in the channel's
    // colour, between chdiv and chudiv tags.
    for (demo_session *p : world.players) {
        if (p->name.empty())
            continue;
        tag(*p, "chdiv", channel);
        p->send(colour_of(channel) + "[" + channel + "] " + who + ": " + text + "\x1b[0m\r\n");
        tag(*p, "chudiv", "");
    }
}

// Content replaces what a popup showed: divert, text, undivert.
void fill(demo_session &s, const std::string &window, const std::string &text) {
    tag(s, "divert", window);
    s.send(text);
    tag(s, "undivert", "");
}

std::string who_text(const demo_world &world) {
    std::string t = "\x1b[1m\x1b[37mPlayers in Varnholm\x1b[0m\r\n";
    for (const demo_session *p : world.players)
        if (!p->name.empty())
            t += "  \x1b[32m" + p->name + "\x1b[0m\r\n";
    return t;
}

std::string score_text(const demo_session &s) {
    // The session's room index picks the room name; the rest of the sheet is fixed.
    const auto &room = demo_world::rooms()[static_cast<std::size_t>(s.room)];
    return "\x1b[1m\x1b[36m" + s.name +
           ", wanderer of Varnholm\x1b[0m\r\n"
           "Level      \x1b[1m3\x1b[0m\r\n"
           "Strength   \x1b[1m14\x1b[0m   Wisdom   \x1b[1m12\x1b[0m\r\n"
           "Dexterity  \x1b[1m13\x1b[0m   Charm    \x1b[1m11\x1b[0m\r\n"
           "Silver     \x1b[33m27\x1b[0m\r\n"
           "Standing in \x1b[36m" +
           std::string(room.name) + "\x1b[0m\r\n";
}

// Long lines that are meant to be read side to side, not wrapped.
std::string news_text() {
    return "\x1b[1mVillage notice board\x1b[0m\r\n"
           "| Date  | Notice                                                                     "
           "|\r\n"
           "| Spr 3 | The mill will grind rye for everyone on the third day of the week, bring "
           "sacks |\r\n"
           "| Spr 5 | Lost: one grey goose answering to 'Pip'. Reward at the tavern, ask for "
           "Garrick |\r\n"
           "| Spr 9 | The temple bell will be recast; expect the smithy to be busy and loud all "
           "week |\r\n";
}

// except is the session entering or leaving. Only the other sessions with an open who popup are
// refilled.
void refresh_who_lists(demo_world &world, const demo_session *except) {
    for (demo_session *p : world.players)
        if (p != except && is_open(*p, "who"))
            fill(*p, "who", who_text(world));
}

} // namespace

void demo_channels_tick(demo_world &world) {
    channel_state &c = state();
    // At most one line is said per call. Missed intervals are not made up, because next counts
    // from now.
    if (clock_type::now() < c.next)
        return;
    c.next = clock_type::now() + kChatter;
    // spoken counts every line ever said, and the modulo over the 8 entries wraps it; the ninth
    // chatter repeats the first line.
    const line &l = kLines[c.spoken++ % (sizeof kLines / sizeof kLines[0])];
    say_on(world, l.channel, l.who, l.text);
}

void demo_channels_entered(demo_world &world, demo_session &s) {
    // name, title, columns and rows, refresh command, options. The newest
    // window is the client's first (Control-1): the character sheet.
    tag(s, "window_create", "news\nNotice Board\n60 6\nnews\nnowrap");
    tag(s, "window_create", "who\nWho is Playing\n24 10\nwho\n");
    tag(s, "window_create", "score\nCharacter Sheet\n40 8\nscore\n");
    // No popup counts as open until the client reports it with "vylwindow open".
    state().open.erase(&s);
    refresh_who_lists(world, &s);
}

void demo_channels_left(demo_world &world, const demo_session *gone) {
    // The entry is erased before the refresh, and gone is passed as except, so it receives
    // nothing.
    state().open.erase(gone);
    refresh_who_lists(world, gone);
}

bool demo_channels_command(demo_world &world, demo_session &s, const std::string &word,
                           const std::string &rest) {
    // Takes "open <name>" or "close <name>"; "open who" marks who as open. Any other verb is
    // accepted and ignored.
    if (word == "vylwindow") {
        const std::size_t space = rest.find(' ');
        const std::string what = rest.substr(0, space);
        const std::string window = space == std::string::npos ? "" : rest.substr(space + 1);
        if (what == "open")
            state().open[&s].insert(window);
        else if (what == "close")
            state().open[&s].erase(window);
        return true;
    }
    // A channel name followed by text sends it on that channel to every named player in the world.
    for (const char *channel : kChannels) {
        if (word != channel)
            continue;
        if (rest.empty())
            s.send("Say what on " + word + "?\r\n");
        else
            say_on(world, word, s.name, rest);
        return true;
    }
    if (word == "score") {
        // With the popup open, the sheet replaces the popup's content; otherwise it is printed in
        // the main text.
        if (is_open(s, "score"))
            fill(s, "score", score_text(s));
        else
            s.send(score_text(s));
        return true;
    }
    if (word == "news") {
        if (is_open(s, "news"))
            fill(s, "news", news_text());
        else
            s.send(news_text());
        return true;
    }
    // who without an open popup falls through to return false, like any unmatched word.
    if (word == "who" && is_open(s, "who")) {
        fill(s, "who", who_text(world));
        return true;
    }
    return false;
}
