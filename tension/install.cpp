// The line tension actions installed in the mooring system computations.
#include "tension/install.hpp"

#include <algorithm>
#include <array>

#include "computations/mosyco_items.hpp"
#include "computations/traadm.hpp"
#include "platform/farray.hpp"
#include "system/model/moorsys.hpp"
#include "system/model/vessel_dat.hpp"
#include "tension/dynten.hpp"
#include "tension/maxten.hpp"

namespace tension {

namespace {

// Two adapters fit the tension routines to the callbacks of the system computations. One passes
// the fields of the menu context on to MAXTEN; the other checks the line and its characteristic,
// runs DYNTEN into local buffers and hands back part of the list. The install function registers
// both, and they keep no state.
void line_tensions(computations::MosycoContext& c) {
    MAXTEN(c.units, c.mode, c.position, c.dof6, c.duration, c.ierr);
}

bool transient_tension(std::span<const int> units, int line, std::span<const float, 6> p, bool with_lf,
                       std::array<float, 23>& w) {
    if (line < 1 || line > model::MXLIN) return false;
    const int ic = model::MOORSYS.lichar(line);
    if (ic < 1 || ic > model::MXCHA) return false;
    std::array<float, 25> tenfl{}, tenan{};
    plat::Array2<float> tenseg(25, std::max(model::MOORSYS.nseg(ic), 1));
    bool lfmot = with_lf, newlf = true;
    float extmot = 0, dirrel = 0, vang = 0;
    int ierr = 0;
    DYNTEN(line, "MAX", units, 0, 0, true, lfmot, "SAM", p, model::VESSEL_DAT.DOF6, newlf, false, 3600.0f, extmot,
           dirrel, vang, tenfl, tenan, tenseg, true, ierr);
    // DYNTEN fills 25 values and the caller takes the first 23. They are copied on failure too, so
    // the returned flag decides.
    std::copy(tenfl.begin(), tenfl.begin() + 23, w.begin());
    return ierr == 0;
}

}  // namespace

void install_line_tensions() {
    computations::set_line_tensions(&line_tensions);
    computations::set_dynamic_tension(&transient_tension);
}

}  // namespace tension
