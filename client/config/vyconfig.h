// Settings profiles (one per player) and the installation-wide system file,
// both kept in the configuration directory below the home directory.
#pragma once

#include "config/vyconfig_listener.h"

#include <vector>

#include <list>
#include <string>

class orvo_xml_reader;
class orvo_xml_writer;

// Where a popup window was last seen, remembered per window name.
struct popup_data {
    static constexpr int kMaxNameLength = 99;

    std::string name;
    int x = 48;
    int y = 48;
    int columns = 0; // the text size the server asked for; not stored in the file
    int rows = 0;
    int width = 0;
    int height = 0;
};

// Every stored value of a profile except its popup list, so that copying a
// profile can treat the popup list on its own.
struct vyconfig_values {
    std::string name;
    std::string font;
    int font_size = 10;
    std::string button_font;
    int button_font_size = 7;
    int keypad_walking = 1;
    int url_hotlinking = 1;
    int compact_mode = 0;
    int local_echo = 1;
    int cmd_separator = 1;
    int cmd_pushthrough = 0;
    int hint_button_enable = 1;
    int direction_button_enable = 0;
    int fkey_button_display = 0;
    int button_tooltips = 0;
    int status_bar = 1;
    int sky_bar = 1;
    int exp_display = 1;
    int hpbar_enable = 1;
    int hp_display = 0;
    int enemy_hpbar_enable = 1;
    int enemy_hp_display = 1;
    int group_status_display = 1;
    int popup_display = 1;
    int locking_scrollback_enable = 0;
    int mw_scrollbar_enable = 1;
    int current_layout = 2;
    int current_theme = 1;
    int current_background_theme = 2;
    int font_colors_setting = 0;
    int theme_bg_setting = 3;
    int automap_docked = 1;
    int automap_display = 1;
    int automap_size = 11;
    int input_height = 48;
    int channel_window_enable = 0;
    int channel_window_height = 25;
    int channel_window_dupe = 1;
    int colorflash_enable = 1;
    int speak_incoming = 0;    // read server text aloud (speech output)
    int speak_diverted = 0;    // ... also the text the server sends to popups and channels
    int notify_background = 0; // desktop notifications of channel text and tells
    // The main window when the client last ended; no width: never saved.
    int window_x = 0;
    int window_y = 0;
    int window_width = 0;
    int window_height = 0;
    int window_maximized = 0;
};

// One settings profile.
class vyconfig : public vyconfig_values {
  public:
    vyconfig();
    vyconfig(const vyconfig &) = default;
    // Copies every value; the source's popup entries go in front of ours,
    // so the newest remembered positions are found first.
    vyconfig &operator=(const vyconfig &other);

    void save_xml_single_system_config(orvo_xml_writer *writer) const;
    // Replaces out-of-range values loaded from a file by their defaults.
    void sanity_check_system_config();

    // The fonts a new profile starts with: those the client created at
    // start-up, before any profile was loaded.
    static void set_default_fonts(const char *font, int font_size, const char *button_font,
                                  int button_font_size);

    std::list<popup_data> popup_window_list; // newest first
};

// The process-wide settings. All operations are static and act on the one
// instance; they run on the user-interface thread only.
class VyConfig {
  public:
    static VyConfig *Instance();
    static VyConfig *instance;

    // Every listener added hears every change, in the order added; a window
    // removes itself before it goes. set_listener replaces them all (null:
    // none).
    static void add_listener(vyconfig_listener *listener);
    static void remove_listener(vyconfig_listener *listener);
    static void set_listener(vyconfig_listener *listener);
    static void notify_system_config_saved();
    // Forgets every profile and installation value, as in a fresh process.
    static void clear_all();

    // ---- files
    // Reads "varnholm.cfg" and the profile it names; without them starts
    // with an unnamed default profile and a "DFLT" identifier. Ends with
    // apply_font(), so install the listener first if the fonts should follow.
    static void load_system_config_file();
    // Writes "varnholm.cfg" and one file per named profile, now, each only
    // if its contents changed. Each file is replaced whole or not at all.
    // Returns 1 when the system file holds the current settings.
    static int save_system_config_file();
    // The same files handed to the file saver's thread; returns at once.
    static void queue_system_config_save();
    // Returns once every queued save is on the disk: before the program
    // ends or replaces itself.
    static void wait_for_saves();
    static void load_xml_system_config(orvo_xml_reader *reader, std::string &current_name);
    static void save_xml_system_config(orvo_xml_writer *writer);
    // Reads one `single_config` element; keeps it only if it has a name and,
    // when a name is wanted, exactly that one.
    static void load_xml_single_system_config(orvo_xml_reader *reader,
                                              const std::string *wanted_name);

    // ---- profiles
    static vyconfig *get_only(const std::string &name);
    // The loaded profile of that name, else the one in "<name>.cfg" (only
    // for names that may be file names), else null.
    static vyconfig *get_or_load(const std::string &name);
    static vyconfig &add(const vyconfig &profile);
    static vyconfig *create_new_config(const std::string &name, vyconfig *current);
    // At login: the player's profile becomes current (the unnamed profile
    // from before the first login is adopted), then menus, theme, fonts and
    // layout follow it. A connection makes at most kMaxNewProfiles new
    // profiles; a later new name keeps the current one, so that a server
    // cannot fill the disk and the save with names.
    static void UseConfig(const std::string &name);
    // The two halves of UseConfig, so that the main window can apply
    // several logins that arrive together once: the profile becomes current
    // (false when the limit refused a new one), then everything follows it.
    static bool SwitchConfig(const std::string &name);
    static void ApplyConfig();
    static constexpr int kMaxNewProfiles = 16;
    // A new connection may make kMaxNewProfiles new profiles again.
    static void begin_connection() { Instance()->new_profiles = 0; }
    static void setup_default_config(const std::string &name);
    static vyconfig *current_config() { return Instance()->current; }

    // Menu marks, windows and theme from the current profile.
    static void RefreshPrefs();
    static void RefreshThemes();
    // "Use Default Preferences": display options back to their defaults;
    // fonts, themes, font colours, tooltips, input height and popup
    // positions stay.
    static void UseDefaultPrefs();
    // Hands the current profile's fonts to the listener.
    static void apply_font();

    // ---- fonts: the platform's own description text and the point size
    static void SetFont(const char *description, int point_size);
    static void SetButtonFont(const char *description, int point_size);
    static const char *GetFontName();
    static const char *GetButtonFontName();
    static int GetFontSize() { return get_option(&vyconfig::font_size); }
    static int GetButtonFontSize() { return get_option(&vyconfig::button_font_size); }

    // ---- popup windows
    static popup_data GetPopupData(const char *name);
    static void SavePopupData(const popup_data &data);

    // ---- options of the current profile (0 without a profile)
    static int GetKeypadWalking() { return get_option(vyconfig_option::keypad_walking); }
    static int GetUrlHotlinking() { return get_option(vyconfig_option::url_hotlinking); }
    static int GetCompactMode() { return get_option(vyconfig_option::compact_mode); }
    static int GetLocalEcho() { return get_option(vyconfig_option::local_echo); }
    static int GetCommandSeparator() { return get_option(vyconfig_option::cmd_separator); }
    static int GetCommandPushthrough() { return get_option(vyconfig_option::cmd_pushthrough); }
    static int GetHintButton() { return get_option(vyconfig_option::hint_button_enable); }
    static int GetDirectionButton() { return get_option(vyconfig_option::direction_button_enable); }
    static int GetFkeyButton() { return get_option(vyconfig_option::fkey_button_display); }
    static int GetButtonTooltips() { return get_option(vyconfig_option::button_tooltips); }
    static int GetStatusBar() { return get_option(vyconfig_option::status_bar); }
    static int GetSkyBar() { return get_option(vyconfig_option::sky_bar); }
    static int GetExpDisplay() { return get_option(vyconfig_option::exp_display); }
    static int GetHpbarEnable() { return get_option(vyconfig_option::hpbar_enable); }
    static int GetEnemyHpbarEnable() { return get_option(vyconfig_option::enemy_hpbar_enable); }
    static int GetGroupStatus() { return get_option(vyconfig_option::group_status_display); }
    static int GetPopupDisplay() { return get_option(vyconfig_option::popup_display); }
    static int GetLockingScrollback() {
        return get_option(vyconfig_option::locking_scrollback_enable);
    }
    static int GetMwScrollbar() { return get_option(vyconfig_option::mw_scrollbar_enable); }
    static int GetLayout() { return get_option(vyconfig_option::current_layout); }
    static int GetButtonTheme() { return get_option(vyconfig_option::current_theme); }
    static int GetBackgroundColor() {
        return get_option(vyconfig_option::current_background_theme);
    }
    static int GetFontColors() { return get_option(vyconfig_option::font_colors_setting); }
    static int GetBackgroundStyle() { return get_option(vyconfig_option::theme_bg_setting); }
    static int GetAutomapDocked() { return get_option(vyconfig_option::automap_docked); }
    static int GetAutomapEnable() { return get_option(vyconfig_option::automap_display); }
    static int GetAutomapSize() { return get_option(vyconfig_option::automap_size); }
    static int GetInputHeight() { return get_option(vyconfig_option::input_height); }
    static int GetChannelWindow() { return get_option(vyconfig_option::channel_window_enable); }
    static int GetChannelHeight() { return get_option(vyconfig_option::channel_window_height); }
    static int GetChannelDupe() { return get_option(vyconfig_option::channel_window_dupe); }
    static int GetColorFlash() { return get_option(vyconfig_option::colorflash_enable); }
    static int GetSpeakIncoming() { return get_option(vyconfig_option::speak_incoming); }
    static int GetSpeakDiverted() { return get_option(vyconfig_option::speak_diverted); }
    static int GetNotifyBackground() { return get_option(vyconfig_option::notify_background); }

    static void SetKeypadWalking(int v) { set_option(vyconfig_option::keypad_walking, v); }
    static void SetUrlHotlinking(int v) { set_option(vyconfig_option::url_hotlinking, v); }
    static void SetCompactMode(int v) { set_option(vyconfig_option::compact_mode, v); }
    static void SetLocalEcho(int v) { set_option(vyconfig_option::local_echo, v); }
    static void SetCommandSeparator(int v) { set_option(vyconfig_option::cmd_separator, v); }
    static void SetCommandPushthrough(int v) { set_option(vyconfig_option::cmd_pushthrough, v); }
    static void SetHintButton(int v) { set_option(vyconfig_option::hint_button_enable, v); }
    static void SetDirectionButton(int v) {
        set_option(vyconfig_option::direction_button_enable, v);
    }
    static void SetFkeyButton(int v) { set_option(vyconfig_option::fkey_button_display, v); }
    static void SetButtonTooltips(int v) { set_option(vyconfig_option::button_tooltips, v); }
    static void SetStatusBar(int v) { set_option(vyconfig_option::status_bar, v); }
    static void SetSkyBar(int v) { set_option(vyconfig_option::sky_bar, v); }
    static void SetExpDisplay(int v) { set_option(vyconfig_option::exp_display, v); }
    static void SetHpbarEnable(int v) { set_option(vyconfig_option::hpbar_enable, v); }
    static void SetEnemyHpbarEnable(int v) { set_option(vyconfig_option::enemy_hpbar_enable, v); }
    static void SetGroupStatus(int v) { set_option(vyconfig_option::group_status_display, v); }
    static void SetPopupDisplay(int v) { set_option(vyconfig_option::popup_display, v); }
    static void SetLockingScrollback(int v) {
        set_option(vyconfig_option::locking_scrollback_enable, v);
    }
    static void SetMwScrollbar(int v) { set_option(vyconfig_option::mw_scrollbar_enable, v); }
    static void SetLayout(int v) { set_option(vyconfig_option::current_layout, v); }
    static void SetButtonTheme(int v) { set_option(vyconfig_option::current_theme, v); }
    static void SetBackgroundColor(int v) {
        set_option(vyconfig_option::current_background_theme, v);
    }
    static void SetFontColors(int v) { set_option(vyconfig_option::font_colors_setting, v); }
    static void SetBackgroundStyle(int v) { set_option(vyconfig_option::theme_bg_setting, v); }
    static void SetAutomapDocked(int v) { set_option(vyconfig_option::automap_docked, v); }
    static void SetAutomapEnable(int v) { set_option(vyconfig_option::automap_display, v); }
    static void SetAutomapSize(int v) { set_option(vyconfig_option::automap_size, v); }
    static void SetInputHeight(int v) { set_option(vyconfig_option::input_height, v); }
    static void SetChannelWindow(int v) { set_option(vyconfig_option::channel_window_enable, v); }
    static void SetChannelHeight(int v) { set_option(vyconfig_option::channel_window_height, v); }
    static void SetChannelDupe(int v) { set_option(vyconfig_option::channel_window_dupe, v); }
    static void SetColorFlash(int v) { set_option(vyconfig_option::colorflash_enable, v); }
    static void SetSpeakIncoming(int v) { set_option(vyconfig_option::speak_incoming, v); }
    static void SetSpeakDiverted(int v) { set_option(vyconfig_option::speak_diverted, v); }
    static void SetNotifyBackground(int v) { set_option(vyconfig_option::notify_background, v); }

    // ---- the main window's size and position when the client last ended
    static int GetWindowX() { return get_option(&vyconfig::window_x); }
    static int GetWindowY() { return get_option(&vyconfig::window_y); }
    static int GetWindowWidth() { return get_option(&vyconfig::window_width); }
    static int GetWindowHeight() { return get_option(&vyconfig::window_height); }
    static int GetWindowMaximized() { return get_option(&vyconfig::window_maximized); }
    static void SetWindowGeometry(int x, int y, int width, int height, int maximized);

    // ---- installation-wide values
    static int GetSystemAudio() { return Instance()->system_audio; }
    static void SetSystemAudio(int on);
    static int GetUpdateDownload1State() { return Instance()->update_state_1; }
    static int GetUpdateDownload2State() { return Instance()->update_state_2; }
    static void SetUpdateDownload1State(int state) { Instance()->update_state_1 = state; }
    static void SetUpdateDownload2State(int state) { Instance()->update_state_2 = state; }

    std::list<vyconfig> profiles;
    vyconfig *current = nullptr;
    int system_audio = 1;
    int update_state_1 = 0;
    int update_state_2 = 0;
    int new_profiles = 0; // made in this connection

  private:
    static int get_option(vyconfig_option option);
    static int get_option(int vyconfig_values::*field);
    static void set_option(vyconfig_option option, int value);
    static vyconfig_listener &listener();

    std::vector<vyconfig_listener *> change_listeners;
};

// ---- the configuration directory and the system file

extern char *global_config_directory_path; // owned; null until load_system_config
extern char global_uuid[34];
extern int global_uuid_create_time;
extern char bootloader_version[257];
extern int global_last_voting_time;
extern int global_last_voting_reminder_time;
extern int global_voting_reminder_enable;
// Eight optional menu entries: [i][0] the label, [i][1] the web address.
// Owned copies, null when unset; kept and written back unchanged.
extern const char *voting_urls[8][2];

void load_system_config();
// Queues the settings files for writing (only those that changed) and
// tells the listener; the writing itself happens off this thread.
void save_system_config();
void set_uuid(const char *text);
void create_default_uuid();
int verify_directory(const char *path);

// True if `name` may become the file name of a profile: no path separators,
// no leading '.', printable ASCII only, and no clash with the client's own
// files. Other names still work as profiles but are never read or written.
bool profile_name_is_file_safe(const std::string &name);
