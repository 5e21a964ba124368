// The payloads of the server's display tags through the display-free code
// that takes them in the client, shared by the libFuzzer target and the
// replay test. run_server_tags returns an empty string when every check
// held, else a description of the first broken one.
//
// Input: records separated by NUL bytes (a payload never holds one: the
// tag receivers read terminated text). A record's first byte modulo 18 picks
// the tag (0 itself separates records: 18 is hp), the rest is its payload:
//   0 hp, 1 enemyhp, 2 ncombat, 3 xpp (the vital statistics)
//   4 group, 5 skystate,
//   6 icons, 7 b<n> and 8 bf<n> (name, a 0x01 byte, then the arguments; the
//   button's caption broken into lines and painted as its bar does), 9 bclear,
//   10 dirs, 11 event (a colour flash started and run one tick), 12 login, 13 config, 14
//   window_create, 15 chdiv (the channel tab name) and the delivery of a text run, 16 chudiv, 17
//   the player at the channel tabs: each payload byte clicks a tab, flips the page or moves a tab
//   to the other one.
// The vital statistics, the status bar and the channel tabs keep their state
// from record to record, as the client's windows do through a session. At the
// end the vital statistics, the last group and the last sky are painted as
// their windows paint them (once: painting every record would cost far more
// than the parsing it follows, and shows nothing the last state does not).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/config_command.h"
#include "config/vyconfig.h"
#include "fuzz_support.h"
#include "gfx/image_button_state.h"
#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_button_paint.h"
#include "gfx/orvo_glyph_table.h"
#include "gfx/orvo_theme.h"
#include "host/action_table.h"
#include "host/tag_router.h"
#include "input/button_bars.h"
#include "status/group_paint.h"
#include "status/sky_paint.h"
#include "status/status_bar_paint.h"
#include "status/status_paint.h"
#include "status/vital_stats.h"
#include "text/channel_tabs.h"
#include "text/color_flash.h"
#include "text/popup_definition.h"

namespace server_tags {

using checker = fuzz_checker;

// Six by ten pixels of ink for every printable character.
inline const orvo_glyph_table *font() {
    static const orvo_glyph_table *table = [] {
        auto *t = new orvo_glyph_table;
        for (int c = orvo_glyph_table::first_glyph; c <= orvo_glyph_table::last_glyph; c++) {
            auto *g = new orvo_bitmap(6, 10);
            g->Clear(orvo_color(255, 255, 255));
            t->set_glyph(c, g);
        }
        return t;
    }();
    return table;
}

inline bool printable(const std::string &s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 32 && c <= 126; });
}

class harness {
  public:
    explicit harness(checker &c) : c_(c) {
        for (action_id id : {action_id::flash_automap, action_id::flash_hint_buttons,
                             action_id::flash_status_display, action_id::flash_popup_manager,
                             action_id::flash_main_display, action_id::flash_input_window})
            actions_.set(id, [this] { flashes_++; });
    }

    void tag(uint8_t which, const char *payload, size_t len);
    void finish();

  private:
    void vitals(int which, const char *payload);
    void group(const char *payload);
    void sky(const char *payload);
    void icons(const char *payload);
    void hint(const char *payload);
    void fkey(const char *payload);
    void dirs_and_event(int which, const char *payload);
    void window_create(const char *payload, size_t len);
    void player_at_tabs(const char *payload, size_t len);
    void check_tabs();

    checker &c_;
    vital_stats vitals_;
    status_bar_state bar_;
    std::vector<hpbar_display_data> group_;
    sky_state sky_;
    channel_tabs tabs_;
    color_flash_list colour_flashes_;
    action_table actions_;
    int flashes_ = 0;
};

inline void harness::vitals(int which, const char *payload) {
    status_options options;
    options.hp_bars = options.enemy_bar = options.exp_display = 1;
    vitals_.hp_bars_enabled = vitals_.enemy_bar_enabled = vitals_.exp_display_enabled = 1;
    if (which == 0)
        vitals_.display_hp(payload);
    else if (which == 1)
        vitals_.display_enemy_hp(payload, options);
    else if (which == 2)
        vitals_.display_enemy_hp("", options);
    else
        vitals_.display_xp_percentages(payload);
    if (vitals_.enemy_name.size() > vital_stats::max_enemy_name)
        c_.fail("an enemy name longer than its bound");
    if (!std::is_sorted(vitals_.xp, vitals_.xp + vital_stats::xp_slots, std::greater<int>()))
        c_.fail("experience values out of order");
    for (int style = 0; style < 3; style++)
        for (status_label l :
             {status_label::hp, status_label::mana, status_label::move, status_label::exp})
            if (!printable(status_label_text(l, vitals_, style)))
                c_.fail("a status label with unprintable text");
}

inline void harness::group(const char *payload) {
    const std::vector<hpbar_display_data> members = parse_group(payload);
    if (members.size() > size_t(max_group_members))
        c_.fail("more group members than the bound");
    for (const hpbar_display_data &m : members) {
        if (m.name.size() > 7999 || group_tooltip(m).size() > 7999)
            c_.fail("a group member's name or tooltip beyond 7999 bytes");
        if (m.kind < 0 || m.kind > 2)
            c_.fail("a group member of an unknown kind");
    }
    const group_rows rows = group_rows_for_text_height(10);
    const int height = group_ysize(members, rows);
    if (height < 1)
        c_.fail("a group display without height");
    for (int y = -1; y <= height; y += 5) {
        const int at = group_member_at(members, rows, y);
        if (at < -1 || at >= int(members.size()))
            c_.fail("the pointer over a member that is not there");
    }
    group_ = members;
}

inline void harness::sky(const char *payload) {
    skystate_message m;
    if (!parse_skystate(payload, m))
        return;
    if (m.sky.minute_of_day < 0 || m.sky.minute_of_day > 1439)
        c_.fail("a minute outside the day");
    if (m.time_text.size() > 7999 || m.time_text.find('\n') != std::string::npos)
        c_.fail("a time text beyond its line or its bound");
    sky_tooltip(m.sky);
    sky_ = m.sky;
    bar_.time_text = m.time_text;
}

inline void harness::finish() {
    check_tabs();
    orvo_bitmap status(300, 42);
    status_layout layout;
    layout_status(layout, 300, 42, vitals_, font());
    paint_status(status, vitals_, layout, font(), 15, 1);
    for (int x = 0; x < 300; x += 7)
        status_tooltip(vitals_, layout, x, 20);
    const group_rows rows = group_rows_for_text_height(10);
    for (int style = 1; style <= 2; style++) {
        group_look look;
        look.style = style;
        look.direction = style;
        look.rows = rows;
        orvo_bitmap bmp(90, group_ysize(group_, rows));
        paint_group(bmp, group_, look, font());
    }
    static const sky_stars stars = [] {
        sky_stars s;
        generate_stars(s);
        return s;
    }();
    orvo_bitmap sky(21, 12);
    paint_sky(sky, sky_, stars);
}

inline void harness::icons(const char *payload) {
    bar_.update_icons(payload);
    const size_t n = std::strlen(payload);
    for (int i = 0; i < status_icon_count; i++)
        if ((bar_.icons[i] != 0) != (size_t(i) < n && payload[i] == '1'))
            c_.fail("an icon flag that its character does not set");
}

// "<name>\x01<args>": the tag's name after its family letters, and its
// arguments.
inline void split_button(const char *payload, std::string &name, const char *&args) {
    const char *mark = std::strchr(payload, '\x01');
    name.assign(payload, mark ? size_t(mark - payload) : std::strlen(payload));
    args = mark ? mark + 1 : "";
}

inline void harness::hint(const char *payload) {
    std::string name;
    const char *args;
    split_button(payload, name, args);
    hint_button_setup s;
    if (!parse_hint_tag(("b" + name).c_str(), args, s))
        return;
    if (s.number < 1 || s.number > hint_button_count)
        c_.fail("a hint button number out of range");
    if (s.command.size() > max_button_command || s.label.find('\n') != std::string::npos)
        c_.fail("a hint button's command beyond its bound or label beyond its line");
    // The button shows its label as the hint bar's buttons paint it.
    orvo_bitmap bmp(hint_bar_min_xsize - 6, 20);
    paint_button_picture(bmp, button_picture::normal_hover, s.label.c_str(), false, s.enabled,
                         orvo_button_theme{}, font());
}

inline void harness::fkey(const char *payload) {
    std::string name;
    const char *args;
    split_button(payload, name, args);
    fkey_button_setup s;
    if (!parse_fkey_tag(("bf" + name).c_str(), args, s))
        return;
    if (s.number < 1 || s.number > fkey_button_count)
        c_.fail("a function key number out of range");
    if (s.caption.size() > max_button_command || s.caption.find('\n') != std::string::npos)
        c_.fail("a function key caption beyond its bound or its line");
    // The button's side follows the bar's height; two sizes it may take.
    for (int side : {25, 60}) {
        const caption_lines lines = break_caption(s.caption.c_str(), font(), side, side);
        if (lines.line2.size() > 98)
            c_.fail("a caption's second line beyond 98 characters");
        if (side == 25)
            render_fkey_pictures(side, side, "F1", lines, s.set, orvo_button_theme{}, font(),
                                 font());
    }
}

inline void harness::dirs_and_event(int which, const char *payload) {
    if (which == 10) {
        const dirs_args d = parse_dirs(payload);
        if (d.power < -1 || d.power > 1 || d.mask < -1 || d.mask > 1023)
            c_.fail("a direction state or exit mask out of range");
    } else if (which == 11) {
        // A colour flash goes to the display the text goes to, which ignores
        // one without arguments.
        const char *rest = nullptr;
        if (parse_event(payload, &rest) == server_event::colorflash && rest) {
            colour_flashes_.parse_colorflash(rest);
            colour_flashes_.calc_colorflash_color(text_rgb{});
        }
    } else {
        if (login_player_name(payload).find('\n') != std::string::npos)
            c_.fail("a player name beyond its line");
    }
}

inline void harness::window_create(const char *payload, size_t len) {
    popup_definition d;
    if (!parse_window_create(payload, len, d))
        return;
    if (d.name.empty() || d.name.size() > popup_definition::max_name ||
        d.title.size() > popup_definition::max_line ||
        d.refresh_command.size() > popup_definition::max_refresh)
        c_.fail("a popup definition beyond its bounds");
    if (d.columns < popup_definition::min_cells || d.columns > popup_definition::max_cells ||
        d.rows < popup_definition::min_cells || d.rows > popup_definition::max_cells)
        c_.fail("a popup text size out of range");
    const std::string title = popup_plain_text(d.title);
    if (!printable(title))
        c_.fail("a popup title the toolkit would get unprintable");
    const std::string label = popup_menu_label(d.name);
    if (label.find('\t') != std::string::npos)
        c_.fail("a popup menu label with a tab");
    popup_key(d.name.c_str());
    const popup_size s = popup_text_size(d.columns, d.rows, 8, 14, 1920, 1080);
    if (s.width < 1 || s.width > 3840 || s.height < 1 || s.height > 2160)
        c_.fail("a popup larger than twice the screen");
}

// Each byte: the low two bits pick the action, the rest the tab.
inline void harness::player_at_tabs(const char *payload, size_t len) {
    const auto &list = tabs_.tabs();
    for (size_t i = 0; i < len; i++) {
        const uint8_t b = uint8_t(payload[i]);
        channel_tab *t = list.empty() ? nullptr : list[(b >> 2) % list.size()].get();
        switch (b & 3) {
        case 0:
            tabs_.click(t);
            break;
        case 1:
            tabs_.flip_page();
            break;
        case 2:
            tabs_.move_to_other_page(t);
            break;
        default:
            tabs_.find_default();
            tabs_.update_active();
            break;
        }
    }
}

inline void harness::check_tabs() {
    const auto &list = tabs_.tabs();
    if (list.size() > channel_tabs::max_tabs)
        c_.fail("more channel tabs than the bound");
    bool current_found = !tabs_.current, divert_found = !tabs_.divert, all_found = !tabs_.all_tab;
    for (size_t i = 0; i < list.size(); i++) {
        const channel_tab *t = list[i].get();
        if (t->name.size() > channel_tabs::max_name || t->label.size() > channel_tabs::max_label)
            c_.fail("a channel tab name or label beyond its bound");
        if (i > 0 && std::strcmp(list[i - 1]->name.c_str(), t->name.c_str()) >= 0)
            c_.fail("channel tabs out of order or twice");
        if (t->page != 0 && t->page != 1)
            c_.fail("a channel tab on no page");
        current_found |= t == tabs_.current;
        divert_found |= t == tabs_.divert;
        all_found |= t == tabs_.all_tab;
    }
    if (!current_found || !divert_found || !all_found)
        c_.fail("the channel tabs point at a tab that is not in the list");
}

inline void harness::tag(uint8_t which, const char *payload, size_t len) {
    switch (which % 18) {
    case 0:
    case 1:
    case 2:
    case 3:
        vitals(which % 18, payload);
        break;
    case 4:
        group(payload);
        break;
    case 5:
        sky(payload);
        break;
    case 6:
        icons(payload);
        break;
    case 7:
        hint(payload);
        break;
    case 8:
        fkey(payload);
        break;
    case 9:
        break; // bclear: the bar forgets every button
    case 10:
    case 11:
    case 12:
        dirs_and_event(which % 18, payload);
        break;
    case 13:
        config_cmd_process(payload, actions_);
        break;
    case 14:
        window_create(payload, len);
        break;
    case 15: {
        tabs_.set_divert(payload);
        const channel_tabs::delivery d = tabs_.deliver();
        if (d.count < 1 || d.count > 2 || (d.count == 2 && d.tabs[0] == d.tabs[1]))
            c_.fail("a text run delivered to no tab or twice to one");
        break;
    }
    case 16:
        tabs_.clear_divert();
        if (tabs_.deliver().count != 0)
            c_.fail("text went to a tab after the diversion ended");
        break;
    default:
        player_at_tabs(payload, len);
        break;
    }
    check_tabs();
}

} // namespace server_tags

inline std::string run_server_tags(const uint8_t *data, size_t size) {
    server_tags::checker c;
    VyConfig::clear_all();
    {
        server_tags::harness h(c);
        for_each_record(data, size, [&](uint8_t which, const std::string &payload) {
            if (c.failure.empty())
                h.tag(which, payload.c_str(), payload.size());
        });
        h.finish();
    }
    return c.failure;
}
