#include "sound/sound_subsystem.h"
#include "sound/sound_ui.h"

#include "config/vyconfig.h"
#include "gfx/ui_sounds.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "sound/audio_driver_pa.h"
#include "sound/orvo_soundpack.h"
#include "sound/sound_effects.h"

#include <string>

namespace {

const char kNoDevice[] = "\nNo sound device could be opened; sounds stay off.\n";

void play_effect(ui_sound sound) {
    if (sound == ui_sound::click)
        play_click_sound();
    else
        play_bump_sound();
}

int start_output() {
    return global_audio_enabled ? 1 : ::start_audio();
}

} // namespace

sound_subsystem::sound_subsystem(orvo_soundpack *pack, client_host *host)
    : own_pack(pack), host(host) {
    VyConfig::add_listener(this);
    // Buttons and the map ask for their clicks and bumps through the windows'
    // own hook, which knows nothing of the mixer.
    set_ui_sound_player(&play_effect);
}

// Opening the device (the audio library probes every sound system there is)
// waits until the window shows, unless a sound is wanted before that. A
// saved setting that cannot be honoured is turned off quietly; the player
// hears of it on switching sound on.
void sound_subsystem::start_saved_setting() {
    if (!saved_setting_pending)
        return;
    saved_setting_pending = false;
    if (VyConfig::GetSystemAudio() && !start_output())
        VyConfig::SetSystemAudio(0);
}

void sound_subsystem::on_first_paint() {
    start_saved_setting();
}

void sound_subsystem::say(const char *text) {
    if (host)
        host->display_message(text);
}

// Output follows the setting; a setting of 1 that cannot be honoured is
// turned off again so the menu shows the truth.
void sound_subsystem::follow_sound_setting(int on) {
    saved_setting_pending = false; // the player's choice replaces the saved one
    if (!on) {
        ::stop_audio();
    } else if (!start_output()) {
        say(kNoDevice);
        VyConfig::SetSystemAudio(0);
    }
}

sound_subsystem::~sound_subsystem() {
    set_ui_sound_player(nullptr);
    VyConfig::remove_listener(this);
    ::stop_audio();
}

// SetSystemAudio(1) asks every listener; a 0 here switches the setting off.
int sound_subsystem::start_audio() {
    saved_setting_pending = false;
    if (start_output())
        return 1;
    say(kNoDevice);
    return 0;
}
void sound_subsystem::stop_audio() {
    ::stop_audio();
}

orvo_soundpack *sound_subsystem::pack() {
    return own_pack ? own_pack : orvo_soundpack::Instance();
}

void sound_subsystem::sound_tag(const char *args) {
    start_saved_setting(); // the first sound comes before the first picture
    if (!VyConfig::GetSystemAudio())
        return;
    pack()->parse_audio_tag(args ? args : "");
    // Each bound is told once a connection, however many tags meet it.
    int reached = pack()->take_bounds_reached() & ~bounds_said;
    bounds_said |= reached;
    if (reached & bound_names)
        say(("\nThe server has named " + std::to_string(pack()->name_limit()) +
             " different sounds in this session; sounds with new names are not played.\n")
                .c_str());
    if (reached & bound_downloads)
        say(("\n" + std::to_string(pack()->download_limit()) +
             " sound downloads are waiting; new sounds are not fetched until they have "
             "arrived.\n")
                .c_str());
}

void sound_subsystem::on_connect() {
    bounds_said = 0;
}

void sound_subsystem::register_tags(tag_router &router) {
    router.add("sound", [this](const char *args, int) { sound_tag(args); });
}

void sound_subsystem::register_ui(feature_registry &ui) {
    register_sound_ui(ui);
}

void sound_subsystem::register_actions(action_table &table) {
    table.set_switch(action_id::toggle_sound, &VyConfig::GetSystemAudio, &VyConfig::SetSystemAudio);
    table.set(action_id::sound_test,
              action_table::runner([this](const char *arg) { sound_tag(arg); }));
}

void sound_subsystem::on_setting_changed(vyconfig_option option, int value) {
    if (option == vyconfig_option::system_audio)
        follow_sound_setting(value);
}

void sound_subsystem::on_save() {
    pack()->save_version_info();
}

// The stream must be closed while the program can still run its callback.
void sound_subsystem::on_exit() {
    ::stop_audio();
}
