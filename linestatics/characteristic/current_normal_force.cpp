// The current force normal to the plane of a line, estimated at its
// fairlead for the tables of both methods (CURFONO), and the warning when it
// turns the fairlead force far out of that plane (CURANG).
#include <algorithm>
#include <cmath>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics {

namespace fio = plat::fio;

void CURANG(float FY, float FL, int IUNIT) {
    const float ang = frame::ARCTAN(FY, FL) * 57.3f;
    if (std::fabs(ang) > 10.0f) {
        fio::write(IUNIT, "(A/A/A/2A/2A/A)", "", " ****** WARNING ******", "",
                   " Current force on a mooring line is computed in", " a simplified way",
                   " Current forces IN and NORMAL to the line plane", " are computed separately", "");
        fio::write(IUNIT, "(A/A,G13.6,A/A,G13.6,A/A)", " COMPUTED FORCES AT UPPER END OF LINE:",
                   " Total force in line plane       FL :", FL / 1000.0f, " kN",
                   " Hor. force normal to line plane FY :", FY / 1000.0f, " kN", "");
        fio::write(IUNIT, "(A,F6.1,A/A,F6.1,A/A/A)", " Angle between forces FL and FY : ", ang, " deg.",
                   " is larger than TEST ANGLE      : ", 10.0f, " deg.", "", "");
    }
}

namespace {

// The nodes of NODES with their depths as the current profile reads them: a
// node that lies on the seabed where the profile ends (its deepest level at
// the water depth) sits there to within rounding, and a hair below the
// deepest level the profile has no current.  Such a node (deeper by at most
// a centimetre) is taken at the deepest level, so that a line that lands on
// the seabed in a further place beyond its touch-down keeps the current it
// had just above it.  NODES itself where no node needs it.
const plat::Array2<float>& at_profile_depths(const LineCurrent& cur, const plat::Array2<float>& nodes, int nn,
                                             plat::Array2<float>& copy) {
    if (cur.levels() < 2) return nodes;
    float deepest = cur.z[0];
    for (int k = 1; k < cur.levels(); ++k) deepest = std::max(deepest, cur.z[static_cast<std::size_t>(k)]);
    const auto hair = [&](int i) { return nodes(3, i) > deepest && nodes(3, i) <= deepest + 0.01f; };
    int i = 1;
    while (i <= nn && !hair(i)) ++i;
    if (i > nn) return nodes;
    copy = nodes;
    for (; i <= nn; ++i)
        if (hair(i)) copy(3, i) = deepest;
    return copy;
}

}  // namespace

void CURFONO(float RHO, const LineDefinition& line, int IBTEL, const plat::Array2<float>& NODES, float& FTOT,
             float& FY, int IUNIT, FairleadShare& how) {
    how = {};
    const LineCurrent& cur = line.current;
    int nt = 1;
    for (const SegmentDefinition& g : line.segments) nt += g.nel;
    plat::Array2<float> copy;
    const plat::Array2<float>& XNODE = at_profile_depths(cur, NODES, nt, copy);
    const int nr = IBTEL < 2 ? 1 : IBTEL;
    const float dx = XNODE(1, nt) - XNODE(1, nr), dz = XNODE(3, nt) - XNODE(3, nr);
    const int iarm = std::fabs(dz) <= std::fabs(dx) ? 1 : 3;
    FTOT = 0.0f;
    float m = 0.0f;
    int node = 0;
    for (const SegmentDefinition& g : line.segments) {
        const int b = g.ibuoy;
        if (b > 0 && b <= kMaxBuoys && line.buoy(b).nfz >= 1) {
            // The buoy's drag at its depth, with its lever in the arm coordinate.
            const int nb = node + 1;
            float fn = 0.0f, fm = 0.0f;
            cat::CURPTNO(line.buoy(b).cdh(), cur.levels(), cur.normal, cur.z, XNODE(3, nb), 0.0f, fn, fm, IUNIT);
            FTOT += fn;
            m += fn * (XNODE(iarm, nb) - XNODE(iarm, nr));
        }
        float fn = 0.0f, fm = 0.0f;
        cat::CURLINO(g.cdn, g.dia, RHO, g.sleng, g.nel, cur.levels(), cur.in_plane, cur.normal, cur.z, XNODE, iarm,
                     node, nr, fn, fm, IUNIT);
        FTOT += fn;
        m += fm;
    }
    // The fairlead's share: the moment about the supporting point divided by
    // the fairlead's arm (at least 1 m), at most the whole force (where
    // parts of the line are pushed opposite ways the moment's share can
    // pass it; the fairlead then takes half).
    float a = XNODE(iarm, nt) - XNODE(iarm, nr);
    if (std::fabs(a) < 1.0f) {
        how.short_arm = true;
        a = a < 0.0f ? -1.0f : 1.0f;
    }
    FY = m / a;
    how.whole = FTOT;
    how.estimate = FY;
    if (std::fabs(FTOT) < std::fabs(FY)) {
        how.capped = true;
        FY = 0.5f * FTOT;
    }
}

}  // namespace linestatics
