// Sound as one of the client's subsystems: starts output with the sound
// setting (at construction and whenever the setting changes), answers the
// "sound" tag and //soundtest, and saves the version list with the
// settings.
#pragma once

#include "app/client_host.h"
#include "app/client_subsystem.h"

#include <memory>

class orvo_soundpack;
class wxWindow;

// It also listens to the settings itself, so that switching sound on learns
// at once whether output could start (and the setting then stays off).
class sound_subsystem : public client_subsystem, private vyconfig_listener {
  public:
    // pack: the process-wide sound pack when null. Starts output when the
    // sound setting is on; a device that cannot be opened turns it off.
    explicit sound_subsystem(orvo_soundpack *pack = nullptr);
    ~sound_subsystem() override;
    sound_subsystem(const sound_subsystem &) = delete;
    sound_subsystem &operator=(const sound_subsystem &) = delete;

    void register_tags(tag_router &router) override;
    void register_actions(action_table &table) override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_save() override;
    void on_exit() override;

    // The "sound" tag's receiver; ignored while the sound setting is off.
    void sound_tag(const char *args);

  private:
    int start_audio() override;
    void stop_audio() override;
    orvo_soundpack *pack();
    orvo_soundpack *own_pack;
};

std::unique_ptr<client_subsystem> make_sound_subsystem(wxWindow *parent, client_host &host);
