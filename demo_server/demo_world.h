// The demo world: a handful of rooms, players who can walk and talk, and
// the login conversation of the real game.
#pragma once

#include <string>
#include <vector>

class demo_world;

class demo_session {
  public:
    explicit demo_session(demo_world &world);

    // Feeds bytes received from the client.
    void receive(const char *data, size_t len);
    // Text for the player; a semicolon in text is sent doubled so that the
    // client does not take it for the start of a tag (ANSI escapes too).
    void send(const std::string &text);

    std::string out;      // bytes waiting to be sent
    bool closing = false; // close after sending what is queued
    std::string name;
    std::string identifier;
    int room = 0;

  private:
    enum stage { ask_name, ask_password, playing };

    void handle_line(const std::string &line);
    void handle_login_line(const std::string &line);
    void handle_command(const std::string &line);
    void send_tag(const std::string &name, const std::string &args);
    void look();
    void scan();
    void walk(int direction);
    void offer_update(const std::string &how);
    void recall();
    void quit(const std::string &how);

    demo_world &world_;
    stage stage_ = ask_name;
    std::string pending_;
};

class demo_world {
  public:
    struct room {
        const char *name;
        const char *description;
        int exits[6]; // north, east, south, west, up, down; -1 where there is no way
    };

    static const std::vector<room> &rooms();

    void enter(demo_session *s);
    void leave(demo_session *s);
    // Sends text to everyone in the room except `except`.
    void tell_room(int room, const std::string &text, const demo_session *except);
    std::vector<demo_session *> players;
    // Where the web site keeps a newer copy of the client (a path such as
    // "client/varnholm"); empty when there is none to offer.
    std::string update_path;
    // What that copy is, for the player reading the offer.
    std::string update_what = "a signed copy of the Varnholm client";
};

// Where "recall" takes a player, and where everyone starts.
constexpr int kRecallRoom = 0;

// Telnet bytes the server uses.
namespace telnet {
constexpr char IAC = '\xff';
constexpr char DO = '\xfd';
constexpr char DONT = '\xfe';
constexpr char ECHO = '\x01';
} // namespace telnet
