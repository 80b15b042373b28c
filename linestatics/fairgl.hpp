// Services the line statics provide to the mooring-system computations and
// to the single-line computations: the fairlead geometry (FAIRGL) and the
// dispatcher of the line configuration methods (LICONF).
#pragma once

#include <array>
#include <span>

#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace linestatics {

/// Places the fairlead FL (vessel axes: x, y, depth below the reference
/// point) at the vessel position POS (6 components: turned by roll, pitch and
/// heading; 3 components x, y, heading: by the heading, at the depth ZREF of
/// the vessel's reference point, which the caller hands in: the one the
/// initialisation of the mooring system keeps) and returns, towards the
/// anchor ANC (global axes, depth), the horizontal distance XHOR, its
/// direction DIR in [0, 2 pi) and ZL = anchor depth - fairlead depth.  ISTAT
/// 0; -1 when POS has neither 3 nor 6 components (outputs not valid).
///
///     linestatics::FAIRGL(line.fairlead(), pos, model::MOORING_PTRS.zref, line.anchor(), xhor, dir, zl, ist);
void FAIRGL(const std::array<float, 3>& FL, std::span<const float> POS, float ZREF, const std::array<float, 3>& ANC,
            float& XHOR, float& DIR, float& ZL, int& ISTAT);

/// One line-configuration request for either method and where its results
/// go, in the items and frames of CatenaryLineCall and CableLineCall.  IELMOD
/// and TY serve one method only; IOPT is IDEFA of the catenary and ISTART of
/// the finite-element method; FOURTH receives BOTWRK or CNODE.
struct LineConfigCall {
    const LineDefinition& line;
    int ibcond = 1;
    float depth2 = 0.0f;
    int ielmod = 0;
    plat::Array2<float>& xnode;
    plat::Array1<float>& tnode;
    plat::Array1<float>& anode;
    plat::Array1<float>& fourth;
    float& xhor;
    float& ttop;
    float& thtop;
    float& ty;
    float& tvtop;
    float& suslen;
    float& botlen;
    float& tlow;
    int iopt = 0;
    float& atop;
    int& ibtel;
    int iunit = 6;
    int& ierr;
};

/// Line configuration by the method of the line's characteristic: the
/// catenary method (LICON1) for method code 2, the finite-element method
/// (LICON2) for 3.  Any other code writes "***** Wrong value: LINPTY=" on
/// IUNIT and sets IERR = -1.
void LICONF(const LineConfigCall& C);

/// Whether the last LICONF for LINE refused its distance as lying outside
/// the line's characteristic, with a refusal that names the table's range.
bool LICONF_outside(const LineDefinition& line);

}  // namespace linestatics
