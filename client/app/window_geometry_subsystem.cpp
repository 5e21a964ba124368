/*
 * Restores the main window's size, place and maximized state from the profile as soon as the
 * subsystem is built, and writes them back on every save and at exit. Restoring relies on
 * place_saved_window to fit the remembered rectangle to the screens there are now.
 */
#include "app/window_geometry_subsystem.h"

#include "app/window_placement.h"
#include "config/vyconfig.h"

#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

class window_geometry_subsystem : public client_subsystem {
  public:
    explicit window_geometry_subsystem(wxTopLevelWindow *frame) : frame_(frame) { restore(); }

    void on_save() override { record(); }
    void on_exit() override { record(); }

  private:
    void restore() {
        window_rect saved{VyConfig::GetWindowX(), VyConfig::GetWindowY(),
                          VyConfig::GetWindowWidth(), VyConfig::GetWindowHeight()};
        std::vector<window_rect> screens;
        for (unsigned i = 0; i < wxDisplay::GetCount(); i++) {
            const wxRect area = wxDisplay(i).GetClientArea();
            screens.push_back({area.x, area.y, area.width, area.height});
        }
        window_rect placed;
        // When this fails nothing was remembered, so the window keeps the size and place it
        // already has. Maximizing comes afterwards, so the rectangle just set is the one the
        // window returns to when restored.
        if (place_saved_window(saved, screens, placed))
            frame_->SetSize(placed.x, placed.y, placed.width, placed.height);
        if (VyConfig::GetWindowMaximized())
            frame_->Maximize();
    }

    // A maximized or minimized window keeps the size and place it had
    // before, for when the player restores it.
    void record() {
        // A minimized window records nothing, so the profile keeps whatever it held before, its
        // maximized flag included.
        if (frame_->IsIconized())
            return;
        const bool maximized = frame_->IsMaximized();
        wxRect r(VyConfig::GetWindowX(), VyConfig::GetWindowY(), VyConfig::GetWindowWidth(),
                 VyConfig::GetWindowHeight());
        if (!maximized)
            r = frame_->GetRect();
        VyConfig::SetWindowGeometry(r.x, r.y, r.width, r.height, maximized);
    }

    wxTopLevelWindow *frame_;
};

} // namespace

std::unique_ptr<client_subsystem> make_window_geometry_subsystem(wxWindow *frame, client_host &) {
    // Only a top-level window can be placed and maximized, so any other window gets no subsystem.
    auto *top = dynamic_cast<wxTopLevelWindow *>(frame);
    if (!top)
        return nullptr;
    return std::make_unique<window_geometry_subsystem>(top);
}
