// Tags from the server reach their handlers here, by exact name.
#include "app/orvo_mw.h"

#include "text/orvo_main_window.h"
#include "config/vyconfig.h"
#include "input/orvo_line_edit.h"
#include "util/util.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using tag_handler = void (orvo_mw::*)(const char *args, int len);

struct tag_entry {
    const char *name;
    tag_handler handler;
};

// Tested in this order; names compare byte for byte, case included.
const tag_entry kTags[] = {
    {"login", &orvo_mw::tag_login},
    {"map", &orvo_mw::tag_map},
    {"walkfail", &orvo_mw::tag_walkfail},
    {"dirs", &orvo_mw::tag_dirs},
    {"areaname", &orvo_mw::tag_areaname},
    {"combat", &orvo_mw::tag_combat},
    {"ncombat", &orvo_mw::tag_ncombat},
    {"uuid", &orvo_mw::tag_uuid},
    {"enemyhp", &orvo_mw::tag_enemyhp},
    {"group", &orvo_mw::tag_group},
    {"xpp", &orvo_mw::tag_xpp},
    {"event", &orvo_mw::tag_event},
    {"hp", &orvo_mw::tag_hp},
    {"sound", &orvo_mw::tag_sound},
    {"bclear", &orvo_mw::tag_bclear},
    {"window_create", &orvo_mw::tag_window_create},
    {"append", &orvo_mw::tag_append},
    {"unappend", &orvo_mw::tag_unappend},
    {"chdiv", &orvo_mw::tag_chdiv},
    {"chudiv", &orvo_mw::tag_chudiv},
    {"divert", &orvo_mw::tag_divert},
    {"undivert", &orvo_mw::tag_undivert},
    {"config", &orvo_mw::tag_config},
    {"autoupdate", &orvo_mw::tag_autoupdate},
    {"skystate", &orvo_mw::tag_skystate},
    {"icons", &orvo_mw::tag_icons},
};

} // namespace

void orvo_mw::process_tagged_data(const char *name, const char *args, int len) {
    if (!name)
        return;
    if (!args) {
        args = "";
        len = 0;
    }
    for (const auto &t : kTags) {
        if (std::strcmp(name, t.name) == 0) {
            (this->*t.handler)(args, len);
            return;
        }
    }
    if (name[0] != 'b')
        return;
    // "bf<n>" are function-key buttons, "b<n>" hint buttons; n must be > 0.
    if (name[1] == 'f' && std::atoi(name + 2) > 0)
        fkey_setup_button(name, args);
    else if (std::atoi(name + 1) > 0)
        hint_setup_button(name, args);
}

void orvo_mw::tag_login(const char *args, int) {
    if (*args) {
        const char *end = std::strchr(args, '\n');
        size_t n = end ? static_cast<size_t>(end - args) : std::strlen(args);
        Buffer title;
        title.append("Varnholm - Player ");
        title.append(args, static_cast<int>(n < 7999 ? n : 7999));
        SetTitle(wxString::FromAscii(title.text));
        VyConfig::UseConfig(std::string(args, n));
    }
    login_time = std::time(nullptr);
    connection_state = 2;
    line_edit()->swap_history(2);
    enable_automap();
    // Function-key buttons, status bar, sky bar and the vital statistics
    // bars are shown here as the settings say, once they exist.
    line_edit()->enable_echo();
    resize();
    Refresh();
    status_report_pending = 1;
}

void orvo_mw::tag_dirs(const char *args, int) {
    if (wordcmp(args, "on"))
        direction_buttons_enable();
    else if (wordcmp(args, "off"))
        direction_buttons_disable();
    const char *second = next_arg(args);
    if (second && second[0] && second[1]) {
        int mask = (static_cast<unsigned char>(second[0]) - 'A') * 32 +
                   (static_cast<unsigned char>(second[1]) - 'A');
        set_exit_mask(mask);
    }
}

void orvo_mw::tag_event(const char *args, int) {
    if (wordcmp(args, "colorflash")) {
        if (VyConfig::GetColorFlash())
            start_colorflash(next_arg(args));
        return;
    }
    if (std::strcmp(args, "vypong") == 0) {
        record_ping_time(static_cast<int>(ping_watch.Time()));
    } else if (std::strcmp(args, "newcreate") == 0) {
        connection_state = 1;
    } else if (std::strcmp(args, "logoff") == 0) {
        connection_state = 3;
    }
}

void orvo_mw::tag_uuid(const char *args, int) { set_uuid(args); }

void orvo_mw::tag_sound(const char *args, int) {
    if (VyConfig::GetSystemAudio())
        play_sound_tag(args);
}

void orvo_mw::tag_config(const char *args, int) { config_cmd_process(args); }

void orvo_mw::tag_append(const char *args, int) { vy_append(args); }
void orvo_mw::tag_unappend(const char *, int) { vy_unappend(); }
void orvo_mw::tag_divert(const char *args, int) { vy_divert(args); }
void orvo_mw::tag_undivert(const char *, int) { vy_undivert(); }
void orvo_mw::tag_chdiv(const char *args, int) { channel_divert(args); }
void orvo_mw::tag_chudiv(const char *, int) { channel_undivert(); }

// ------------------------------------------------------------ text routing

void orvo_mw::display_socket_data(const char *run, int len) {
    if (channel_diverted) {
        channel_display_socket_data(run, len);
        if (VyConfig::GetChannelWindow() && !VyConfig::GetChannelDupe())
            return;
        main_display->display_socket_data(run, len);
        return;
    }
    output_display->display_socket_data(run, len);
}

void orvo_mw::popup_not_found() {
    output_display = main_display;
    main_display->reset_colors();
    main_display->write("\n");
    main_display->write("Sorry, no popup window by that name has been defined.\n");
    main_display->write("\n");
    main_display->refresh_text();
}

// Later text goes to the named popup window; a diversion also replaces
// what the window showed.
void orvo_mw::route_to_popup(const char *name, bool replace) {
    orvo_display *d = find_popup_display(name);
    if (!d) {
        popup_not_found();
        return;
    }
    if (replace)
        d->clear_for_diversion();
    output_display = d;
}

void orvo_mw::vy_append(const char *name) { route_to_popup(name, false); }

void orvo_mw::vy_divert(const char *name) { route_to_popup(name, true); }

void orvo_mw::vy_undivert() {
    output_display->refresh_text();
    saved_scroll_position = output_display->get_scroll_position();
    output_display->resume_updates();
    output_display->disable_and_set_scroll_position(saved_scroll_position);
    output_display = main_display;
}

void orvo_mw::vy_unappend() {
    output_display->refresh_text();
    output_display->scroll_to_bottom();
    output_display = main_display;
}

void orvo_mw::channel_divert(const char *name) {
    set_divert_channel(name);
    channel_diverted = 1;
}

void orvo_mw::channel_undivert() {
    clear_divert_channel();
    channel_diverted = 0;
}
