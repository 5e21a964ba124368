// What the text windows need from the main window: focus, links, settings.
#pragma once

#include "app/orvo_mw.h"
#include "config/vyconfig.h"
#include "text/orvo_text_hooks.h"

class mw_text_hooks : public orvo_text_hooks {
  public:
    explicit mw_text_hooks(orvo_mw *mw) : mw_(mw) {}

    int transfer_focus_main(wxWindow *from) override { return mw_->transfer_focus_main(from); }
    void open_url(const char *url) override { ::open_url(url); }
    int url_hotlinking() override { return VyConfig::GetUrlHotlinking(); }
    int compact_mode() override { return VyConfig::GetCompactMode(); }
    int mw_scrollbar() override { return VyConfig::GetMwScrollbar(); }
    // The status bar shows the hold state.
    void follow_state_changed() override { mw_->scrolling_changed(); }
    void place_docked_windows(orvo_main_window &, int, int) override { mw_->text_area_resized(); }

  private:
    orvo_mw *mw_;
};
