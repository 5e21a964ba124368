// The settings profile: its keys, defaults, ranges and its XML form.
#include "config/vyconfig.h"

#include "config/orvo_xml.h"
#include "config/vyconfig_keys.h"

#include <cstring>

namespace {

// Field names equal the keys in the file, so each row names its key once.
#define TEXT_KEY(k)                                                                                \
    { #k, nullptr, &vyconfig_values::k, key_range::any, 0, 0, 0, vyconfig_option::none, 0 }
// Each row is laid out as key name, number field, text field, range, low, high, fallback, option
// and effects. A number row has a null text member, and a text row has a null number member.
#define NUMBER_KEY(k, range, low, high, fallback, option, effects)                                 \
    {                                                                                              \
#k, &vyconfig_values::k, nullptr, key_range::range, low, high, fallback,                   \
            vyconfig_option::option, effects                                                       \
    }

// These effect sets are shared by many rows. kButtonBar is kMenuOnly's three flags plus
// fx_if_changed, fx_layout and fx_report.
constexpr unsigned kMenuOnly = fx_menu | fx_refresh_menu | fx_reset;
constexpr unsigned kButtonBar =
    fx_if_changed | fx_menu | fx_layout | fx_report | fx_refresh_menu | fx_reset;

// Player fonts must stay within what the glyph caches can sensibly hold.
constexpr int kMinFontSize = 2;
constexpr int kMaxFontSize = 150;
// A remembered window size outside these is forgotten (0: never saved).
constexpr int kMinWindowSide = 100;
constexpr int kMaxWindowSide = 32767;

// set_default_fonts changes these values, and every vyconfig constructed after that copies them. A
// vyconfig made earlier keeps the values it copied.
std::string default_font;
int default_font_size = 10;
std::string default_button_font;
int default_button_font_size = 7;

} // namespace

// Row order is the order in which save_xml_single_system_config writes the keys and in which both
// find_profile_key overloads search. Text rows use any, so sanity_check_system_config leaves them
// alone. current_theme, current_background_theme, window_x and window_y also use any, so any
// stored number stands for them. window_width and window_height fall back to 0, so a saved width
// of 50 reads back as 0.
const profile_key profile_keys[] = {
    TEXT_KEY(name),
    TEXT_KEY(font),
    NUMBER_KEY(font_size, or_fallback, kMinFontSize, kMaxFontSize, 10, none, 0),
    TEXT_KEY(button_font),
    NUMBER_KEY(button_font_size, or_fallback, kMinFontSize, kMaxFontSize, 7, none, 0),
    NUMBER_KEY(keypad_walking, low_bit, 0, 1, 0, keypad_walking, kMenuOnly),
    NUMBER_KEY(url_hotlinking, low_bit, 0, 1, 0, url_hotlinking, kMenuOnly),
    NUMBER_KEY(compact_mode, low_bit, 0, 1, 0, compact_mode, kMenuOnly | fx_font_resync),
    NUMBER_KEY(local_echo, low_bit, 0, 1, 0, local_echo, kMenuOnly),
    NUMBER_KEY(cmd_separator, low_bit, 0, 1, 0, cmd_separator, kMenuOnly | fx_report),
    NUMBER_KEY(cmd_pushthrough, low_bit, 0, 1, 0, cmd_pushthrough, kMenuOnly),
    NUMBER_KEY(hint_button_enable, low_bit, 0, 1, 0, hint_button_enable, kButtonBar),
    NUMBER_KEY(direction_button_enable, low_bit, 0, 1, 0, direction_button_enable, kButtonBar),
    NUMBER_KEY(fkey_button_display, low_bit, 0, 1, 0, fkey_button_display, kButtonBar),
    NUMBER_KEY(button_tooltips, low_bit, 0, 1, 0, button_tooltips, 0),
    NUMBER_KEY(status_bar, low_bit, 0, 1, 0, status_bar, kButtonBar),
    NUMBER_KEY(sky_bar, low_bit, 0, 1, 0, sky_bar, kButtonBar),
    NUMBER_KEY(exp_display, low_bit, 0, 1, 0, exp_display, kButtonBar),
    NUMBER_KEY(hpbar_enable, low_bit, 0, 1, 0, hpbar_enable, kButtonBar),
    NUMBER_KEY(hp_display, low_bit, 0, 1, 0, none, 0),
    NUMBER_KEY(enemy_hpbar_enable, low_bit, 0, 1, 0, enemy_hpbar_enable, kButtonBar),
    NUMBER_KEY(enemy_hp_display, low_bit, 0, 1, 0, none, 0),
    NUMBER_KEY(group_status_display, or_fallback, 0, 2, 0, group_status_display, kButtonBar),
    NUMBER_KEY(popup_display, low_bit, 0, 1, 0, popup_display, kButtonBar),
    NUMBER_KEY(locking_scrollback_enable, low_bit, 0, 1, 0, locking_scrollback_enable, kMenuOnly),
    NUMBER_KEY(mw_scrollbar_enable, low_bit, 0, 1, 0, mw_scrollbar_enable,
               (fx_if_changed | kMenuOnly | fx_scrollbars)),
    NUMBER_KEY(current_layout, clamp, 0, 2, 0, current_layout,
               (fx_if_changed | kMenuOnly | fx_layout_change | fx_report)),
    NUMBER_KEY(current_theme, any, 0, 0, 0, current_theme,
               (fx_if_changed | fx_menu | fx_theme | fx_report)),
    NUMBER_KEY(current_background_theme, any, 0, 0, 0, current_background_theme,
               (fx_if_changed | fx_menu | fx_theme_bg | fx_report)),
    NUMBER_KEY(font_colors_setting, or_fallback, 0, 3, 0, font_colors_setting, fx_report),
    NUMBER_KEY(theme_bg_setting, or_fallback, 0, 4, 3, theme_bg_setting,
               (fx_if_changed | fx_menu | fx_theme_bg | fx_report)),
    NUMBER_KEY(automap_docked, low_bit, 0, 1, 0, automap_docked,
               (fx_report | fx_refresh_menu | fx_reset)),
    NUMBER_KEY(automap_display, low_bit, 0, 1, 0, automap_display,
               (fx_report | fx_refresh_menu | fx_reset)),
    NUMBER_KEY(automap_size, or_fallback, 1, 400, 11, automap_size, fx_reset),
    NUMBER_KEY(input_height, or_fallback, 24, 800, 48, input_height, 0),
    NUMBER_KEY(channel_window_enable, low_bit, 0, 1, 0, channel_window_enable,
               (fx_if_changed | fx_layout | fx_report | fx_refresh_menu | fx_reset)),
    NUMBER_KEY(channel_window_height, or_fallback, 10, 80, 25, channel_window_height, fx_reset),
    NUMBER_KEY(channel_window_dupe, low_bit, 0, 1, 0, channel_window_dupe,
               (fx_report | fx_refresh_menu | fx_reset)),
    NUMBER_KEY(colorflash_enable, low_bit, 0, 1, 0, colorflash_enable, kMenuOnly | fx_report),
    NUMBER_KEY(speak_incoming, low_bit, 0, 1, 0, speak_incoming, kMenuOnly),
    NUMBER_KEY(speak_diverted, low_bit, 0, 1, 0, speak_diverted, kMenuOnly),
    NUMBER_KEY(notify_background, low_bit, 0, 1, 0, notify_background,
               kMenuOnly | fx_written_when_set),
    NUMBER_KEY(window_x, any, 0, 0, 0, none, 0),
    NUMBER_KEY(window_y, any, 0, 0, 0, none, 0),
    NUMBER_KEY(window_width, or_fallback, kMinWindowSide, kMaxWindowSide, 0, none, 0),
    NUMBER_KEY(window_height, or_fallback, kMinWindowSide, kMaxWindowSide, 0, none, 0),
    NUMBER_KEY(window_maximized, low_bit, 0, 1, 0, none, 0),
};

#undef TEXT_KEY
#undef NUMBER_KEY

// The count comes from the array's size, so adding a row updates it.
const int profile_key_count = static_cast<int>(sizeof profile_keys / sizeof profile_keys[0]);

// The search is linear with strcmp and returns the first row whose key matches, or null for an
// unknown key.
const profile_key *find_profile_key(const char *key) {
    for (const profile_key &k : profile_keys)
        if (std::strcmp(k.key, key) == 0)
            return &k;
    return nullptr;
}

const profile_key *find_profile_key(vyconfig_option option) {
    // Many rows share vyconfig_option::none, so looking one up by that option would be ambiguous;
    // it returns null at once.
    if (option == vyconfig_option::none)
        return nullptr;
    for (const profile_key &k : profile_keys)
        if (k.option == option)
            return &k;
    return nullptr;
}

// Maps a stored number into the row's allowed range. For example, low_bit turns 3 into 1 and 2
// into 0. clamp turns a current_layout of 5 into 2 and -3 into 0.
int apply_key_range(const profile_key &key, int value) {
    switch (key.range) {
    case key_range::any:
        return value;
    case key_range::low_bit:
        return value & 1;
    case key_range::or_fallback: {
        // Compared as unsigned, so that negative values are out of range.
        unsigned v = static_cast<unsigned>(value);
        // For example, a font_size of 200 is above 150, so it becomes 10. A value of -1 becomes
        // the largest unsigned value and also falls back to 10. A theme_bg_setting of 9 becomes 3.
        bool inside = v >= static_cast<unsigned>(key.low) && v <= static_cast<unsigned>(key.high);
        return inside ? value : key.fallback;
    }
    case key_range::clamp:
        return value < key.low ? key.low : (value > key.high ? key.high : value);
    }
    // This return is reached only for a range value that matches none of the cases above.
    return value;
}

// ---------------------------------------------------------------- vyconfig

void vyconfig::set_default_fonts(const char *font, int font_size, const char *button_font,
                                 int button_font_size) {
    // A null font name becomes the empty string.
    default_font = font ? font : "";
    default_font_size = font_size;
    default_button_font = button_font ? button_font : "";
    default_button_font_size = button_font_size;
}

// Only the four font fields take the current defaults; every other field keeps whatever
// vyconfig_values gives it.
vyconfig::vyconfig() {
    font = default_font;
    font_size = default_font_size;
    button_font = default_button_font;
    button_font_size = default_button_font_size;
}

vyconfig &vyconfig::operator=(const vyconfig &other) {
    // Without this check, self-assignment would append the list to a copy of itself and double
    // every popup entry.
    if (this == &other)
        return *this;
    // All fields of vyconfig_values are assigned from other. popup_window_list is handled
    // separately below.
    static_cast<vyconfig_values &>(*this) = other;
    std::list<popup_data> merged = other.popup_window_list;
    // splice moves this object's old entries onto the end without copying them. For example, this
    // {A} assigned from other {B, C} ends with {B, C, A}.
    merged.splice(merged.end(), popup_window_list);
    popup_window_list.swap(merged);
    return *this;
}

void vyconfig::sanity_check_system_config() {
    // Only number rows are checked; text values pass through unchanged.
    for (const profile_key &k : profile_keys)
        if (k.number)
            this->*k.number = apply_key_range(k, this->*k.number);
}

void vyconfig::save_xml_single_system_config(orvo_xml_writer *writer) const {
    writer->start_tag("single_config", 1);
    for (const profile_key &k : profile_keys) {
        // A row flagged fx_written_when_set is left out while its value is 0; in this table only
        // notify_background has that flag.
        if (k.number && (k.effects & fx_written_when_set) && this->*k.number == 0)
            continue;
        // Each field is written under its key name, so reading the file back goes through
        // find_profile_key with the same names.
        if (k.number)
            writer->write_single_field(k.key, this->*k.number);
        else
            writer->write_single_field(k.key, this->*k.text);
    }
    // popup_window_list is written inside single_config. The first end_tag closes the popup list
    // and the second closes single_config.
    writer->start_tag("popup_window_list", 1);
    for (const popup_data &d : popup_window_list) {
        writer->start_tag("single_popup_window", 1);
        writer->write_single_field("name", d.name);
        writer->write_single_field("x", d.x);
        writer->write_single_field("y", d.y);
        writer->write_single_field("width", d.width);
        writer->write_single_field("height", d.height);
        writer->end_tag(1);
    }
    writer->end_tag(1);
    writer->end_tag(1);
}
