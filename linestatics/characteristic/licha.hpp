// Tabulation of one vertical level of a line characteristic: by the catenary
// method (LICHA1, stepping the fairlead tension) or by the cable
// finite-element method (LICHA2, stepping the horizontal force), with the
// estimate of the current force normal to the line plane at the fairlead.
#pragma once

#include <span>

#include "platform/farray.hpp"

namespace linestatics {

/// Catenary characteristic of line IL at the fairlead depth offset DZFL (0 or
/// 2 m): for npocha tensions between a minimum and the characteristic's tmax
/// the span XL, tension TENS, its components TX (in plane), TY (normal, from
/// current), TZ, suspended length SUSP, anchor tension TENANC and the friction
/// excess at the anchor AUX.  Current: NCUR levels at depths ZCUR with
/// components VCUR1 (in plane, from fairlead towards anchor) and VCUR2.  ZVES:
/// the vessel's reference depth.  IFLAG 1 asks for the tension range, 0 uses
/// the estimate, -1 the range of the previous call.  IUNITS: the unit list
/// (word 2 the screen, word 11 the error unit).  ISTAT >= 0 success.
void LICHA1(int IL, float DZFL, int NCUR, std::span<const float> ZCUR, std::span<const float> VCUR1,
            std::span<const float> VCUR2, float ZVES, std::span<float> XL, std::span<float> TENS, std::span<float> TX,
            std::span<float> TY, std::span<float> TZ, std::span<float> SUSP, std::span<float> TENANC,
            std::span<float> AUX, int IFLAG, std::span<const int> IUNITS, int& ISTAT);

/// Finite-element characteristic of line IL at the level coordinate ZL (the
/// vertical distance from fairlead down to anchor); columns as for LICHA1, N
/// points = the extent of XL.  ISTAT 0, 1 with dummy entries at the slack
/// end, negative failure.
void LICHA2(int IL, int NCUR, std::span<const float> ZCUR, std::span<const float> VCUR1,
            std::span<const float> VCUR2, float ZVES, float ZL, std::span<float> XL, std::span<float> TENS,
            std::span<float> TX, std::span<float> TY, std::span<float> TZ, std::span<float> SUSP,
            std::span<float> TENANC, std::span<float> AUX, int IFLAG, int& ISTAT);

/// Current force normal to the line plane of characteristic IC for a solved
/// configuration XNODE (fairlead frame, node 1 at the anchor): the total FTOT
/// and its share FY at the fairlead (the line taken as supported at the
/// fairlead and at the touch-down node IBTEL, else the anchor).
void CURFONO(float RHO, int IC, int IBTEL, int NCUR, std::span<const float> VCUR1, std::span<const float> VCUR2,
             std::span<const float> ZCUR, const plat::Array2<float>& XNODE, float& FTOT, float& FY, int IUNIT);

/// Warns on IUNIT when the normal force FY turns the fairlead force FL by more
/// than 10 degrees.
void CURANG(float FY, float FL, int IUNIT);

}  // namespace linestatics
