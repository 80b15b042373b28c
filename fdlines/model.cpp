// Sizing and clearing of the model arrays of one line.
#include "fdlines/fdlines.hpp"

namespace fdlines {

// Negative counts become 0 before any array is sized; the control block is reset too, so its
// counts must be filled in after this call, before FEMCTL and INISYS read them.
void FdModel::allocate(int nel_, int nseg_, int nbuoy_) {
    nel = nel_ < 0 ? 0 : nel_;
    nseg = nseg_ < 0 ? 0 : nseg_;
    nbuoy = nbuoy_ < 0 ? 0 : nbuoy_;
    // Three degrees of freedom per node: nel = 10 gives nn = 11 and nd = 33. Buoy and segment
    // tables keep at least one entry even when the line has none.
    const int nn = nel + 1, nd = 3 * nel + 3, nb = nbuoy > 0 ? nbuoy : 1, ns = nseg > 0 ? nseg : 1;
    IFDCTL = FdControl{};
    IFDDIM = FdDims{};
    IFDSOL = FdSolution{};
    RFDSOL = FdSolReal{};
    RFDCTL = FdLineReal{};
    IETYPE.allocate(nel);
    IVCON.allocate(nn);
    FAIRPT.assign(1, VesselPoint{});
    MSAMP = Msamp{};
    // One word more than the nodes, because each list ends where the next begins.
    MPNDOF.allocate(nn + 1);
    MPELND.allocate(nel + 1);
    MELND.allocate(2 * nel);
    MSC.allocate(nd);
    MPMCEQ.allocate(7);
    MCEQDF.allocate(6);
    CEQCOF.allocate(6);
    MDOFEQ.allocate(nd);
    MSKY.allocate(nd);
    seg.allocate(ns);
    l0.allocate(nel);
    elseg.allocate(nel);
    buoy.allocate(nb);
    xnod.allocate(3, nn);
    unod.allocate(3, nn);
    inertia.allocate(3, nel);
    drag.allocate(3, nel);
    lindamp.allocate(3, nel);
    ekm.allocate(36, nel);
    emm.allocate(36, nel);
    ektr.allocate(36, nel);
    axial.allocate(nel);
    strain.allocate(nel);
    tmat.allocate(9, nel);
    // The skyline length is known only after PRASS has run on the new tables, so the old system
    // arrays are dropped, not resized.
    sysk.deallocate();
    sysm.deallocate();
    rhs.deallocate();
}

}  // namespace fdlines
