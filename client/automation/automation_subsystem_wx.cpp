#include "automation/automation_subsystem_wx.h"

#include <wx/log.h>
#include <wx/notifmsg.h>
#include <wx/toplevel.h>

#include "automation/automation_dialog.h"
#include "automation/automation_subsystem.h"

namespace {

// Desktop notifications only while the window is in the background: a
// player looking at the window sees the line already. The window also asks
// for attention (the urgency hint), which works without a notification
// service; when that service is missing the client says so once.
class desktop_effects : public automation_effects {
  public:
    desktop_effects(wxWindow *parent, client_host &host) : parent_(parent), host_(host) {}

    void notify(const std::string &text) override {
        wxTopLevelWindow *top = dynamic_cast<wxTopLevelWindow *>(wxGetTopLevelParent(parent_));
        if (!top || top->IsActive())
            return;
        top->RequestUserAttention(wxUSER_ATTENTION_INFO);
        wxNotificationMessage message("Varnholm", wxString::FromUTF8(text.c_str()), top);
        // Without a service the toolkit would also put up an error box of
        // its own on every line; one message of ours is enough.
        bool shown;
        {
            wxLogNull quiet;
            shown = message.Show();
        }
        if (!shown && !told_) {
            told_ = true;
            host_.display_message("\nThe desktop has no notification service: notifications "
                                  "are not shown.\n");
        }
    }

    void open_editor(automation_engine &engine) override {
        show_automation_dialog(wxGetTopLevelParent(parent_), engine);
    }

  private:
    wxWindow *parent_;
    client_host &host_;
    bool told_ = false;
};

// The effects are a base of their own so that they exist before the
// subsystem that keeps a reference to them.
struct desktop_effects_holder {
    std::unique_ptr<desktop_effects> effects;
};

class automation_subsystem_wx : private desktop_effects_holder, public automation_subsystem {
  public:
    automation_subsystem_wx(wxWindow *parent, client_host &host)
        : desktop_effects_holder{std::make_unique<desktop_effects>(parent, host)},
          automation_subsystem(host, *effects) {}
};

} // namespace

std::unique_ptr<client_subsystem> make_automation_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<automation_subsystem_wx>(parent, host);
}
