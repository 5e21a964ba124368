#include "sound/sound_subsystem.h"

#include "app/tag_router.h"
#include "config/vyconfig.h"
#include "input/action_table.h"
#include "sound/audio_driver_pa.h"
#include "sound/orvo_soundpack.h"

namespace {

int start_output() {
    return global_audio_enabled ? 1 : ::start_audio();
}

// Output follows the setting; a setting of 1 that cannot be honoured is
// turned off again so the menu shows the truth.
void follow_sound_setting(int on) {
    if (!on)
        ::stop_audio();
    else if (!start_output())
        VyConfig::SetSystemAudio(0);
}

} // namespace

sound_subsystem::sound_subsystem(orvo_soundpack *pack) : own_pack(pack) {
    VyConfig::add_listener(this);
    follow_sound_setting(VyConfig::GetSystemAudio());
}

sound_subsystem::~sound_subsystem() {
    VyConfig::remove_listener(this);
    ::stop_audio();
}

// SetSystemAudio(1) asks every listener; a 0 here switches the setting off.
int sound_subsystem::start_audio() {
    return start_output();
}
void sound_subsystem::stop_audio() {
    ::stop_audio();
}

orvo_soundpack *sound_subsystem::pack() {
    return own_pack ? own_pack : orvo_soundpack::Instance();
}

void sound_subsystem::sound_tag(const char *args) {
    if (VyConfig::GetSystemAudio())
        pack()->parse_audio_tag(args ? args : "");
}

void sound_subsystem::register_tags(tag_router &router) {
    router.add("sound", [this](const char *args, int) { sound_tag(args); });
}

void sound_subsystem::register_actions(action_table &table) {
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
