#include "speech/speech_subsystem.h"

#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/feature_registry.h"
#include "host/tag_router.h"

namespace {

// A prompt without a line feed is spoken once no more text came for this
// long: lines arriving over two ticks must not be cut in two.
constexpr int partial_line_wait_ms = 300;

// How much of the main display's text waits unsplit while the voice is off:
// far more than the reading cursor's lines, so the keys read the same lines
// as if everything had been split on arrival.
constexpr std::size_t unread_keep_bytes = 256 * 1024;

std::string payload(const char *args, int len) {
    return args && len > 0 ? std::string(args, std::size_t(len)) : std::string();
}

} // namespace

speech_subsystem::speech_subsystem(client_host &host, output_factory make_output)
    : host(host), make_output(std::move(make_output)) {
    host.text().set_listener(this);
}

speech_subsystem::~speech_subsystem() {
    if (host.text().get_listener() == this)
        host.text().set_listener(nullptr);
}

void speech_subsystem::register_tags(tag_router &tags) {
    tags.add("hp", [this](const char *args, int len) {
        vitals.display_hp(payload(args, len).c_str());
        have_hp = true;
    });
    tags.add("enemyhp", [this](const char *args, int len) {
        vitals.display_enemy_hp(payload(args, len).c_str(), status_options{});
    });
    tags.add("ncombat",
             [this](const char *, int) { vitals.display_enemy_hp("", status_options{}); });
    tags.add("dirs", [this](const char *args, int len) {
        dirs_args d = parse_dirs(payload(args, len).c_str());
        if (d.mask != -1)
            exit_mask = d.mask;
    });
    tags.add("areaname", [this](const char *args, int len) { area = payload(args, len); });
    tags.add("group", [this](const char *args, int len) {
        group = parse_group(payload(args, len).c_str());
    });
}

void speech_subsystem::register_actions(action_table &actions) {
    actions.set(
        action_id::toggle_speech, [] { VyConfig::SetSpeakIncoming(!VyConfig::GetSpeakIncoming()); },
        [] { return VyConfig::GetSpeakIncoming(); });
    actions.set(
        action_id::toggle_speak_diverted,
        [] { VyConfig::SetSpeakDiverted(!VyConfig::GetSpeakDiverted()); },
        [] { return VyConfig::GetSpeakDiverted(); });
    actions.set(action_id::speech_stop, [this] { stop(); });
    actions.set(action_id::speech_repeat, [this] { repeat_last(); });
    actions.set(action_id::speech_previous_line, [this] { read_previous(); });
    actions.set(action_id::speech_next_line, [this] { read_next(); });
    actions.set(action_id::speech_vitals, [this] { read_vitals(); });
    actions.set(action_id::speech_map, [this] { read_map(); });
    actions.set(action_id::speech_group, [this] { read_group(); });
}

void register_speech_ui(feature_registry &ui) {
    // After "Enable Sounds" in the Preferences menu.
    ui.add_menu_item("&Preferences", 2650,
                     menu_check(12423, "Speak Incoming &Text", action_id::toggle_speech));
    ui.add_menu_item(
        "&Preferences", 2650,
        menu_check(12429, "Speak Popup and Channel Text", action_id::toggle_speak_diverted));
    // Switch, stop, repeat (Control-L), the reading cursor and the spoken vitals ("E"),
    // map ("where") and group; after the shell's own lines of the help.
    const struct {
        int key;
        action_id action;
        const char *help;
    } keys[] = {
        {'T', action_id::toggle_speech, "speak incoming text on/off"},
        {'O', action_id::speech_stop, "stop speaking"},
        // "L", the last line: Control-R searches the history, as in shells.
        {'L', action_id::speech_repeat, "speak the last line again"},
        {'U', action_id::speech_previous_line, "speak the previous line"},
        {'N', action_id::speech_next_line, "speak the next line"},
        {'E', action_id::speech_vitals, "speak health, mana, movement and enemy"},
        {'W', action_id::speech_map, "speak the area name and exits"},
        {'G', action_id::speech_group, "speak the group"},
    };
    for (const auto &k : keys) {
        ui.bind_key(k.key, k.action);
        ui.add_help_line(1900, std::string("Control ") + char(k.key) + "         - " + k.help);
    }
}

bool speech_subsystem::ensure_open() {
    if (state == voice_state::open)
        return true;
    if (state == voice_state::failed)
        return false;
    std::string why;
    voice = make_output ? make_output() : nullptr;
    if (voice && voice->open(&why)) {
        state = voice_state::open;
        return true;
    }
    voice.reset();
    state = voice_state::failed;
    enabled = false;
    queue.clear();
    std::string msg = "Speech output is not available";
    if (!why.empty())
        msg += " (" + clean_speech_line(why.substr(0, 300)) + ")";
    msg += "; the client will not speak.\n";
    host.display_message(msg.c_str()); // said once
    return false;
}

void speech_subsystem::set_enabled(bool on) {
    if (on == enabled)
        return;
    if (on && !ensure_open())
        return;
    // What arrived while the voice was off is read by the keys, never
    // spoken late.
    catch_up();
    enabled = on;
    if (!on) {
        queue.clear();
        if (voice)
            voice->stop();
    }
}

void speech_subsystem::on_setting_changed(vyconfig_option option, int value) {
    if (option == vyconfig_option::speak_incoming)
        set_enabled(value != 0);
    else if (option == vyconfig_option::speak_diverted)
        speak_diverted = value != 0;
}

void speech_subsystem::on_prefs_refreshed() {
    speak_diverted = VyConfig::GetSpeakDiverted() != 0;
    set_enabled(VyConfig::GetSpeakIncoming() != 0);
}

void speech_subsystem::on_disconnect() {
    have_hp = false;
    vitals.reset();
    area.clear();
    exit_mask = -1;
    group.clear();
}

void speech_subsystem::on_exit() {
    if (host.text().get_listener() == this)
        host.text().set_listener(nullptr);
    if (voice)
        voice->stop();
    voice.reset();
}

void speech_subsystem::server_text(text_destination where, const char *run, int len) {
    if (!run || len <= 0)
        return;
    if (where == text_destination::main) {
        // Heard or not, the main display's lines are there for the reading
        // keys; unheard ones are split only when a key asks for them.
        if (!enabled) {
            keep_unread(run, len);
            return;
        }
        main_lines.feed(run, std::size_t(len), fresh);
    } else if (speaking_diverted()) {
        diverted_lines.feed(run, std::size_t(len), fresh);
    } else {
        // Never heard: no half line of it is kept for later either.
        diverted_lines.clear();
        return;
    }
    quiet_ms = 0;
    partial_pending = true;
    take_lines();
}

void speech_subsystem::keep_unread(const char *run, int len) {
    unread_main.append(run, std::size_t(len));
    if (unread_main.size() <= 2 * unread_keep_bytes)
        return;
    // Drop the oldest part at a line feed, so no line or escape is cut; the
    // splitter's unfinished line belonged to the text dropped.
    std::size_t cut = unread_main.size() - unread_keep_bytes;
    const std::size_t lf = unread_main.find('\n', cut);
    cut = lf == std::string::npos ? unread_main.size() : lf + 1;
    unread_main.erase(0, cut);
    main_lines.clear();
}

void speech_subsystem::catch_up() {
    if (unread_main.empty())
        return;
    main_lines.feed(unread_main.data(), unread_main.size(), fresh);
    main_lines.flush(fresh);
    unread_main.clear();
    unread_main.shrink_to_fit();
    for (std::string &line : fresh)
        cursor.add(std::move(line));
    fresh.clear();
}

void speech_subsystem::take_lines() {
    for (std::string &line : fresh) {
        cursor.add(line);
        if (enabled)
            queue.push(std::move(line));
    }
    fresh.clear();
}

void speech_subsystem::on_tick(int ms) {
    if (partial_pending) {
        quiet_ms += ms;
        if (quiet_ms >= partial_line_wait_ms) {
            partial_pending = false;
            main_lines.flush(fresh);
            diverted_lines.flush(fresh);
            take_lines();
        }
    }
    if (enabled && voice && !voice->busy()) {
        std::string text;
        if (queue.pop(text))
            voice->speak(text);
    }
}

void speech_subsystem::say_now(const std::string &text) {
    if (!ensure_open())
        return;
    voice->stop();
    voice->speak(text);
}

void speech_subsystem::stop() {
    queue.clear();
    if (voice)
        voice->stop();
}

void speech_subsystem::repeat_last() {
    catch_up();
    std::string last = cursor.last();
    say_now(last.empty() ? "no text" : last);
}

void speech_subsystem::read_previous() {
    catch_up();
    say_now(cursor.previous());
}

void speech_subsystem::read_next() {
    catch_up();
    say_now(cursor.next());
}
void speech_subsystem::read_vitals() {
    say_now(vitals_sentence(vitals, have_hp));
}
void speech_subsystem::read_map() {
    say_now(map_sentence(area, exit_mask));
}
void speech_subsystem::read_group() {
    say_now(group_sentence(group));
}
