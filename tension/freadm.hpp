// The driver of the element method of the dynamic line tension: sizes and
// builds the frequency-domain finite-element model of one line from its
// segment and buoy records, its static configuration and the current at its
// nodes, hands it the vessel's motion transfer functions (converted once per
// reading of them and kept), and solves the one sea state.
//
//     int ierr = 0;
//     tension::FREADM(sigt, signt, text, tzt, 10800.0f, voff, wdir, nseg, iseg, rseg, xnod, tnod,
//                     ibuo, rbuo, vcur, v.wfm_count, v.wfm, v.wfm_fre, v.wfm_dir, freq, swav,
//                     v.watdep, zanc, ibotco, 6, ierr);
#pragma once

#include <complex>
#include <span>

#include "platform/farray.hpp"

namespace tension {

/// The reading count of the vessel's transfer functions for which the kept
/// converted copy was made (-999 before the first element-method line).
[[nodiscard]] int converted_transfer_count();

/// Per node of the line model (NNODE = the elements of the NSEG segments
/// ISEG(5, NSEG), RSEG(29, NSEG) plus 1, from the anchor): SIGT, SIGNT, TEXT,
/// TZT of the dynamic tension over the duration DUR.  VOFF: the vessel
/// position in vessel axes, then three zeros; WDIR: the wave direction
/// relative to the heading (rad).  XNOD(3, NNODE), TNOD, VCUR(3, NNODE): the
/// static configuration in vessel axes, its tensions and the node currents.
/// IBUO(2, 20), RBUO(17, 20): the buoy records.  WFM_COUNT, WFM, FRE, DIR:
/// the vessel's motion transfer functions and their reading count.  FREQ,
/// SWAV (2 NF): the sea state.  IERR 0, or -1 after a message on IUNIT
/// ("ERROR in FREADM: ..."); the result arrays are then not to be used.
void FREADM(std::span<float> SIGT, std::span<float> SIGNT, std::span<float> TEXT, std::span<float> TZT, float DUR,
            std::span<const float, 6> VOFF, float WDIR, int NSEG, std::span<const int> ISEG,
            std::span<const float> RSEG, const plat::Array2<float>& XNOD, std::span<const float> TNOD,
            std::span<const int> IBUO, std::span<const float> RBUO, const plat::Array2<float>& VCUR, int WFM_COUNT,
            const plat::Array3<std::complex<float>>& WFM, const plat::Array1<float>& FRE,
            const plat::Array1<float>& DIR, std::span<const float> FREQ, std::span<const float> SWAV, float WATDEP,
            float ZANC, int IBOTCO, int IUNIT, int& IERR);

}  // namespace tension
