/*
 * Builds every subsystem compiled into this build, in one fixed order. The VH_HAVE_* guards drop
 * the optional folders. The order of the list is the order in which subsystems are laid out and
 * told of events. Each factory gets the main window as parent and the shared host, and the theme
 * subsystem also gets the web host's address and http_fork.
 */
#include "app/subsystem_list.h"

#include "app/browser_launcher.h"
#include "app/window_geometry_subsystem.h"
#include "gfx/theme_subsystem.h"
#include "input/button_bars_subsystem.h"
#include "net/connect_settings.h"
#include "text/channel_subsystem.h"
#include "text/find_subsystem.h"
#include "text/popup_subsystem.h"
#ifdef VH_HAVE_STATUS
#include "status/status_subsystem.h"
#endif
#ifdef VH_HAVE_STATUS
#include "status/group_subsystem.h"
#include "status/status_bar_subsystem.h"
#endif
#ifdef VH_HAVE_AUTOMAP
#include "automap/automap_subsystem.h"
#endif
#ifdef VH_HAVE_SOUND
#include "sound/sound_subsystem.h"
#endif
#ifdef VH_HAVE_UPDATE
#include "update/update_subsystem.h"
#endif
#ifdef VH_HAVE_SPEECH
#include "speech/speech_subsystem_wx.h"
#endif
#ifdef VH_HAVE_AUTOMATION
#include "automation/automation_subsystem_wx.h"
#endif

#include <string>

// A subsystem adds its header and one line below, each inside the guard of
// its folder (a developer may leave folders out of a build tree).

std::vector<std::unique_ptr<client_subsystem>> make_all_subsystems(wxWindow *parent,
                                                                   client_host &host) {
    std::vector<std::unique_ptr<client_subsystem>> list;
    // The look comes first: a theme change switches the current themes
    // before the other subsystems repaint with them.
    const host_setting &site = web_host();
    // The web address is "host:port" only when a port is set: a host h with port 8080 gives
    // "h:8080", and port 0 gives just "h".
    list.push_back(make_theme_subsystem(
        parent, host, site.port ? site.host + ":" + std::to_string(site.port) : site.host,
        &http_fork));
    list.push_back(make_button_column_subsystem(parent, host));
    list.push_back(make_fkey_bar_subsystem(parent, host));
#ifdef VH_HAVE_STATUS
    list.push_back(make_status_bar_subsystem(parent, host));
    list.push_back(make_group_subsystem(parent, host));
#endif
    list.push_back(make_popup_subsystem(parent, host));
    list.push_back(make_channel_subsystem(parent, host));
    list.push_back(make_find_subsystem(parent, host));
#ifdef VH_HAVE_STATUS
    list.push_back(make_status_subsystem(parent, host));
#endif
#ifdef VH_HAVE_AUTOMAP
    list.push_back(make_automap_subsystem(parent, host));
#endif
#ifdef VH_HAVE_SOUND
    list.push_back(make_sound_subsystem(parent, host));
#endif
#ifdef VH_HAVE_UPDATE
    list.push_back(make_update_subsystem(parent, host));
#endif
#ifdef VH_HAVE_SPEECH
    list.push_back(make_speech_subsystem(parent, host));
#endif
#ifdef VH_HAVE_AUTOMATION
    list.push_back(make_automation_subsystem(parent, host));
#endif
    // The geometry factory yields null when parent is not a top-level window, and only a real
    // subsystem is added, so no null entry enters the list. It is made last, after all the others.
    if (auto geometry = make_window_geometry_subsystem(parent))
        list.push_back(std::move(geometry));
    return list;
}
