// The settings singleton: the profile list, the current profile, and the
// getters and setters with their effects on menus and windows.
#include "config/vyconfig.h"

#include "config/vyconfig_keys.h"

#include "util/util.h"

#include <cstring>

// Created on the first Instance() call. Every static method reaches the state through Instance(),
// so the first use of any of them creates it; nothing here frees it.
VyConfig *VyConfig::instance = nullptr;

VyConfig *VyConfig::Instance() {
    if (!instance)
        instance = new VyConfig();
    return instance;
}

namespace {

// Hands each notice to every listener in turn. The list is copied first so
// that a listener may add or remove listeners while it is told.
class listener_fan_out : public vyconfig_listener {
  public:
    // Set to VyConfig's change_listeners by listener() before each use.
    std::vector<vyconfig_listener *> *list = nullptr;

    // The vector is copied by value. A listener added during a notice is first told on the next
    // one, and one removed during the round is still told in this round.
    template <typename F> void each(F f) {
        const std::vector<vyconfig_listener *> now = *list;
        for (vyconfig_listener *l : now)
            f(*l);
    }
    void menu_check(vyconfig_option o, int v) override {
        each([&](vyconfig_listener &l) { l.menu_check(o, v); });
    }
    void relayout() override {
        each([](vyconfig_listener &l) { l.relayout(); });
    }
    void request_status_report() override {
        each([](vyconfig_listener &l) { l.request_status_report(); });
    }
    void scrollbars_changed() override {
        each([](vyconfig_listener &l) { l.scrollbars_changed(); });
    }
    void main_font_resync() override {
        each([](vyconfig_listener &l) { l.main_font_resync(); });
    }
    void change_theme(int r) override {
        each([&](vyconfig_listener &l) { l.change_theme(r); });
    }
    void layout_changed() override {
        each([](vyconfig_listener &l) { l.layout_changed(); });
    }
    // Sound is on only if every listener that starts it succeeded.
    int start_audio() override {
        int ok = 1;
        // start_audio comes before && so every listener is asked even after one fails; returns 1,
        // 0, 1 give ok 0 with all three started.
        each([&](vyconfig_listener &l) { ok = l.start_audio() && ok; });
        return ok;
    }
    void stop_audio() override {
        each([](vyconfig_listener &l) { l.stop_audio(); });
    }
    void prefs_refreshed() override {
        each([](vyconfig_listener &l) { l.prefs_refreshed(); });
    }
    void apply_fonts(const char *f, int fs, const char *bf, int bfs) override {
        each([&](vyconfig_listener &l) { l.apply_fonts(f, fs, bf, bfs); });
    }
    void fonts_resync() override {
        each([](vyconfig_listener &l) { l.fonts_resync(); });
    }
    void system_config_saved() override {
        each([](vyconfig_listener &l) { l.system_config_saved(); });
    }
    void profile_limit_reached() override {
        each([](vyconfig_listener &l) { l.profile_limit_reached(); });
    }
};

} // namespace

// A null listener and a repeated one are ignored. Notices go out in the order the listeners were
// added.
void VyConfig::add_listener(vyconfig_listener *listener) {
    if (!listener)
        return;
    auto &list = Instance()->change_listeners;
    for (vyconfig_listener *l : list)
        if (l == listener)
            return;
    list.push_back(listener);
}

// Removes the first match only; a listener that is not in the list leaves it unchanged.
void VyConfig::remove_listener(vyconfig_listener *listener) {
    auto &list = Instance()->change_listeners;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == listener) {
            list.erase(it);
            return;
        }
    }
}

// Replaces every listener with this one; passing null leaves the list empty, which makes every
// notice a no-op.
void VyConfig::set_listener(vyconfig_listener *listener) {
    Instance()->change_listeners.clear();
    add_listener(listener);
}

vyconfig_listener &VyConfig::listener() {
    // One fan-out object serves every call; its list pointer is refreshed each time, so it always
    // reads the singleton's current list.
    static listener_fan_out fan_out;
    fan_out.list = &Instance()->change_listeners;
    return fan_out;
}

void VyConfig::notify_system_config_saved() {
    listener().system_config_saved();
}

void VyConfig::clear_all() {
    VyConfig *config = Instance();
    // current points into profiles, so it is cleared together with the list it points into. System
    // audio goes back to on.
    config->current = nullptr;
    config->profiles.clear();
    config->system_audio = 1;
    config->update_state_1 = 0;
    config->update_state_2 = 0;
    config->new_profiles = 0;
    global_uuid[0] = 0;
    global_uuid_create_time = 0;
    bootloader_version[0] = 0;
    global_last_voting_time = 0;
    global_last_voting_reminder_time = 0;
    global_voting_reminder_enable = 0;
    for (auto &entry : voting_urls) {
        free_string(&entry[0]);
        free_string(&entry[1]);
    }
}

// ---------------------------------------------------------------- profiles

vyconfig *VyConfig::get_only(const std::string &name) {
    // Searches only the profiles already in memory, by exact name, and returns the first match or
    // null.
    for (vyconfig &profile : Instance()->profiles)
        if (profile.name == name)
            return &profile;
    return nullptr;
}

vyconfig &VyConfig::add(const vyconfig &profile) {
    // A profile with the same name is overwritten in place, so it keeps its address; otherwise the
    // copy is appended.
    if (vyconfig *existing = get_only(profile.name)) {
        *existing = profile;
        return *existing;
    }
    Instance()->profiles.push_back(profile);
    return Instance()->profiles.back();
}

vyconfig *VyConfig::create_new_config(const std::string &name, vyconfig *current) {
    // The unnamed profile used before the first login belongs to the first
    // player who logs in, so options chosen before logging in are kept.
    if (current && current->name.empty()) {
        current->name = name;
        return current;
    }
    // Otherwise a default profile carrying the name is added; add overwrites any profile that
    // already has that name.
    vyconfig fresh;
    fresh.name = name;
    return &add(fresh);
}

void VyConfig::setup_default_config(const std::string &name) {
    // An empty name, or one get_or_load cannot find, makes a fresh unnamed default profile
    // current; add overwrites an unnamed one that already exists.
    if (!name.empty()) {
        if (vyconfig *found = get_or_load(name)) {
            Instance()->current = found;
            return;
        }
    }
    Instance()->current = &add(vyconfig());
}

void VyConfig::UseConfig(const std::string &name) {
    if (SwitchConfig(name))
        ApplyConfig();
}

bool VyConfig::SwitchConfig(const std::string &name) {
    VyConfig *config = Instance();
    vyconfig *profile = get_or_load(name);
    // Each name that cannot be found uses up one of kMaxNewProfiles, even when it only renames the
    // unnamed current profile. At the limit the listener is told, current stays and false is
    // returned.
    if (!profile) {
        if (config->new_profiles >= kMaxNewProfiles) {
            listener().profile_limit_reached();
            return false;
        }
        config->new_profiles++;
        profile = create_new_config(name, config->current);
    }
    config->current = profile;
    return true;
}

void VyConfig::ApplyConfig() {
    // Themes, menus and fonts are applied first; the re-dock and the font handout to every window
    // follow them.
    RefreshThemes();
    RefreshPrefs();
    apply_font();
    listener().layout_changed();
    listener().fonts_resync();
}

void VyConfig::RefreshPrefs() {
    vyconfig *profile = Instance()->current;
    if (!profile)
        return;
    vyconfig_listener &to = listener();
    for (int i = 0; i < profile_key_count; i++) {
        const profile_key &k = profile_keys[i];
        // Reads the number member of each fx_refresh_menu key, so that flag must only be on number
        // keys, whose text member is null.
        if (k.effects & fx_refresh_menu)
            to.menu_check(k.option, profile->*k.number);
    }
    // System audio lives in the singleton, not the profile, so its menu mark is sent on its own.
    to.menu_check(vyconfig_option::system_audio, Instance()->system_audio);
    to.prefs_refreshed();
    to.request_status_report();
}

void VyConfig::RefreshThemes() {
    vyconfig *profile = Instance()->current;
    if (!profile)
        return;
    vyconfig_listener &to = listener();
    to.menu_check(vyconfig_option::current_theme, profile->current_theme);
    to.menu_check(vyconfig_option::current_background_theme, profile->current_background_theme);
    to.menu_check(vyconfig_option::theme_bg_setting, profile->theme_bg_setting);
    // Passes 1 so the background picture is repainted along with the colours.
    to.change_theme(1);
}

void VyConfig::UseDefaultPrefs() {
    vyconfig *profile = Instance()->current;
    if (!profile)
        return;
    // A default-constructed profile supplies the values. Only fx_reset keys are reset; the rest of
    // the profile keeps its values, including fonts, window geometry and popups.
    const vyconfig defaults;
    for (int i = 0; i < profile_key_count; i++) {
        const profile_key &k = profile_keys[i];
        if (k.effects & fx_reset)
            profile->*k.number = defaults.*k.number;
    }
    RefreshPrefs();
    listener().layout_changed();
    listener().request_status_report();
}

void VyConfig::apply_font() {
    vyconfig *profile = Instance()->current;
    if (profile)
        listener().apply_fonts(profile->font.c_str(), profile->font_size,
                               profile->button_font.c_str(), profile->button_font_size);
}

// ---------------------------------------------------------------- fonts

void VyConfig::SetFont(const char *description, int point_size) {
    if (vyconfig *profile = Instance()->current) {
        // A null description is stored as an empty string.
        profile->font = description ? description : "";
        profile->font_size = point_size;
    }
}

void VyConfig::SetButtonFont(const char *description, int point_size) {
    if (vyconfig *profile = Instance()->current) {
        profile->button_font = description ? description : "";
        profile->button_font_size = point_size;
    }
}

void VyConfig::SetWindowGeometry(int x, int y, int width, int height, int maximized) {
    if (vyconfig *profile = Instance()->current) {
        profile->window_x = x;
        profile->window_y = y;
        profile->window_width = width;
        profile->window_height = height;
        // Any non-zero value is stored as 1.
        profile->window_maximized = maximized ? 1 : 0;
    }
}

const char *VyConfig::GetFontName() {
    vyconfig *profile = Instance()->current;
    // The returned pointer comes from the profile's std::string and lasts only until that string
    // changes or the profile goes.
    return profile ? profile->font.c_str() : "junk";
}

const char *VyConfig::GetButtonFontName() {
    vyconfig *profile = Instance()->current;
    return profile ? profile->button_font.c_str() : "junk";
}

// ---------------------------------------------------------------- popups

popup_data VyConfig::GetPopupData(const char *name) {
    popup_data d;
    // The name is cut to kMaxNameLength characters, as SavePopupData cuts it, so lookups match
    // what was saved. When nothing matches, the default entry is returned with the cut name.
    d.name.assign(name ? name : "", name ? strnlen(name, popup_data::kMaxNameLength) : 0);
    if (vyconfig *profile = Instance()->current) {
        for (const popup_data &entry : profile->popup_window_list) {
            if (entry.name == d.name)
                return entry;
        }
    }
    return d;
}

void VyConfig::SavePopupData(const popup_data &data) {
    vyconfig *profile = Instance()->current;
    if (!profile)
        return;
    // An existing entry is replaced whole but keeps the cut name; a new entry is placed at the
    // front of the list.
    std::string name = data.name.substr(0, popup_data::kMaxNameLength);
    for (popup_data &entry : profile->popup_window_list) {
        if (entry.name == name) {
            entry = data;
            entry.name = name;
            return;
        }
    }
    profile->popup_window_list.push_front(data);
    profile->popup_window_list.front().name = name;
}

// ---------------------------------------------------------------- options

int VyConfig::get_option(int vyconfig_values::*field) {
    vyconfig *profile = Instance()->current;
    // Without a current profile every option reads as 0.
    return profile ? profile->*field : 0;
}

int VyConfig::get_option(vyconfig_option option) {
    const profile_key *key = find_profile_key(option);
    // An option that find_profile_key cannot match reads as 0.
    return key ? get_option(key->number) : 0;
}

void VyConfig::set_option(vyconfig_option option, int value) {
    vyconfig *profile = Instance()->current;
    const profile_key *key = find_profile_key(option);
    if (!profile || !key)
        return;
    int &slot = profile->*key->number;
    // Only keys with fx_if_changed skip an unchanged value; for the others every effect fires
    // again.
    if ((key->effects & fx_if_changed) && slot == value)
        return;
    slot = value;

    // The effects run in a fixed order: menu, scroll bars, font, theme, layout change, relayout,
    // report. With both theme bits set, change_theme(1) is called once.
    const unsigned fx = key->effects;
    vyconfig_listener &to = listener();
    if (fx & fx_menu)
        to.menu_check(option, value);
    if (fx & fx_scrollbars)
        to.scrollbars_changed();
    if (fx & fx_font_resync)
        to.main_font_resync();
    if (fx & (fx_theme | fx_theme_bg))
        to.change_theme((fx & fx_theme_bg) ? 1 : 0);
    if (fx & fx_layout_change)
        to.layout_changed();
    if (fx & fx_layout)
        to.relayout();
    if (fx & fx_report)
        to.request_status_report();
}

void VyConfig::SetSystemAudio(int on) {
    VyConfig *config = Instance();
    // Any non-zero value counts as on; an unchanged value does nothing at all.
    on = on ? 1 : 0;
    if (config->system_audio == on)
        return;
    config->system_audio = on;
    vyconfig_listener &to = listener();
    to.request_status_report();
    if (!on)
        to.stop_audio();
    else if (!to.start_audio())
        SetSystemAudio(0); // no output device: the switch must not claim sound is on
    // Reads config->system_audio rather than on, so after a failed start the menu shows 0 again.
    to.menu_check(vyconfig_option::system_audio, config->system_audio);
}
