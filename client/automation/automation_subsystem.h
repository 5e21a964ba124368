// The player's aliases, triggers, highlights and gags in the running client:
// lines the player gives pass the aliases before anything else, server text
// for the main display passes the triggers a whole line at a time, and the
// definitions are read from and written to the profile's automation file.
// No toolkit: the desktop notification is behind automation_effects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_engine.h"
#include "automation/automation_file.h"
#include "automation/automation_intake.h"
#include "host/client_host.h"
#include "host/client_subsystem.h"
#include "host/text_router.h"

// What the automation asks of the desktop.
class automation_effects {
  public:
    virtual ~automation_effects() = default;
    // A desktop notification with this line of server text.
    virtual void notify(const std::string &text) { (void)text; }
    // The dialog that lists and edits the definitions.
    virtual void open_editor(automation_engine &engine) { (void)engine; }
};

// The automation's menu items and the help lines of its "//" commands.
void register_automation_ui(feature_registry &ui);

class automation_subsystem : public client_subsystem, public main_text_filter {
  public:
    // Commands of a long alias go out this many at a time, one batch a tick,
    // so that Control-C can still stop the rest.
    static constexpr int kCommandsPerTick = 20;
    // A line without its line feed waits this many ticks for the rest.
    static constexpr int kPromptTicks = 3;
    // A channel line longer than this is cut for its notification.
    static constexpr size_t kMaxChannelLine = 2000;

    using clock_fn = std::function<int64_t()>;

    automation_subsystem(client_host &host, automation_effects &effects, clock_fn clock = {});
    ~automation_subsystem() override;

    automation_engine &engine() { return engine_; }
    // Where the definitions are kept; empty for none (no profile, or a
    // name that cannot be a file). Loads the file there.
    void use_file(const std::string &path);
    bool save();

    // client_subsystem
    void register_actions(action_table &table) override;
    void register_ui(feature_registry &ui) override;
    bool take_player_command(const char *line) override;
    void on_interrupt() override;
    void on_tick(int ms) override;
    bool needs_tick() override;
    void on_prefs_refreshed() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_save() override;
    void on_exit() override;

    // main_text_filter
    void filter_main_text(const char *run, int len, text_target &main) override;
    void channel_text(const char *run, int len) override;

  private:
    class display_adapter;

    void send_waiting(int at_most);
    void dispatch(const outgoing_command &command, bool from_trigger);
    void say(const std::vector<std::string> &messages);
    void line_done(const line_outcome &outcome, const std::string &line);
    bool run_client_command(const std::string &line);
    int64_t now() const;
    void follow_notify_setting(int on);

    client_host &host_;
    automation_effects &effects_;
    clock_fn clock_;
    automation_engine engine_;
    automation_intake intake_;
    std::unique_ptr<display_adapter> adapter_;
    action_table *actions_ = nullptr;
    std::string path_;
    automation_load loaded_ = automation_load::none;
    int quiet_ticks_ = 0;
    std::vector<std::string> messages_;
    bool notify_background_ = false; // channel text and tells
    std::string channel_line_;
};
