// The step that the SYSTEM menu runs at every hand-over (PRINT/DRAW/STORE
// SYSTEM and the jumps to the three computation branches), after the vessel
// and mooring data may have been read or changed:
//   1. a pending pre-calculation of the wave-to-motion transfer functions
//      (VESSEL_DAT.iprecal = 1) is carried out;
//   2. at file-output level 5 (VORNPAR word 3) the motion transfer functions
//      are written to "wfmtran.out";
//   3. once a mooring system has been read (SYSSTA word 7 = 1) the mooring
//      system is initialised again (INIMOOR).
//
//     int istat = 0;
//     motion::PRECAL(sysdef::WATDEP, pos, 0, istat);   // 0, or negative
//
// The pre-calculation itself (element data "wam.inp", viscous loads on the
// slender hull elements) is not part of this build: a pending request is
// reported on the screen unit, kept, and the step fails.
#pragma once

#include <span>

namespace motion {

/// WATDEP: the water depth of the transfer functions (m), handed to the
/// pre-calculation.  POS: the main program's vessel position (surge, sway,
/// heave, roll, pitch, yaw), handed to INIMOOR.  ISWITCH: 1 when the
/// hand-over is the jump to SINGLE LINE COMPUTATION, else 0 (handed to
/// INIMOOR).  ISTAT: 0 on success; negative when the pre-calculation is
/// pending and cannot be done (request kept; no file, no initialisation) or
/// when INIMOOR fails.
void PRECAL(float watdep, std::span<const float, 6> pos, int iswitch, int& istat);

/// Unit and name of the transfer-function file.
inline constexpr int WFMTRAN_UNIT = 52;
inline constexpr const char* WFMTRAN_FILE = "wfmtran.out";

/// Writes the motion transfer functions of VESSEL_DAT (wfm with its grid
/// wfm_fre, wfm_dir) in WAMIT form on the open unit IUNIT: five header
/// lines, one line per frequency (last stored first), direction and motion
/// 1 to 6 with period (s), direction (deg), motion number, modulus, phase
/// (deg), real and imaginary part, and a closing empty line.  No transfer
/// functions: the header and the closing line only.
void write_transfer_functions(int iunit);

}  // namespace motion
