// Sound as one of the client's subsystems: starts output with the sound
// setting (once the main window has shown, or at the first sound wanted
// before that, and whenever the setting changes), answers the
// "sound" tag and //soundtest, and saves the version list with the
// settings.
#pragma once

#include "host/client_host.h"
#include "host/client_subsystem.h"

#include <memory>

class orvo_soundpack;
class wxWindow;

// It also listens to the settings itself, so that switching sound on learns
// at once whether output could start (and the setting then stays off).
class sound_subsystem : public client_subsystem, private vyconfig_listener {
  public:
    // pack: the process-wide sound pack when null. Opens no device yet:
    // on_first_paint (or the first sound) starts output when the sound
    // setting is on, and a device that cannot be opened turns it off.
    // host: where the player is told that sound could not be switched on
    // and that the server reached a bound of the sound pack (none: silent).
    explicit sound_subsystem(orvo_soundpack *pack = nullptr, client_host *host = nullptr);
    ~sound_subsystem() override;
    sound_subsystem(const sound_subsystem &) = delete;
    sound_subsystem &operator=(const sound_subsystem &) = delete;

    void register_tags(tag_router &router) override;
    void register_actions(action_table &table) override;
    void on_first_paint() override;
    void on_connect() override;
    void on_setting_changed(vyconfig_option option, int value) override;
    void on_save() override;
    void on_exit() override;

    // The "sound" tag's receiver; ignored while the sound setting is off.
    void sound_tag(const char *args);

  private:
    int start_audio() override;
    void stop_audio() override;
    orvo_soundpack *pack();
    void follow_sound_setting(int on);
    void start_saved_setting();
    void say(const char *text);
    orvo_soundpack *own_pack;
    client_host *host;
    int bounds_said = 0; // sound_bound bits told in this connection
    // The saved sound setting has not yet been acted on.
    bool saved_setting_pending = true;
};

std::unique_ptr<client_subsystem> make_sound_subsystem(wxWindow *parent, client_host &host);
