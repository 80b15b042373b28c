// The WAVE-DRIFT DAMPING item of the SYSTEM.MODIFY menu: switch the damping
// coefficients off, estimate them from the wave-drift coefficients, or set
// the wave-drift/current interaction coefficients (all in VESSEL_DAT).
#pragma once


#include "model/run.hpp"
namespace sysdef {

/// State kept between calls: the option chosen last (offered as the default
/// next time) and the characteristic length of the estimate (m).
struct WddmodArea {
    int isel = 0;
    float charlen = 0.0f;
};
inline WddmodArea WDDMOD;
inline const bool WDDMOD_kept = model::keep_for_run(WDDMOD);

/// One pass of the dialogue: the note whether damping coefficients exist,
/// the menu, and the chosen option.  ISTAT 0; negative when a question failed
/// in batch mode, when the estimate is not available in batch mode, or when
/// releasing the coefficients failed (-1).
void MODWDDMP(int& istat);

}  // namespace sysdef
