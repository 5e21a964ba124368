#include "speech/speech_subsystem_wx.h"

#include "speech/speech_subsystem.h"

// The subsystem hears server text through the host's text routing; the
// window adds only the real voice.
std::unique_ptr<client_subsystem> make_speech_subsystem(wxWindow *, client_host &host) {
    return std::make_unique<speech_subsystem>(host, make_speech_dispatcher_output);
}
