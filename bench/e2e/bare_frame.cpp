// The yardstick for the client's memory: a bare wx frame of the client's
// size holding one text control, started under the same X server.
#include <wx/wx.h>

class bare_app : public wxApp {
  public:
    bool OnInit() override {
        auto *frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(984, 728));
        new wxTextCtrl(frame, wxID_ANY);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(bare_app);
