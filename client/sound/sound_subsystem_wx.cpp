#include "sound/sound_subsystem.h"

// Sound owns no window; the parent and host are not needed.
std::unique_ptr<client_subsystem> make_sound_subsystem(wxWindow *, client_host &) {
    return std::make_unique<sound_subsystem>();
}
