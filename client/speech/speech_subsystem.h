// Speech output as a part of the client: every line of server text that
// reaches the main display goes to the voice while "Speak incoming text" is
// on, and what the server sends to popups and channels too while the player
// also asked for that; the reading keys speak the scrollback, the vitals,
// the map and the group on request. The client's own messages and the echo
// of typed lines never pass the text routing's listener, so they are not
// spoken (and a password typed while echo is off cannot be). Without a
// speech service the feature says so once in the main display and stays
// off. No toolkit: the voice is a speech_output.
#pragma once

#include "host/client_subsystem.h"
#include "host/text_router.h"
#include "speech/speech_output.h"
#include "speech/speech_text.h"
#include "status/group_paint.h"
#include "status/vital_stats.h"

#include <functional>
#include <memory>
#include <string>

class client_host;
class feature_registry;

// The speech items of the Preferences menu, the reading keys and their
// lines of the keyboard help.
void register_speech_ui(feature_registry &ui);

class speech_subsystem : public client_subsystem, public server_text_listener {
  public:
    using output_factory = std::function<std::unique_ptr<speech_output>()>;
    speech_subsystem(client_host &host, output_factory make_output);
    ~speech_subsystem() override;

    void register_tags(tag_router &) override;
    void register_actions(action_table &) override;
    void register_ui(feature_registry &ui) override { register_speech_ui(ui); }
    void on_tick(int ms) override;
    // A partial line waits for quiet, or queued lines for the voice.
    bool needs_tick() override { return partial_pending || (enabled && voice && !queue.empty()); }
    void on_setting_changed(vyconfig_option, int value) override;
    void on_prefs_refreshed() override;
    void on_disconnect() override;
    void on_exit() override;

    // A run of server text as the text routing delivered it (escapes and
    // all; the cleaning takes them out).
    void server_text(text_destination where, const char *run, int len) override;

    // The reading keys.
    void stop();
    void repeat_last();
    void read_previous();
    void read_next();
    void read_vitals();
    void read_map();
    void read_group();

    bool speaking_enabled() const { return enabled; }
    bool speaking_diverted() const { return enabled && speak_diverted; }
    bool available() const { return state != voice_state::failed; }

  private:
    enum class voice_state { closed, open, failed };
    bool ensure_open();
    void set_enabled(bool on);
    // Speaks now, before anything queued (a reading key).
    void say_now(const std::string &text);
    void take_lines();
    // Splits what arrived for the main display while the voice was off,
    // for the reading cursor only.
    void catch_up();
    void keep_unread(const char *run, int len);

    client_host &host;
    output_factory make_output;
    std::unique_ptr<speech_output> voice;
    voice_state state = voice_state::closed;
    bool enabled = false;
    bool speak_diverted = false; // popups and channels too

    // Each stream of text has its own unfinished line: a prompt in the main
    // display is not joined to a line diverted to a popup.
    speech_line_splitter main_lines;
    speech_line_splitter diverted_lines;
    speech_queue queue;
    reading_cursor cursor;
    std::vector<std::string> fresh; // lines split but not yet taken
    // While the voice is off the main display's text is not split or
    // cleaned as it arrives (that would cost every player a share of the
    // intake): only its newest part is kept as it came, and a reading key
    // or the switch turning on splits it.
    std::string unread_main;
    int quiet_ms = 0; // since text last arrived
    bool partial_pending = false;

    vital_stats vitals;
    bool have_hp = false;
    std::string area;
    int exit_mask = -1;
    std::vector<hpbar_display_data> group;
};
