// The BUOY DATA item of the SYSTEM.MODIFY menu: create, copy and delete buoys
// and edit a buoy's table of vertical force against vertical position and its
// drag, mass and added-mass coefficients.  After every change the computed
// characteristics that use the buoy are marked for recomputation (IBCHCK).
#pragma once

#include <span>

#include "platform/farray.hpp"
#include "model/moorsys.hpp"

namespace sysdef {

/// Marks for recomputation (icompu := 1) every computed characteristic
/// 1..NCHA (linpty 2 or 3) one of whose segments carries buoy IBUOY.
/// Directly given characteristics are never marked.  Writes nothing.
void IBCHCK(int ibuoy, int ncha, std::span<const int> linpty, std::span<const int> nseg, std::span<const int> iseg1,
            std::span<int> icompu, int ni, const plat::Array2<int>& segint, int nsegus);

/// The buoy dialogue.  MXBUOY, NBUOY: the limit and the number of buoys
/// (buoys are 1..NBUOY); NI, NR: the item counts 2 and 17; BUOINT (2, buoy)
/// and BUOREA (17, buoy): the buoy tables; NCHA, the characteristic columns,
/// SEGINT and NSEGUS: what IBCHCK needs.  Forces in kN, drag coefficients in
/// kN/(m/s)2, masses in tonnes in the dialogue; N and kg inside.  Returns
/// when Return is chosen (ISTAT 0), at once on an invalid count, or with the
/// negative status of a question that failed in batch mode.
void MODBUO(int mxbuoy, int& nbuoy, int ni, int nr, plat::Array2<int>& buoint, plat::Array2<float>& buorea, int ncha,
            std::span<const int> linpty, std::span<const int> nseg, std::span<const int> iseg1, std::span<int> icompu,
            const plat::Array2<int>& segint, int nsegus, std::span<const int> units, int& istat);

}  // namespace sysdef
