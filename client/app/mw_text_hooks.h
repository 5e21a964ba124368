// What the text windows need from the main window: focus, links, settings.
#pragma once

#include "app/orvo_mw.h"
#include "config/vyconfig.h"
#include "text/orvo_text_hooks.h"

#include <cstring>

class mw_text_hooks : public orvo_text_hooks {
  public:
    explicit mw_text_hooks(orvo_mw *mw) : mw_(mw) {}

    int transfer_focus_main(wxWindow *from) override { return mw_->transfer_focus_main(from); }
    // Opened on the next tick, not from inside the mouse handler. A link
    // longer than any address a browser takes is refused, so that a server
    // cannot queue megabytes of it.
    void open_url(const char *url) override {
        if (!url || std::strlen(url) >= 1024)
            return;
        mw_->delayed_url = url;
        mw_->wake_main_tick();
    }
    int url_hotlinking() override { return VyConfig::GetUrlHotlinking(); }
    int compact_mode() override { return VyConfig::GetCompactMode(); }
    int mw_scrollbar() override { return VyConfig::GetMwScrollbar(); }
    // The status bar shows the hold state.
    void follow_state_changed() override {
        mw_->each_subsystem([](client_subsystem &s) { s.on_scrolling_changed(); });
    }
    // Its scroll bar came or went: what is docked in it moves with it.
    void text_area_resized() override {
        if (!mw_->laying_out)
            mw_->resize();
    }

  private:
    orvo_mw *mw_;
};
