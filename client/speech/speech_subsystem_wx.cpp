#include "speech/speech_subsystem_wx.h"

#include "app/client_host.h"
#include "app/text_router.h"
#include "speech/speech_subsystem.h"
#include "text/orvo_ansi_display.h"

namespace {

// Listens to the main display's interpreter: every text it writes (server
// text that was not diverted, the client's own messages, the local echo) is
// offered to the voice. Echo is not written while it is off, so a typed
// password never reaches this point.
class speech_subsystem_wx : public speech_subsystem {
  public:
    explicit speech_subsystem_wx(client_host &host)
        : speech_subsystem(host, make_speech_dispatcher_output),
          display(dynamic_cast<orvo_ansi_display *>(&host.text().main())) {
        if (display)
            display->ansi.set_text_listener(
                [this](const char *text, size_t length) { text_written(text, length); });
    }

    void on_exit() override {
        if (display)
            display->ansi.set_text_listener(nullptr);
        display = nullptr;
        speech_subsystem::on_exit();
    }

  private:
    orvo_ansi_display *display;
};

} // namespace

std::unique_ptr<client_subsystem> make_speech_subsystem(wxWindow *, client_host &host) {
    return std::make_unique<speech_subsystem_wx>(host);
}
