// Speech output as a part of the client: every line written to the main
// display goes to the voice while "Speak incoming text" is on, and the
// reading keys speak the scrollback, the vitals, the map and the group on
// request. Without a speech service the feature says so once in the main
// display and stays off. No toolkit: the voice is a speech_output.
#pragma once

#include "app/client_subsystem.h"
#include "speech/speech_output.h"
#include "speech/speech_text.h"
#include "status/group_paint.h"
#include "status/vital_stats.h"

#include <functional>
#include <memory>
#include <string>

class client_host;

class speech_subsystem : public client_subsystem {
  public:
    using output_factory = std::function<std::unique_ptr<speech_output>()>;
    speech_subsystem(client_host &host, output_factory make_output);

    void register_tags(tag_router &) override;
    void register_actions(action_table &) override;
    void on_tick(int ms) override;
    void on_setting_changed(vyconfig_option, int value) override;
    void on_prefs_refreshed() override;
    void on_disconnect() override;
    void on_exit() override;

    // Plain text as written to the main display (escapes already taken out
    // by the display's interpreter; the cleaning takes out any left).
    void text_written(const char *text, std::size_t length);

    // The reading keys.
    void stop();
    void repeat_last();
    void read_previous();
    void read_next();
    void read_vitals();
    void read_map();
    void read_group();

    bool speaking_enabled() const { return enabled; }
    bool available() const { return state != voice_state::failed; }

  private:
    enum class voice_state { closed, open, failed };
    bool ensure_open();
    void set_enabled(bool on);
    // Speaks now, before anything queued (a reading key).
    void say_now(const std::string &text);
    void take_lines();

    client_host &host;
    output_factory make_output;
    std::unique_ptr<speech_output> voice;
    voice_state state = voice_state::closed;
    bool enabled = false;
    bool writing_message = false; // our own notice about the voice

    speech_line_splitter splitter;
    speech_queue queue;
    reading_cursor cursor;
    std::vector<std::string> fresh; // lines split but not yet taken
    int quiet_ms = 0;               // since text last arrived
    bool partial_pending = false;

    vital_stats vitals;
    bool have_hp = false;
    std::string area;
    int exit_mask = -1;
    std::vector<hpbar_display_data> group;
};
