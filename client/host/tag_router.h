// Server tags to their receivers, by exact name. The stream parser hands
// every complete tag to dispatch(); subsystems add their own receivers at
// start-up, so the router knows no windows and is tested as a table of
// byte strings.
#pragma once

#include <functional>
#include <string>
#include <vector>

class tag_router {
  public:
    using receiver = std::function<void(const char *args, int len)>;
    // The numbered button families receive the whole name ("bf3", "b12").
    using family_receiver = std::function<void(const char *name, const char *args)>;

    // Names compare byte for byte, case included. A name may have several
    // receivers (the map and the direction buttons both take "dirs"); they
    // run in the order they were added.
    void add(const char *name, receiver r);
    // "bf<n>" with n > 0 (read as atoi reads it).
    void set_fkey_family(family_receiver r) { fkey_family = std::move(r); }
    // "b<n>" with n > 0, tested after every named tag and the "bf" family.
    void set_hint_family(family_receiver r) { hint_family = std::move(r); }

    // Null args arrive as the empty text. Returns false when nobody took the
    // tag (unknown names are ignored without a message).
    bool dispatch(const char *name, const char *args, int len) const;

    bool knows(const char *name) const;

  private:
    struct entry {
        std::string name;
        std::vector<receiver> receivers;
    };
    std::vector<entry> entries;
    family_receiver fkey_family;
    family_receiver hint_family;
};

// ---- The tags the main window answers itself, parsed without a window.

// "dirs": power is 1 for "on", 0 for "off", -1 when the first word is
// neither; mask is the 10-bit exit mask of the second word, or -1.
struct dirs_args {
    int power = -1;
    int mask = -1;
};
dirs_args parse_dirs(const char *args);

enum class server_event { none, colorflash, vypong, newcreate, logoff };
// rest is the text from the second word (the colour flash's arguments).
server_event parse_event(const char *args, const char **rest);

// "login": the player's name is the first line of the arguments.
std::string login_player_name(const char *args);
