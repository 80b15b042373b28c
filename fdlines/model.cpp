// Sizing and clearing of the model arrays of one line.
#include "fdlines/fdlines.hpp"

namespace fdlines {

void FdModel::allocate(int nel_, int nseg_, int nbuoy_) {
    nel = nel_ < 0 ? 0 : nel_;
    nseg = nseg_ < 0 ? 0 : nseg_;
    nbuoy = nbuoy_ < 0 ? 0 : nbuoy_;
    const int nn = nel + 1, nd = 3 * nel + 3, nb = nbuoy > 0 ? nbuoy : 1, ns = nseg > 0 ? nseg : 1;
    IFDCTL.allocate(100);
    IFDDIM.allocate(50);
    IFDSOL.allocate(50);
    RFDSOL.allocate(50);
    RFDCTL.allocate(15);
    IFDWRK.allocate(35);
    IETYPE.allocate(nel);
    IVCON.allocate(nn);
    FAIRPT.allocate(18);
    MSAMP.allocate(16);
    MPNDOF.allocate(nn + 1);
    MPELND.allocate(nel + 1);
    MELND.allocate(2 * nel);
    MSC.allocate(nd);
    MPMCEQ.allocate(7);
    MCEQDF.allocate(6);
    CEQCOF.allocate(6);
    MDOFEQ.allocate(nd);
    MSKY.allocate(nd);
    segi.allocate(24 * ns);
    segr.allocate(36 * ns);
    eatab.allocate(20 * ns + 1);
    eaptr.allocate(ns + 1);
    eltab.allocate(10 * nel);
    elseg.allocate(nel);
    buoi.allocate(3 * nb);
    buor.allocate(9 * nb);
    bnfz.allocate(nb);
    btab.allocate(17 * nb);
    xnod.allocate(3 * nn);
    unod.allocate(3 * nn);
    cinert.allocate(3 * nel);
    cdrag.allocate(6 * nel);
    ekm.allocate(36 * nel);
    emm.allocate(36 * nel);
    ektr.allocate(36 * nel);
    evec.allocate(16 * nel);
    tmat.allocate(9 * nel);
    sysk.deallocate();
    sysm.deallocate();
    rhs.deallocate();
}

}  // namespace fdlines
