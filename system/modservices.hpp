// The services of other subsystems that the SYSTEM.MODIFY dialogues call,
// gathered in one place.
#pragma once

namespace sysdef {

/// The wave-drift damping estimate from the wave-drift coefficients
/// (Aranha's method) for the characteristic length CHARLEN (m): allocates
/// and fills the damping coefficients of VESSEL_DAT.
void modservice_wddcal(float charlen);
/// The environment dialogue; EXTVALID is word 10 of SYSSTA.
[[nodiscard]] int modservice_defenv(int& extvalid);
/// The environmental conditions printed on REPORT (no pause).
void modservice_prenv(int report);

}  // namespace sysdef
