// Where server text goes: the main display, the popup window named by
// "append"/"divert", and the channel window while "chdiv" is in force.
// Display-free; the main window feeds it and the stream parser's text runs
// pass through it.
#pragma once

#include "host/text_target.h"

// The popup windows by name (the popup manager).
class popup_directory {
  public:
    virtual ~popup_directory() = default;
    virtual text_target *find_popup(const char *name) = 0;
};

// The channel window.
class channel_sink {
  public:
    virtual ~channel_sink() = default;
    virtual void set_divert_channel(const char *name) = 0;
    virtual void clear_divert_channel() = 0;
    virtual void channel_display_socket_data(const char *run, int len) = 0;
    // True when diverted channel text is also shown in the main display
    // (the channel window is off, or duplicates are on).
    virtual bool duplicate_to_main() = 0;
};

// Where a run of server text went.
enum class text_destination { main, popup, channel };

// Hears every run of server text after its display took it (the speech
// output). The client's own messages and the echo of typed lines are
// written to the displays directly and never pass here.
class server_text_listener {
  public:
    virtual ~server_text_listener() = default;
    virtual void server_text(text_destination where, const char *run, int len) = 0;
};

// Stands between server text and the main display: it may hold text back,
// leave some out or colour it (the player's triggers, gags and highlights),
// and passes the rest on to `main`.
class main_text_filter {
  public:
    virtual ~main_text_filter() = default;
    virtual void filter_main_text(const char *run, int len, text_target &main) = 0;
    // Text the channel window took (it never passes filter_main_text
    // unless it is duplicated into the main display).
    virtual void channel_text(const char *run, int len) {
        (void)run;
        (void)len;
    }
};

class text_router {
  public:
    explicit text_router(text_target &main);

    void set_popups(popup_directory *p) { popups = p; }
    void set_channels(channel_sink *c) { channels = c; }
    void set_listener(server_text_listener *l) { listener = l; }
    server_text_listener *get_listener() const { return listener; }
    void set_main_filter(main_text_filter *f) { main_filter = f; }

    void display_socket_data(const char *run, int len);

    // Later text goes to the named popup; a diversion also clears it first.
    // An unknown name sends output back to the main display with a message.
    void vy_append(const char *popup_name);
    void vy_unappend();
    void vy_divert(const char *popup_name);
    void vy_undivert();
    void channel_divert(const char *channel_name);
    void channel_undivert();

    // A popup display is going away: nothing may write to it afterwards.
    void forget(text_target *target);
    // Back to the main display without ending anything (disconnect).
    void reset();

    text_target &output() const { return *output_display; }
    text_target &main() const { return main_display; }
    bool is_diverted() const { return output_display != &main_display; }
    bool channel_diverted() const { return channel_is_diverted; }

  private:
    void popup_not_found();
    void route_to_popup(const char *name, bool replace);
    void to_main(const char *run, int len);

    text_target &main_display;
    text_target *output_display;
    popup_directory *popups = nullptr;
    channel_sink *channels = nullptr;
    server_text_listener *listener = nullptr;
    main_text_filter *main_filter = nullptr;
    bool channel_is_diverted = false;
};
