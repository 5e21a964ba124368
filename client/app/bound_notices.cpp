/*
 * Turns a reached growth bound into its notice line at most once per connection. reached sets the
 * bound's bit in shown and returns the text only the first time; reset clears all bits for the
 * next connection.
 */
#include "app/bound_notices.h"

#include "config/vyconfig.h"
#include "text/color_flash.h"

namespace {

std::string notice_text(growth_bound bound) {
    switch (bound) {
    case growth_bound::new_profiles:
        return "\nThe server named more than " + std::to_string(VyConfig::kMaxNewProfiles) +
               " new players in this connection; further new names keep the current settings.\n";
    case growth_bound::color_flashes:
        return "\nMore than " + std::to_string(color_flash_list::kMaxFlashes) +
               " colour flashes at once; each new one replaces the oldest.\n";
    case growth_bound::status_reports:
        return std::string("\nThe server is not reading what the client sends; only the newest "
                           "settings report waits for it.\n");
    }
    // Reached only for a value outside the three enumerators; the empty text shows nothing.
    return std::string();
}

} // namespace

std::string bound_notices::reached(growth_bound bound) {
    // Each enumerator has its own bit: new_profiles is 1, color_flashes 2 and status_reports 4.
    const unsigned bit = 1u << static_cast<unsigned>(bound);
    if (shown & bit)
        return std::string();
    shown |= bit;
    return notice_text(bound);
}
