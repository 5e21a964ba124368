// Receivers of tags, settings changes and commands whose windows are not
// part of the client yet. Each tag is recognised and its payload passed on;
// the subsystem that implements a receiver replaces its body here.
#include "app/orvo_mw.h"

#include "config/vyconfig.h"

void orvo_mw::tag_map(const char *, int) {}
void orvo_mw::tag_walkfail(const char *, int) {}
void orvo_mw::tag_areaname(const char *, int) {}
void orvo_mw::tag_combat(const char *, int) {}
void orvo_mw::tag_ncombat(const char *, int) {}
void orvo_mw::tag_enemyhp(const char *, int) {}
void orvo_mw::tag_group(const char *, int) {}
void orvo_mw::tag_xpp(const char *, int) {}
void orvo_mw::tag_hp(const char *, int) {}
void orvo_mw::tag_bclear(const char *, int) {}
void orvo_mw::tag_window_create(const char *, int) {}
void orvo_mw::tag_autoupdate(const char *, int) {}
void orvo_mw::tag_skystate(const char *, int) {}
void orvo_mw::tag_icons(const char *, int) {}

void orvo_mw::fkey_setup_button(const char *, const char *) {}
void orvo_mw::hint_setup_button(const char *, const char *) {}
void orvo_mw::direction_buttons_enable() {}
void orvo_mw::direction_buttons_disable() {}
void orvo_mw::set_exit_mask(int) {}
void orvo_mw::enable_automap() {}
void orvo_mw::record_ping_time(int) {}
void orvo_mw::play_sound_tag(const char *) {}
orvo_display *orvo_mw::find_popup_display(const char *) { return nullptr; }
void orvo_mw::channel_display_socket_data(const char *, int) {}
void orvo_mw::set_divert_channel(const char *) {}
void orvo_mw::clear_divert_channel() {}
void orvo_mw::clear_channel_window() {}
void orvo_mw::flash_automap() {}
void orvo_mw::flash_hint_buttons() {}
void orvo_mw::flash_status_display() {}
void orvo_mw::flash_popup_manager() {}
void orvo_mw::flash_main_display() {}
void orvo_mw::flash_input_window() {}
void orvo_mw::set_automap_display_enable(int on) { VyConfig::SetAutomapEnable(on); }
void orvo_mw::menu_help_kb_shortcuts() {}
void orvo_mw::menu_help_about() {}

// Panes, popups, the map and the channel window answer these once they exist.
void orvo_mw::toggle_popup_window(int) {}
void orvo_mw::toggle_automap_display() {}
void orvo_mw::zoom_in() {}
void orvo_mw::zoom_out() {}
void orvo_mw::incr_chan_window_size() {}
void orvo_mw::decr_chan_window_size() {}
void orvo_mw::incr_input_window_size() {}
void orvo_mw::decr_input_window_size() {}
void orvo_mw::incr_automap_size() {}
void orvo_mw::decr_automap_size() {}
int orvo_mw::channel_window_scrolling_enabled() { return 1; }
void orvo_mw::set_channel_window_scrolling(int) {}
void orvo_mw::clear_channel_window_selection() {}
