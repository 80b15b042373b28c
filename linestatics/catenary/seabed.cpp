// A line that rests on the seabed more than once.
//
// The shot knows one contact with the seabed, found from the anchor's side:
// the touch-down point of the bottom contact, below which the line lies on
// the bottom to the anchor.  A buoy that lifts more than the line below it
// weighs turns the line above it down again, so the free line from the
// fairlead sags to a low point before it rises to the buoy; current on the
// line can do the same.  When that low point falls below the seabed, the
// shot's configuration passes through the ground and is no equilibrium: the
// line rests on the seabed there too.
//
// The configuration is then, from the fairlead down, a sequence of free
// spans and stretches lying on the seabed.  A free span lands on the next
// stretch tangentially, at its lowest point relative to the seabed (a
// vertex: where the line runs parallel to the seabed), and leaves it
// tangentially.  On a stretch between two free spans the line slides freely
// (the anchor holds the line through the last stretch only, so no friction
// acts here): its tension changes along it by the weight's component along
// the slope.  The last stretch, from the lowest touch-down point to the
// anchor, is the bottom contact's own, with its friction.
//
// For a seabed at a trial offset (a straight line of the bottom angle), the
// unknowns are the fairlead angle and the length of each middle stretch; the
// conditions, that each landing vertex lies on the seabed and that the last
// touch-down point does.  They are taken in turn from the fairlead down, each
// unknown fixed by one condition as a one-dimensional root: the fairlead
// angle by the first landing (or, without one, by the last touch-down
// point), the length of a stretch by the next landing or the last
// touch-down point.  A span whose vertex would pass below the seabed gets a
// landing there.  The seabed's offset is then found so that the line's end
// lies at the anchor's depth; on a flat seabed that offset is the anchor's
// depth itself.
//
// The walk along the line for a plan of landings is in seabed_walk.cpp, the
// search of the landings and of the seabed's offset in seabed_search.cpp,
// the solves kept for the run in seabed_kept.cpp, what they share in
// seabed.hpp.
#include <algorithm>
#include <cmath>
#include <span>

#include "linestatics/catenary/catenary.hpp"
#include "linestatics/catenary/seabed.hpp"

namespace linestatics::cat {

bool has_floating_segment(const LineWork& L) {
    for (int j = 1; j <= L.nmlseg; ++j) {
        const int is = L.isegl(j);
        if (L.segpr(1, L.isegd(4, is)) - L.segpr(2, L.isegd(4, is)) < 0.0f) return true;
    }
    return false;
}

bool line_lifts(const LineWork& L) {
    if (has_floating_segment(L)) return true;
    for (int j = 1; j <= L.nmlseg; ++j) {
        const int is = L.isegl(j);
        const int b = L.isegd(5, is);
        if (b < 1 || b > L.nbuoy) continue;
        const int nfz = L.buoint(1, b);
        for (int k = 1; k <= nfz && 2 * nfz <= 17; ++k)
            if (L.buorea(nfz + k, b) < 0.0f) return true;
    }
    return false;
}

int rest_on_seabed(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N, std::span<float> BOTWRK,
                   float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP, float ZERLIM, bool CONVERGED,
                   std::optional<float> XEND) {
    const int n1 = L.nnel + 1;
    seabed::Seabed sb(RS.alfl);
    if (!CONVERGED) {
        // The seabed through the anchor's depth below the last shot's end;
        // the chord's angle when the shot left none.
        const float xend = XEND ? *XEND : N.X(1);
        sb.c = sb.nx * (std::isfinite(xend) ? xend : XSTART) + sb.nz * ZSTOP;
        if (!std::isfinite(ASTAR)) ASTAR = -std::acos(std::clamp((ZSTOP - ZSTART) / L.smslin, -1.0f, 1.0f));
        return seabed::solve_resting_kept(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb,
                                          true);
    }
    // The shot's configuration walked again in arrays of its own, with the
    // seabed through its end: does it pass below the seabed?
    CatenaryState::Scratch& sc = g_catenary.seabed;
    sc.x.resize(static_cast<std::size_t>(3 * n1));
    sc.t.resize(static_cast<std::size_t>(n1));
    sc.a.resize(static_cast<std::size_t>(n1));
    sc.bw.resize(static_cast<std::size_t>(n1));
    const NodeView cv{sc.x.data(), sc.t.data(), sc.a.data()};
    sb.c = sb.nx * N.X(1) + sb.nz * N.Z(1);
    seabed::Walk check(L, C, cv, std::span<float>(sc.bw), IS, RS, XSTART, ZSTART, TSTAR, sb);
    const seabed::Outcome o0 = check.run(seabed::Plan{ASTAR, {}});
    check.settle();
    if (o0.valid ? seabed::first_below(o0) == 0 : !o0.laid_buoy) return 0;

    return seabed::solve_resting_kept(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb,
                                      false);
}

}  // namespace linestatics::cat
