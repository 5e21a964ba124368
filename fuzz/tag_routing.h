// The tag dispatch and the routing of server text driven by arbitrary bytes,
// shared by the libFuzzer target and the replay test. run_tag_routing
// returns an empty string when every check held, else a description of the
// first broken one.
//
// Input: 2 header bytes, then the stream.
//   0 chunk size
//   1 bit 0: the popup windows "a", "b" and "who" exist; bit 1: the channel
//     window exists; bit 2: it shows diverted text in the main display too
// The stream parser hands its text runs to the text router and its tags to
// the tag router, which has the main window's routing tags (append,
// unappend, divert, undivert, chdiv, chudiv) and these stand-ins for the
// rest of the client: "open" and "close" make and destroy the popup named by
// their argument, "dup" toggles the channel window's duplicate setting,
// "reset" is a disconnect; "dirs" has two receivers, and "bf<n>" and "b<n>"
// go to the two button families.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/tag_router.h"
#include "host/text_router.h"
#include "net/orvo_stream_parser.h"

namespace tag_routing {

using checker = fuzz_checker;

// Who received what during one text run or one tag.
struct journal {
    std::vector<const void *> receivers;
    std::string last_call;
};

// A display that notes every call and must never be called once closed.
class display : public text_target {
  public:
    display(std::string name, journal &j, checker &c) : name(std::move(name)), j_(j), c_(c) {}

    void display_socket_data(const char *run, int len) override {
        call("text");
        j_.receivers.push_back(this);
        received.append(run, static_cast<size_t>(len));
    }
    void write(const char *text) override {
        call("write");
        messages += text;
    }
    void reset_colors() override { call("reset_colors"); }
    void refresh_text() override { call("refresh_text"); }
    void clear_for_diversion() override { call("clear_for_diversion"); }
    void end_diversion() override { call("end_diversion"); }
    void end_append() override { call("end_append"); }
    void start_colorflash(const char *) override { call("start_colorflash"); }

    std::string name;
    bool open = true;
    std::string received, messages;

  private:
    void call(const char *what) {
        if (!open)
            c_.fail("a closed popup was called: " + std::string(what));
        j_.last_call = what;
    }
    journal &j_;
    checker &c_;
};

class popups : public popup_directory {
  public:
    std::map<std::string, display *> by_name;
    text_target *find_popup(const char *name) override {
        auto it = by_name.find(name);
        return it == by_name.end() ? nullptr : it->second;
    }
};

class channels : public channel_sink {
  public:
    explicit channels(journal &j) : j_(j) {}
    void set_divert_channel(const char *) override {}
    void clear_divert_channel() override {}
    void channel_display_socket_data(const char *run, int len) override {
        j_.receivers.push_back(this);
        received.append(run, static_cast<size_t>(len));
    }
    bool duplicate_to_main() override { return duplicate; }

    bool duplicate = false;
    std::string received;

  private:
    journal &j_;
};

class harness : public stream_parser_sink {
  public:
    harness(uint8_t flags, checker &c)
        : c_(c), main_("main", j_, c), router_(main_), chans_(j_), popups_attached_(flags & 1),
          channels_attached_(flags & 2) {
        if (popups_attached_) {
            router_.set_popups(&dir_);
            for (const char *name : {"a", "b", "who"})
                open_popup(name);
        }
        if (channels_attached_)
            router_.set_channels(&chans_);
        chans_.duplicate = flags & 4;
        add_tags();
    }

    void display_socket_data(const char *run, int len) override;
    void process_tagged_data(const char *name, const char *args, int len) override;
    void ring_bell() override {}
    void enable_local_echo() override {}
    void disable_local_echo() override {}

    void finish();

  private:
    void add_tags();
    void open_popup(const std::string &name);
    void close_popup(const std::string &name);
    void route(const char *name, bool divert);
    void end_route(bool divert);
    void check_parsers(const char *args);

    checker &c_;
    journal j_;
    display main_;
    text_router router_;
    tag_router tags_;
    popups dir_;
    channels chans_;
    bool popups_attached_, channels_attached_;
    std::vector<std::unique_ptr<display>> all_; // closed ones too, to catch late calls
    std::vector<std::string> names_;            // the names the tag router was given
    text_target *expected_ = &main_; // where text must go while not diverted to a channel
    std::vector<std::string> calls_; // receivers of the tag being dispatched
    size_t delivered_ = 0;           // bytes every receiver together must hold
};

inline void harness::open_popup(const std::string &name) {
    if (!popups_attached_)
        return;
    close_popup(name);
    all_.push_back(std::make_unique<display>(name, j_, c_));
    dir_.by_name[name] = all_.back().get();
}

// The popup manager destroys the window and tells the router to forget it.
inline void harness::close_popup(const std::string &name) {
    auto it = dir_.by_name.find(name);
    if (it == dir_.by_name.end())
        return;
    it->second->open = false;
    router_.forget(it->second);
    if (expected_ == it->second)
        expected_ = &main_;
    dir_.by_name.erase(it);
}

// A known popup takes the text that follows (a diversion clears it first);
// an unknown name leaves the text in the main display and says so there.
inline void harness::route(const char *name, bool divert) {
    auto it = popups_attached_ ? dir_.by_name.find(name) : dir_.by_name.end();
    size_t before = main_.messages.size();
    j_.last_call.clear();
    divert ? router_.vy_divert(name) : router_.vy_append(name);
    if (it != dir_.by_name.end()) {
        expected_ = it->second;
        if ((j_.last_call == "clear_for_diversion") != divert)
            c_.fail(divert ? "a diversion did not clear its popup" : "an append cleared its popup");
    } else {
        expected_ = &main_;
        if (main_.messages.find("Sorry, no popup window by that name has been defined.", before) ==
            std::string::npos)
            c_.fail("an unknown popup name went by without a message");
    }
}

// The display that held the text is told which kind of routing ended.
inline void harness::end_route(bool divert) {
    j_.last_call.clear();
    divert ? router_.vy_undivert() : router_.vy_unappend();
    if (j_.last_call != (divert ? "end_diversion" : "end_append"))
        c_.fail("the end of a routing was not told to its display");
    expected_ = &main_;
}

inline void harness::add_tags() {
    auto add = [this](const char *name, tag_router::receiver r) {
        names_.push_back(name);
        tags_.add(name, std::move(r));
    };
    add("append", [this](const char *a, int) { route(a, false); });
    add("divert", [this](const char *a, int) { route(a, true); });
    add("unappend", [this](const char *, int) { end_route(false); });
    add("undivert", [this](const char *, int) { end_route(true); });
    add("chdiv", [this](const char *a, int) { router_.channel_divert(a); });
    add("chudiv", [this](const char *, int) { router_.channel_undivert(); });
    add("open", [this](const char *a, int) { open_popup(a); });
    add("close", [this](const char *a, int) { close_popup(a); });
    add("dup", [this](const char *, int) { chans_.duplicate = !chans_.duplicate; });
    add("reset", [this](const char *, int) {
        router_.reset();
        expected_ = &main_;
    });
    add("dirs", [this](const char *, int) { calls_.push_back("dirs 1"); });
    add("dirs", [this](const char *, int) { calls_.push_back("dirs 2"); });
    tags_.set_fkey_family(
        [this](const char *name, const char *) { calls_.push_back(std::string("bf ") + name); });
    tags_.set_hint_family(
        [this](const char *name, const char *) { calls_.push_back(std::string("b ") + name); });
}

// Each run reaches one display, the one the tags chose, or the channel
// window while a channel diversion lasts (and the main display too when the
// channel window says so), whole.
inline void harness::display_socket_data(const char *run, int len) {
    if (&router_.output() != expected_)
        c_.fail("the router's output differs from what the tags chose");
    std::vector<const void *> want;
    if (router_.channel_diverted() && channels_attached_) {
        want.push_back(&chans_);
        if (chans_.duplicate)
            want.push_back(&main_);
    } else {
        want.push_back(expected_);
    }
    j_.receivers.clear();
    router_.display_socket_data(run, len);
    if (j_.receivers != want)
        c_.fail("a text run went to the wrong displays");
    delivered_ += static_cast<size_t>(len) * want.size();
}

inline void harness::process_tagged_data(const char *name, const char *args, int len) {
    if (std::strlen(args) > static_cast<size_t>(len))
        c_.fail("tag arguments longer than their count");
    bool named = false;
    for (const std::string &n : names_)
        named = named || n == name;
    calls_.clear();
    bool taken = tags_.dispatch(name, args, len);
    if (named) {
        if (!taken)
            c_.fail("a known tag was not taken");
        if (std::strcmp(name, "dirs") == 0 &&
            calls_ != std::vector<std::string>{"dirs 1", "dirs 2"})
            c_.fail("the receivers of one tag did not all run in order");
        else if (std::strcmp(name, "dirs") != 0 && !calls_.empty())
            c_.fail("a known tag also went to a button family");
    } else if (calls_.size() != (taken ? 1u : 0u)) {
        c_.fail("dispatch's answer disagrees with the receivers that ran");
    } else if (taken && (name[0] != 'b' || calls_[0].substr(calls_[0].find(' ') + 1) != name)) {
        c_.fail("a button family got a tag that is not its own");
    }
    check_parsers(args);
}

// The parsers of the main window's own tags, on whatever arguments came.
inline void harness::check_parsers(const char *args) {
    dirs_args d = parse_dirs(args);
    if (d.power < -1 || d.power > 1 || d.mask < -1 || d.mask > 0x3FF)
        c_.fail("dirs parsed out of range");
    const char *rest = nullptr;
    parse_event(args, &rest);
    if (rest && (rest < args || rest > args + std::strlen(args)))
        c_.fail("event arguments point outside the tag");
    std::string player = login_player_name(args);
    if (player.find('\n') != std::string::npos ||
        std::strncmp(player.c_str(), args, player.size()) != 0)
        c_.fail("login name is not the first line of the arguments");
}

inline void harness::finish() {
    bool open_output = &router_.output() == &main_;
    for (const auto &entry : dir_.by_name)
        open_output = open_output || entry.second == &router_.output();
    if (!open_output)
        c_.fail("the router's output is neither the main display nor an open popup");
    size_t held = main_.received.size() + chans_.received.size();
    for (const auto &p : all_)
        held += p->received.size();
    if (held != delivered_)
        c_.fail("text was lost or doubled on its way");
}

} // namespace tag_routing

inline std::string run_tag_routing(const uint8_t *data, size_t size) {
    using namespace tag_routing;
    checker c;
    harness h(input_header<2>(data, size)[1], c);
    orvo_stream_parser parser(h);
    feed_stream<2>(parser, data, size);
    h.finish();
    return c.failure;
}
