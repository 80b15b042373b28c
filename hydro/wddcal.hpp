// Wave-drift damping estimated from the wave-drift coefficients by Aranha's
// method.
//
// WDDCAL(wddc, cwad, dir, fre, L): wddc(nfre, ndir, ncomp, 3) from the drift
// table F(nfre, ndir, ncomp) over ascending frequencies and a closed
// direction list (the last direction is the first turned once round).  With
// A = w dF/dw + 4 F, D = dF/dbeta, q = w / 9.81, for the components surge,
// sway and yaw:  B(.,.,k,1) = q (cos b A - 2 sin b D),
// B(.,.,k,2) = q (sin b A + 2 cos b D), and B(.,.,yaw,3) = B(.,.,2,2) L^2/12;
// every other element 0.  Frequency derivatives by central differences
// (one-sided at the ends), direction derivatives by central differences
// around the closed circle.  When the dialogue's file switch is 3 or more the
// table is written to REPUNIT.
#pragma once

#include "platform/farray.hpp"

namespace hydro {

void WDDCAL(plat::Array4<float>& wddc, const plat::Array3<float>& cwad, const plat::Array1<float>& dir,
            const plat::Array1<float>& fre, float charlen, int repunit);

}  // namespace hydro
