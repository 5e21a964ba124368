/*
 * Connects the automation engine to the running client. Lines the player types go first through
 * run_client_command and then through the aliases, and the commands they yield are sent at once or
 * one batch per tick. Server text for the main display goes through the intake, whose
 * display_adapter shows it in the main window and hands what each line set off back to line_done.
 * The definitions file follows the current profile: switching profile saves to the old path before
 * the new file loads, and the file is also saved on save, on exit and after the editor closes.
 */
#include "automation/automation_subsystem.h"

#include "host/feature_registry.h"

#include <chrono>

#include "automation/automation_command.h"
#include "config/vyconfig.h"
#include "host/action_table.h"

// The intake's output into the main display, and what a line set off back
// into the subsystem.
class automation_subsystem::display_adapter : public intake_display {
  public:
    explicit display_adapter(automation_subsystem &owner) : owner_(owner) {}
    // Set by filter_main_text before each feed, because the main target comes with each run; until
    // it is set, output is dropped.
    text_target *main = nullptr;

    void show(const char *raw, size_t length) override {
        if (main && length > 0)
            main->display_socket_data(raw, static_cast<int>(length));
    }
    void highlight(int rgb) override {
        if (main)
            main->highlight(rgb);
    }
    void line_done(const line_outcome &outcome, const std::string &line) override {
        owner_.line_done(outcome, line);
    }

  private:
    automation_subsystem &owner_;
};

automation_subsystem::automation_subsystem(client_host &host, automation_effects &effects,
                                           clock_fn clock)
    : host_(host), effects_(effects), clock_(std::move(clock)), intake_(engine_),
      adapter_(std::make_unique<display_adapter>(*this)) {
    // From here the host passes main-window text through filter_main_text; the destructor undoes
    // this so the host never calls a destroyed subsystem.
    host_.text().set_main_filter(this);
    // The profile named at start-up was made current before the main window
    // and its subsystems existed.
    on_prefs_refreshed();
}

automation_subsystem::~automation_subsystem() {
    host_.text().set_main_filter(nullptr);
}

// An injected clock, when given, replaces the steady clock, whose milliseconds do not jump when
// the wall clock is changed.
int64_t automation_subsystem::now() const {
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------- the file

void automation_subsystem::use_file(const std::string &path) {
    // The same profile coming round again keeps the definitions in memory; an empty path is let
    // through so that the clear below still runs.
    if (path == path_ && !path.empty())
        return;
    // Written to the old path before path_ changes, so edits to the profile being left are not
    // lost.
    save();
    path_ = path;
    if (path_.empty()) {
        engine_.clear();
        engine_.modified = false;
        loaded_ = automation_load::none;
        return;
    }
    loaded_ = load_automation_file(engine_, path_);
    engine_.prepare();
    if (loaded_ == automation_load::damaged)
        host_.display_message("\nSome of your aliases and triggers could not be read; the rest "
                              "are in use, and the old file is kept beside the new one.\n");
}

bool automation_subsystem::save() {
    if (path_.empty())
        return true;
    if (save_automation_file(engine_, path_, loaded_))
        return true;
    host_.display_message("\nYour aliases and triggers could not be saved.\n");
    return false;
}

void automation_subsystem::on_prefs_refreshed() {
    vyconfig *profile = VyConfig::current_config();
    const char *dir = global_config_directory_path;
    if (!profile || !dir || profile->name.empty())
        return; // the unnamed profile before a login keeps what is defined
    follow_notify_setting(VyConfig::GetNotifyBackground());
    use_file(automation_file_path(dir, profile->name));
}

void automation_subsystem::on_setting_changed(vyconfig_option option, int value) {
    if (option == vyconfig_option::notify_background)
        follow_notify_setting(value);
}

// Every line must reach line_done for the tell check to see it; a partly gathered channel line is
// dropped so it is not joined to later text.
void automation_subsystem::follow_notify_setting(int on) {
    notify_background_ = on != 0;
    intake_.report_every_line(notify_background_);
    channel_line_.clear();
}

void automation_subsystem::on_save() {
    save();
}

void automation_subsystem::on_exit() {
    save();
}

// ---------------------------------------------------------------- the player's lines

void automation_subsystem::register_actions(action_table &table) {
    actions_ = &table;
    table.set(
        action_id::toggle_notifications,
        [] { VyConfig::SetNotifyBackground(!VyConfig::GetNotifyBackground()); },
        [] { return VyConfig::GetNotifyBackground(); });
    // What the dialog changed is written at once.
    table.set(action_id::automation_dialog, [this] {
        effects_.open_editor(engine_);
        save();
    });
}

void automation_subsystem::register_ui(feature_registry &ui) {
    register_automation_ui(ui);
}

void register_automation_ui(feature_registry &ui) {
    // After the speech switches of the Preferences menu.
    ui.add_menu_item("&Preferences", 2650,
                     menu_check(12458, "&Notify Channel Text and Tells in the Background",
                                action_id::toggle_notifications));
    ui.add_menu_item(
        "&Preferences", 2650,
        menu_normal(12459, "Aliases and Triggers\u2026", action_id::automation_dialog));
    for (const std::string &line : automation_help_lines())
        ui.add_command_help("Client commands for aliases, triggers, highlights and gags:", line);
}

void automation_subsystem::say(const std::vector<std::string> &messages) {
    for (const std::string &m : messages)
        host_.display_message(("\n" + m).c_str());
    if (!messages.empty())
        host_.display_message("\n");
}

bool automation_subsystem::run_client_command(const std::string &line) {
    messages_.clear();
    if (!run_automation_command(engine_, line, messages_))
        return false;
    parsed_automation_command c = parse_automation_command(line);
    // A gag command with no arguments also reports how many lines the gags have hidden.
    if (c.verb == automation_verb::gag && c.args.empty())
        messages_.push_back(std::to_string(engine_.gagged_lines()) +
                            " lines hidden by gags so far.");
    say(messages_);
    return true;
}

bool automation_subsystem::take_player_command(const char *line) {
    const std::string text = line;
    if (run_client_command(text))
        return true;
    // With no aliases and nothing queued, the line goes to the host as it is.
    if (engine_.aliases().empty() && engine_.waiting() == 0)
        return false;
    const size_t before = engine_.waiting();
    messages_.clear();
    if (!engine_.expand(text, messages_)) {
        say(messages_);
        return true;
    }
    // A line no alias took, with nothing before it, goes the usual way.
    if (before == 0 && engine_.waiting() == 1) {
        outgoing_command only;
        engine_.take_command(only);
        // The line came out unchanged, so the host handles it as if no alias existed.
        if (only.text == text)
            return false;
        dispatch(only, false);
        return true;
    }
    // Behind commands still waiting, the line waits its turn for the tick.
    if (before == 0)
        send_waiting(kCommandsPerTick);
    // When commands were already waiting, this line's commands wait for on_tick; otherwise an
    // alias of 45 commands sends 20 now, 20 on the next tick and 5 on the tick after.
    return true;
}

void automation_subsystem::on_interrupt() {
    engine_.drop_waiting();
}

// The loop also ends early once take_command finds the queue empty.
void automation_subsystem::send_waiting(int at_most) {
    outgoing_command c;
    for (int i = 0; i < at_most && engine_.take_command(c); i++)
        dispatch(c, false);
}

// A client command of the automation runs here; any other goes to the main
// window, which knows the rest. Server text from a trigger goes out as it
// stands (a capture never becomes a client command), echoed so the player
// sees what the trigger did.
void automation_subsystem::dispatch(const outgoing_command &command, bool from_trigger) {
    if (command.client) {
        if (!run_client_command(command.text))
            host_.handle_async_control_command(command.text.c_str(), 0);
    } else if (from_trigger) {
        host_.send_server_text(command.text.c_str(), 1);
    } else {
        host_.handle_async_control_command(command.text.c_str(), 0);
    }
}

// ---------------------------------------------------------------- server text

void automation_subsystem::filter_main_text(const char *run, int len, text_target &main) {
    if (len <= 0)
        return;
    // With no triggers, nothing held and notifications off, the text goes straight to the window
    // instead of being held a line at a time.
    if (engine_.triggers().empty() && !intake_.pending() && !notify_background_) {
        main.display_socket_data(run, len);
        return;
    }
    // New text restarts the count of quiet ticks that on_tick uses to force out a prompt.
    quiet_ticks_ = 0;
    adapter_->main = &main;
    intake_.feed(run, static_cast<size_t>(len), now(), *adapter_);
}

void automation_subsystem::line_done(const line_outcome &outcome, const std::string &line) {
    // A line's messages come first, then its commands, then its sounds, then the notification.
    for (const std::string &m : outcome.messages)
        host_.display_message(("\n" + m + "\n").c_str());
    for (const outgoing_command &c : outcome.commands)
        dispatch(c, true);
    // Sounds play only once register_actions has supplied the action table.
    if (actions_)
        for (const std::string &s : outcome.sounds)
            actions_->run(action_id::sound_test, s.c_str());
    // A tell, in the words games use for one, when the player asked for them.
    if (outcome.notify || (notify_background_ && line.find(" tells you") != std::string::npos))
        effects_.notify(line);
}

void automation_subsystem::channel_text(const char *run, int len) {
    if (!notify_background_ || len <= 0)
        return;
    // Text is gathered up to the line feed; past kMaxChannelLine characters the rest of the line
    // is dropped, but the line still ends at its feed.
    for (int i = 0; i < len; i++) {
        if (run[i] != '\n') {
            if (channel_line_.size() < kMaxChannelLine)
                channel_line_.push_back(run[i]);
            continue;
        }
        std::string line = text_without_escapes(channel_line_.data(), channel_line_.size());
        channel_line_.clear();
        // A line that is empty or holds only spaces gives no notification.
        if (line.find_first_not_of(' ') != std::string::npos)
            effects_.notify(line);
    }
}

void automation_subsystem::on_tick(int) {
    if (engine_.waiting() > 0)
        send_waiting(kCommandsPerTick);
    // With kPromptTicks at 3, a prompt followed by no further text is forced out on the third tick
    // after it.
    if (intake_.pending() && ++quiet_ticks_ >= kPromptTicks) {
        quiet_ticks_ = 0;
        intake_.force(now(), *adapter_);
    }
}

bool automation_subsystem::needs_tick() {
    // Ticks are wanted only while commands wait or a line is held back.
    return engine_.waiting() > 0 || intake_.pending();
}
