/*
 * Routes each server tag by exact name to the receivers added for it, and falls back to two
 * numbered button families for names of the form "bf<n>" and "b<n>". Alongside it sit small
 * parsers for tags the main window handles itself: the "dirs" power word and exit mask, the server
 * event words and the login player name.
 */
#include "host/tag_router.h"

#include "util/util.h"

#include <cstdlib>
#include <cstring>

void tag_router::add(const char *name, receiver r) {
    if (!name || !r)
        return;
    for (entry &e : entries) {
        // Comparing the std::string with the raw name goes byte for byte, so a repeated name adds
        // a receiver to the existing entry instead of making a second entry.
        if (e.name == name) {
            e.receivers.push_back(std::move(r));
            return;
        }
    }
    entries.push_back({name, {std::move(r)}});
}

bool tag_router::knows(const char *name) const {
    // A null name matches nothing, so the answer is false.
    for (const entry &e : entries)
        if (name && std::strcmp(e.name.c_str(), name) == 0)
            return true;
    return false;
}

bool tag_router::dispatch(const char *name, const char *args, int len) const {
    if (!name)
        return false;
    if (!args) {
        args = "";
        len = 0;
    }
    // The first entry with the name runs all its receivers and ends the search; the families are
    // tried only when no entry has the name.
    for (const entry &e : entries) {
        if (std::strcmp(e.name.c_str(), name) != 0)
            continue;
        for (const receiver &r : e.receivers)
            r(args, len);
        return true;
    }
    if (name[0] != 'b')
        return false;
    // "bf<n>" are function-key buttons, "b<n>" hint buttons; n must be > 0,
    // so "bf0" and "bfx" go nowhere.
    if (name[1] == 'f') {
        // atoi reads "bf12" as 12 and "bfx" as 0. A "bf" name that fails here returns false and is
        // never offered to the hint family.
        if (std::atoi(name + 2) > 0 && fkey_family) {
            fkey_family(name, args);
            return true;
        }
    } else if (std::atoi(name + 1) > 0 && hint_family) {
        hint_family(name, args);
        return true;
    }
    return false;
}

dirs_args parse_dirs(const char *args) {
    dirs_args d;
    if (!args)
        return d;
    if (wordcmp(args, "on"))
        d.power = 1;
    else if (wordcmp(args, "off"))
        d.power = 0;
    const char *second = next_arg(args);
    // Each of the two characters carries five bits, 'A' being 0. Other
    // characters give other numbers: only the ten exit bits are kept, and a
    // negative mask shows no exits.
    if (second && second[0] && second[1] && second[1] != ' ' && second[1] != '\t' &&
        second[1] != '\n') {
        // For the second word "BC": ('B' - 'A') * 32 + ('C' - 'A') = 32 + 2 = 34.
        const int mask = (static_cast<unsigned char>(second[0]) - 'A') * 32 +
                         (static_cast<unsigned char>(second[1]) - 'A');
        d.mask = mask < 0 ? 0 : mask & 0x3FF;
    }
    return d;
}

server_event parse_event(const char *args, const char **rest) {
    if (rest)
        *rest = nullptr;
    if (!args)
        return server_event::none;
    if (wordcmp(args, "colorflash")) {
        if (rest)
            *rest = next_arg(args);
        return server_event::colorflash;
    }
    // These events must be the whole argument text, so "logoff now" gives none.
    if (std::strcmp(args, "vypong") == 0)
        return server_event::vypong;
    if (std::strcmp(args, "newcreate") == 0)
        return server_event::newcreate;
    if (std::strcmp(args, "logoff") == 0)
        return server_event::logoff;
    return server_event::none;
}

std::string login_player_name(const char *args) {
    if (!args)
        return {};
    const char *end = std::strchr(args, '\n');
    // For "Bob\nmore" this gives "Bob"; with no newline the whole text is the name.
    return end ? std::string(args, static_cast<size_t>(end - args)) : std::string(args);
}
