#include "sound/sound_subsystem.h"

// Sound owns no window; the host hears what the player must be told.
std::unique_ptr<client_subsystem> make_sound_subsystem(wxWindow *, client_host &host) {
    return std::make_unique<sound_subsystem>(nullptr, &host);
}
