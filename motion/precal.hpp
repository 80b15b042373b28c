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
//     motion::PRECAL(pos, 0, istat);   // 0, or negative
//
// The pre-calculation (WAMADM) solves the vessel's motion per frequency and
// direction from the wave forces, mass, added mass, damping and hydrostatics
// of VESSEL_DAT, with the viscous loads of the slender elements of the
// element data file "wam.inp" linearised for the present (unidirectional)
// sea.  A request that fails is reported and kept, and the step fails.
#pragma once

#include <span>
#include <string_view>

#include "model/vessel_dat.hpp"

namespace motion {

/// The transfer functions are computed with deep-water wave numbers.  POS:
/// the main program's vessel position (surge, sway, heave, roll, pitch,
/// yaw), handed to INIMOOR.  ISWITCH: 1 when the
/// hand-over is the jump to SINGLE LINE COMPUTATION, else 0 (handed to
/// INIMOOR).  ISTAT: 0 on success; negative when a pending pre-calculation
/// fails or cannot be done in a sea of more than one direction (request
/// kept; no file, no initialisation) or when INIMOOR fails.
void PRECAL(std::span<const float, 6> pos, int iswitch, int& istat);

/// The pre-calculation: VD's wave forces wff1 (frequency, direction,
/// component) over wff_fre and wff_dir with the symmetry code isympr_wff,
/// structural mass mass6, added mass amass_w, damping damp_w and hydrostatic
/// stif, solved with the elements of the element data FILE (opened on entry
/// 3 of UNITS, reports on entry 2) for the one-direction sea of densities S
/// at WS; the result replaces VD's wfm, wfm_fre, wfm_dir over the full circle
/// (isympr_wfm 0), in the conventions of the hydrodynamic import of a WAMIT
/// table: a half or quarter circle keeps its directions and is completed by
/// its mirror planes; a full circle (code 0, directions 0 .. 2 pi in any
/// number) runs at 2 pi - beta.  At file-output level 5 the passes of the viscous
/// iteration are traced in "rao.tst".  ISTAT 0, or -1 after a report (no
/// structural mass, capacities exceeded (60 frequencies, 12 directions, 300
/// spectrum points, 20/16/50 elements), a missing or unreadable element data
/// file, a singular equation of motion, no convergence); VD is then unchanged.
void WAMADM(model::VesselDatArea& vd, std::span<const float> ws, std::span<const float> s,
            std::string_view file, std::span<const int> units, int& istat);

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
