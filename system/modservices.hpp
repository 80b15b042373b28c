// The services of other subsystems that the SYSTEM.MODIFY dialogues call,
// gathered in one place.  A service that this build does not have says so in
// one line on the print unit; in batch mode that is a failure.
#pragma once

#include <string_view>

namespace sysdef {

/// Writes " <what> is not in this build" on UNIT; returns -1 in batch mode
/// (the item has failed) and 0 otherwise.
[[nodiscard]] int service_missing(std::string_view what, int unit);

/// Each returns 0 when the service ran, 1 when it is missing (said on UNIT)
/// in an interactive run, and a negative status when it is missing in batch
/// mode.

/// The wave-drift damping estimate from the wave-drift coefficients
/// (Aranha's method) for the characteristic length CHARLEN (m): allocates
/// and fills the damping coefficients of VESSEL_DAT.
[[nodiscard]] int modservice_wddcal(float charlen, int unit);
/// The environment dialogue; EXTVALID is word 10 of SYSSTA.
[[nodiscard]] int modservice_defenv(int& extvalid, int unit);
/// The environmental conditions printed on REPORT (no pause).
[[nodiscard]] int modservice_prenv(int report, int unit);

}  // namespace sysdef
