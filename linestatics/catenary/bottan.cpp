// Bottom contact of a catenary line: after a free shot from the upper end has
// reached the anchor's depth, the line is let rest on the sea bottom from the
// touch-down point (where it runs parallel to the bottom) to the anchor.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "frame/geom.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

namespace {

// The share of the line's direction along the bottom, away from the anchor,
// within which a line arriving at its touch-down point counts as arriving
// straight down.
constexpr float kStraightDown = 1.0e-3f;
// The share of the fairlead's tension within which the tension at the
// touch-down point is no force at all: there the line runs parallel to the
// bottom, its direction along it is the rounding of its elements' chords
// (a chain hanging straight down from a buoy meets the bottom so), and the
// line counts as arriving straight down.
constexpr float kNoForce = 1.0e-5f;
// A stretched length left out where it is not wanted.
constexpr float kNotComputed = std::numeric_limits<float>::quiet_NaN();

std::span<const float> seg_ea(const LineWork& L, const SegData& S) {
    return std::span<const float>(L.eatab.data() + (S.ipeaf - 1), static_cast<std::size_t>(S.iea < 2 ? 1 : 2 * S.iea));
}

// The working values of one BOTTAN_D call, shared by its steps.
struct Bottan {
    const LineWork& L;
    SegCtl& C;
    NodeView N;
    int IZPRT = 0, IUNIT = 0;
    std::array<float, 2> unorm{};  // the bottom's normal
    SegData K{};                   // the touch-down segment
    int jk = 0;                    // its position in the line
    std::span<const float> eak{};  // its stiffness table
    int i = 0;                     // the first node of K whose direction turns below the bottom
    float dl = 0.0f;               // the element length of K
    bool kink = false;             // the touch-down point is the clump at K's lower end, the line arriving steeper
    // One element of length s hanging from node i, in a two-node scratch.
    float sx[6]{}, st[2]{}, sa[2]{};
    float strl = 0.0f, atp = 0.0f;

    void error_head(int label) const {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "BOTTAN_D", {.before = 1, .indent = 1},
                            fio::format("(A,I6)", ", LABEL = ", label));
    }
    // The direction a against the bottom: the product with its normal.
    float dp(float a) const {
        std::array<float, 2> u{};
        ANGUV2(a, u);
        return DOTPR2(unorm, u);
    }
    int part_element(float s, float& dpend) {
        const NodeView sv{sx, st, sa};
        sx[3] = N.X(i);
        sx[4] = 0.0f;
        sx[5] = N.Z(i);
        st[1] = N.T(i);
        sa[1] = N.A(i);
        SegData P = K;
        P.slgth = s;
        P.nsel = 1;
        int ielf = 0, ierr = 0;
        float aout = 0.0f;
        CURSEG(P, eak, L, N.A(i), C.step(-1, 0), 0, sv, aout, strl, ielf, IZPRT, IUNIT, ierr);
        atp = aout;
        dpend = dp(aout);
        return ierr;
    }
};

// Inner nodes of segment K, when the free shot left them out.
bool inner_nodes(Bottan& r, const SegData& K) {
    const NodeView N = r.N;
    if (K.ieltyp != 1 && K.nsel > 1 && N.T(K.iel1 + 1) <= -5.0f) {
        int ierr = 0;
        const float weff = N.Z(K.iel1) > r.C.zwl ? K.segdat[0] : K.segdat[0] - K.segdat[1];
        CONSEG(weff, K.iea, seg_ea(r.L, K), K.slgth, K.nsel, N.at(K.iel1), -1, r.IUNIT, ierr);
        if (ierr != 0) {
            r.error_head(7000);
            return false;
        }
    }
    return true;
}

// Inner nodes of segment K, when the free shot left them out, one at a
// time from its lower end (inner_nodes places them all at once): none
// where it did not, or where CONSEG would not place them from its upper end
// in the closed form.
std::optional<ConsegFrom> inner_from(const Bottan& r, const SegData& K) {
    const NodeView N = r.N;
    if (K.ieltyp == 1 || K.nsel <= 1 || !(N.T(K.iel1 + 1) <= -5.0f) || K.iea >= 2) return std::nullopt;
    const std::span<const float> eas = seg_ea(r.L, K);
    const int top = K.iel2 + 1;
    if (K.slgth <= 0.0f || (K.iea == 1 && eas[0] <= 0.0f) || N.T(top) <= 0.0f) return std::nullopt;
    const float weff = N.Z(K.iel1) > r.C.zwl ? K.segdat[0] : K.segdat[0] - K.segdat[1];
    return conseg_from(weff, eas[0], K.slgth, K.nsel, N.X(top), N.Z(top), N.T(top), N.A(top));
}

// The first segment from the anchor that holds the touch-down point: 1
// found, 0 none, -1 on an error.  Walking from the anchor, a segment whose
// upper end turns below the bottom holds it (the line descends into it from
// above and runs parallel to the bottom lower down).  A segment lighter than
// water that rises at its upper end may arch over and come down again to a
// clump weight at its lower end, which it reaches still descending while the
// line leaves the clump rising: the clump is the touch-down point (a kink),
// nearer the anchor than any point further up where the line runs parallel
// to the bottom.
int touchdown_segment(Bottan& r) {
    int ierr = 0;
    for (int j = 1; j <= r.L.nmlseg; ++j) {
        SegData S;
        CABDAT(r.L, r.L.isegl(j), S, ierr, r.IUNIT);
        if (ierr != 0) {
            r.error_head(7000);
            return -1;
        }
        bool floating_kink = false;
        if (S.segdat[0] - S.segdat[1] < 0.0f && S.ibuoy > 0 && S.iel1 > 1 && S.ieltyp != 1 && S.iel2 > S.iel1 &&
            r.dp(r.N.A(S.iel1)) >= 0.0f) {
            if (!inner_nodes(r, S)) return -1;
            floating_kink = r.dp(r.N.A(S.iel1 + 1)) < 0.0f;
        }
        if (r.dp(r.N.A(S.iel2 + 1)) < 0.0f || floating_kink) {
            r.K = S;
            r.jk = j;
            return 1;
        }
    }
    return 0;
}

// The products of the node turning below the bottom and of its predecessor,
// where the search met them.
struct Turn {
    float d_before = 0.0f, d_at = 0.0f;
    bool have_before = false, have_at = false;
};

// The node of turning_node where the inner nodes are placed one at a time
// (FROM), with the turn found by halving between the segment's lower end
// and its upper end, which turns below the bottom.  Along a segment in the
// closed form the line's force runs along a straight line in the plane, and
// the side of the bottom's normal it points to changes at most once: a node
// clearly on the upper side, as the lower end is, leaves every node between
// them there.  Only the nodes on either side of the turn are placed (those
// below are laid on the bottom).  False where the halving cannot tell.
bool turn_between(Bottan& r, const ConsegFrom& from, Turn& t) {
    const NodeView N = r.N;
    const int top = r.K.iel2 + 1;
    const float d_low = r.dp(N.A(r.K.iel1)), d_top = r.dp(N.A(top));
    if (!(d_low > kClearOfParallel) || !(d_top < 0.0f)) return false;
    const ConsegFrom::Turn c = from.turn(r.K.iel1, d_low, top, d_top, [&r](float a) { return r.dp(a); });
    if (!(c.d_lo > kClearOfParallel)) return false;
    for (const int k : {c.lo, c.hi})
        if (k > r.K.iel1 && k < top) from.node(top - k, N.X(k), N.Z(k), N.T(k), N.A(k));
    t.d_before = c.d_lo;
    t.have_before = true;
    t.d_at = c.d_hi;
    t.have_at = true;
    r.i = c.hi;
    return true;
}

// The first node of the segment whose direction turns below the bottom
// (r.i); the products of it and its predecessor are kept for the search of
// the tangent point.
Turn turning_node(Bottan& r, const ConsegFrom* from) {
    Turn t;
    if (from && turn_between(r, *from, t)) return t;
    int i = r.K.iel1;
    while (i <= r.K.iel2 + 1) {
        if (from && i > r.K.iel1 && i <= r.K.iel2) {
            const NodeView N = r.N;
            from->node(r.K.iel2 + 1 - i, N.X(i), N.Z(i), N.T(i), N.A(i));
        }
        const float d = r.dp(r.N.A(i));
        if (!(d >= 0.0f)) {
            t.d_at = d;
            t.have_at = true;
            break;
        }
        t.d_before = d;
        t.have_before = true;
        ++i;
    }
    r.i = i;
    return t;
}

// The regula falsi for the length s of the part element from node i whose
// lower end runs parallel to the bottom.  False (after the message) when it
// fails.
bool iterate_tangent(Bottan& r, float dlo, float dhi, float ALFL, int IPRINT, float& s) {
    const float dl = r.dl;
    const int i = r.i;
    const int IUNIT = r.IUNIT;
    float d = 0.0f;
    float sa_ = dl, da = dlo, sb = 0.0f, db = dhi;
    float dprev = 0.0f, chg_prev = 0.0f, s_prev = s;
    int ishott = 1;
    bool found = false;
    if (IPRINT > 2) fio::write(IUNIT, "(A)", " ");
    for (; ishott <= 30; ++ishott) {
        if (r.part_element(s, d) != 0) {
            r.error_head(7000);
            return false;
        }
        if (IPRINT > 2) fio::write(IUNIT, "(A,I4,A,G14.6,A,G14.6)", "  ITT  = ", ishott, " DP = ", d, "   SET/SEL = ", s / dl);
        const float chg = std::fabs(s - s_prev) / dl;
        if (std::fabs(d) <= 0.0001f || (ishott >= 2 && dprev <= std::fabs(d) && std::fabs(d) <= 0.001f) ||
            (ishott >= 3 && chg >= chg_prev && chg <= 0.001f)) {
            found = true;
            break;
        }
        dprev = std::fabs(d);
        if (ishott >= 2) chg_prev = chg;
        if (d * da > 0.0f) {
            sa_ = sb;
            da = db;
        } else {
            da = da * db / (d + db);
        }
        sb = s;
        db = d;
        s_prev = s;
        s = (sa_ * d - s * da) / (d - da);
        if (!(s <= dl && s > 0.0f)) break;
    }
    if (IPRINT > 2 && ishott > 1) fio::write(IUNIT, "(A)", " ");
    if (found) return true;
    r.error_head(7050);
    fio::write(IUNIT, "(A/A,I6,A,I6,A)", " THE TANGENT POINT IS CALCULATED TO BE IN GLOBAL", " ELEMENT NO : ", i - 1,
               " IN GLOBAL SEGMENT NO : ", r.K.iseg, " , ");
    fio::write(IUNIT, "(A/A/A,I6/A,2G14.6/A,2G14.6/A,2G14.6/A,G14.6/A,G14.6)",
               " BUT NO TANGENT POINT OBTAINED IN THE ITERATION WITHIN", " SPECIFIED ERROR LIMIT",
               " ISHOTT = ", ishott, " DP  = ", d, s, " DP2 = ", db, sb, " DP1 = ", da, sa_, " ALFL   = ",
               RADDEG(ALFL), " EPS1   = ", 0.0001f);
    if (r.K.ibuoy > 0 && i - 1 == r.K.iel1)
        fio::write(IUNIT, "(2A)", " ERROR IS MOST PROBABLY CAUSED BY NODE COMPONENT", " AT 1. SEGMENT END");
    return false;
}

// The tangent point: the length s of the part element below node i (the
// whole element when a buoy at the segment's end already turns it).
bool tangent_point(Bottan& r, float dlo, float dhi, float ALFL, int IPRINT, float& s) {
    const float dl = r.dl;
    s = dl * dhi / (dhi - dlo);
    if (r.K.ibuoy > 0 && r.i - 1 == r.K.iel1) {
        float d = 0.0f;
        if (r.part_element(dl, d) != 0) {
            r.error_head(7000);
            return false;
        }
        if (d <= 0.0f) {
            s = dl;
            r.kink = true;
            return true;
        }
    }
    return iterate_tangent(r, dlo, dhi, ALFL, IPRINT, s);
}

// Stretched length of the free line below the touch-down point, each part
// recomputed from its upper node as the free shot left it.  Where the length
// is not WANTED, a part is computed only where it may fail (the failure ends
// the bottom contact), and the length is NaN.
bool free_length_below(Bottan& r, float& lbot, bool wanted) {
    const LineWork& L = r.L;
    const SegCtl& C = r.C;
    const NodeView N = r.N;
    const SegData& K = r.K;
    const int n1 = L.nnel + 1, IZPRT = r.IZPRT, IUNIT = r.IUNIT;
    int ierr = 0;
    const auto needed = [&](const SegData& S, std::span<const float> eas) {
        return wanted || !curseg_cannot_fail(S, eas, L, C.step(-1, 0));
    };
    // The parts are computed in a copy of the node arrays, made before the
    // first part that is computed (scratch kept for the run: the shots call
    // this many times).
    std::optional<NodeView> copy;
    const auto scratch = [&]() {
        if (!copy) {
            g_catenary.bottom_x.assign(N.x, N.x + 3 * n1);
            g_catenary.bottom_t.assign(N.t, N.t + n1);
            g_catenary.bottom_a.assign(N.a, N.a + n1);
            copy = NodeView{g_catenary.bottom_x.data(), g_catenary.bottom_t.data(), g_catenary.bottom_a.data()};
        }
        return *copy;
    };
    {
        SegData P = K;
        P.nsel = r.i - K.iel1;
        P.slgth = r.dl * static_cast<float>(P.nsel);
        int ielf = 0;
        float aout = 0.0f, sl = kNotComputed;
        if (needed(P, r.eak))
            CURSEG(P, r.eak, L, N.A(r.i), C.step(-1, 0), 0, scratch().at(K.iel1), aout, sl, ielf, IZPRT, IUNIT,
                   ierr);
        if (ierr != 0) {
            r.error_head(7000);
            return false;
        }
        lbot = sl;
    }
    for (int j = r.jk - 1; j >= 1; --j) {
        SegData S;
        CABDAT(L, L.isegl(j), S, ierr, IUNIT);
        if (ierr != 0) {
            r.error_head(7000);
            return false;
        }
        if (S.ieltyp == 1) {
            lbot += S.slgth;
            continue;
        }
        const int top = S.iel2 + 1;
        int ielf = 0;
        float aout = 0.0f, sl = kNotComputed;
        if (needed(S, seg_ea(L, S))) {
            // From its upper node as the free shot left it (the part above
            // ended there in the copy).
            const NodeView W = scratch();
            W.X(top) = N.X(top);
            W.Z(top) = N.Z(top);
            W.T(top) = N.T(top);
            W.A(top) = N.A(top);
            CURSEG(S, seg_ea(L, S), L, N.A(top), C.step(-1, 0), 0, W.at(S.iel1), aout, sl, ielf, IZPRT, IUNIT,
                   ierr);
        }
        if (ierr != 0) {
            r.error_head(7000);
            return false;
        }
        lbot += sl;
    }
    return true;
}

// The walk along the bottom towards the anchor.
struct BottomWalk {
    float al2 = 0.0f, sa2 = 0.0f, ca2 = 0.0f;  // the direction along the bottom
    float tu = 0.0f;                           // running tension before the cut at zero
    float x = 0.0f, z = 0.0f;
    int IBTANG = 0;
    float FRIC = 0.0f;
    // At a clump resting at a kink of the touch-down point: the pull of the
    // line above it away from the bottom, which the bottom's reaction on
    // the clump does not have to carry.
    float lift = 0.0f;
};

// The line arriving at the touch-down point with the tension TTP in the
// direction ATP, laid along the bottom in W's direction.  At a tangent
// point it runs along the bottom and passes its tension on whole.  At a
// clump resting at a kink (the line above it arriving steeper than the
// bottom, the line below lying on it) the clump's node is held by the
// bottom's reaction across it: only the part of the pull along the bottom
// goes on into the line lying there, and the part away from the bottom
// takes that much off the clump's weight on it (w.lift).
float tension_laid(const Bottan& r, BottomWalk& w, float ttp) {
    if (!r.kink) return ttp;
    w.lift = std::max(-ttp * r.dp(r.atp), 0.0f);
    return ttp * std::cos(ANGDIF(w.al2, r.atp));
}

// The loads along the bottom towards the anchor of segment S: per unit
// length the weight's component along the slope (WT) and the friction that
// the weight's normal component can give (FR); of its buoy or clump the same
// as point loads.
struct BottomLoads {
    float wt = 0.0f, fr = 0.0f;
};
BottomLoads line_loads(const BottomWalk& w, const SegData& S) {
    const float wb = S.segdat[0] - S.segdat[1];
    const float wn = -wb * w.sa2;
    return {-wb * w.ca2, (w.IBTANG == 2 && wn > 0.0f) ? w.FRIC * wn : 0.0f};
}

// The elements of segment S (line segment j) laid on the bottom, from its
// upper element (the touch-down element's part below the tangent point, of
// length dl - s, in the touch-down segment) down.
void lay_segment(Bottan& r, BottomWalk& w, const SegData& S, int j, float s, std::span<float> BOTWRK, float& BOTLEN) {
    const NodeView N = r.N;
    const std::span<const float> eas = seg_ea(r.L, S);
    const auto [wt_, fr] = line_loads(w, S);
    const float dls = S.slgth / static_cast<float>(S.nsel);
    const int ktop = j == r.jk ? r.i - 1 : S.iel2;
    for (int k = ktop; k >= S.iel1; --k) {
        const float len = (j == r.jk && k == r.i - 1) ? r.dl - s : dls;
        const float ta = std::max(w.tu, 0.0f);
        w.tu -= len * (wt_ + fr);
        const float tb = std::max(w.tu, 0.0f);
        float eps = 0.0f;
        secant_ea(S.iea, eas, 0.5f * (ta + tb), eps);
        const float ls = len * (1.0f + eps);
        w.x += ls * w.sa2;
        w.z += ls * w.ca2;
        N.X(k) = w.x;
        N.Z(k) = w.z;
        N.A(k) = w.al2;
        N.T(k) = tb;
        BOTWRK[static_cast<std::size_t>(k - 1)] = std::max(-w.tu, 0.0f);
        BOTLEN += ls;
    }
}

// The part of the load of a buoy or clump weight FB at the lower end of
// segment S pressing it on the bottom: its weight's normal component, less
// the line's pull away from the bottom where S's clump rests at the kink of
// the touch-down point.
float pressing(const Bottan& r, const BottomWalk& w, const SegData& S, float fb) {
    const float pn = -fb * w.sa2;
    return r.kink && S.iseg == r.K.iseg ? pn - w.lift : pn;
}

// A buoy or clump weight at the lower end of segment S acts as a point load.
bool bottom_point_load(Bottan& r, BottomWalk& w, const SegData& S, std::span<float> BOTWRK) {
    float fb = 0.0f;
    if (buoy_force(r.L, S.ibuoy, w.z, fb) != 0) {
        r.error_head(7000);
        return false;
    }
    const float pt = -fb * w.ca2, pn = pressing(r, w, S, fb);
    const float pfr = (w.IBTANG == 2 && pn > 0.0f) ? w.FRIC * pn : 0.0f;
    w.tu -= pt + pfr;
    r.N.T(S.iel1) = std::max(w.tu, 0.0f);
    BOTWRK[static_cast<std::size_t>(S.iel1 - 1)] = std::max(-w.tu, 0.0f);
    return true;
}

// The least tension that holds the line lying on the bottom, walked from the
// anchor (which takes any pull, none) up to the touch-down point: along each
// piece the line needs the weight's component down the slope less the
// friction that can act against it, never less than nothing.  Friction that
// holds the line on the slope (at least the slope's tangent) needs none, and
// the line's tensions stand as laid; otherwise a node whose laid tension is
// below the least one carries the least one (the friction acting less than
// fully there), and the touch-down point's tension must reach it: what it
// lacks is C.unheld.
bool hold_on_slope(Bottan& r, const BottomWalk& w, float s, float ttp) {
    const NodeView N = r.N;
    r.C.unheld = 0.0f;
    // On a flat bottom, or on one rising towards the anchor, the weight does
    // not pull the line down towards it; where the friction holds the
    // weight's share along the slope (for every weight, buoys and clumps
    // alike), nothing needs the tension either.
    if (w.ca2 > -1.0e-6f || (w.IBTANG == 2 && w.FRIC * -w.sa2 >= -w.ca2)) return true;
    float req = 0.0f;
    int ierr = 0;
    for (int j = 1; j <= r.jk; ++j) {
        SegData S = r.K;
        if (j != r.jk) {
            CABDAT(r.L, r.L.isegl(j), S, ierr, r.IUNIT);
            if (ierr != 0) {
                r.error_head(7000);
                return false;
            }
        }
        const BottomLoads q = line_loads(w, S);
        const float dls = S.slgth / static_cast<float>(S.nsel);
        const int ktop = j == r.jk ? r.i - 1 : S.iel2;
        for (int k = S.iel1; k <= ktop; ++k) {
            const float len = (j == r.jk && k == r.i - 1) ? r.dl - s : dls;
            req = std::max(req + len * (q.wt - q.fr), 0.0f);
            if (k < ktop && req > N.T(k + 1)) N.T(k + 1) = req;
        }
        if (j == r.jk) break;
        // The buoy or clump at the lower end of the segment above, whose
        // node carries the tension below it.
        SegData U;
        CABDAT(r.L, r.L.isegl(j + 1), U, ierr, r.IUNIT);
        if (ierr != 0) {
            r.error_head(7000);
            return false;
        }
        if (req > N.T(U.iel1)) N.T(U.iel1) = req;
        if (U.ibuoy > 0) {
            float fb = 0.0f;
            if (buoy_force(r.L, U.ibuoy, N.Z(U.iel1), fb) != 0) {
                r.error_head(7000);
                return false;
            }
            const float pt = -fb * w.ca2, pn = pressing(r, w, U, fb);
            const float pfr = (w.IBTANG == 2 && pn > 0.0f) ? w.FRIC * pn : 0.0f;
            req = std::max(req + pt - pfr, 0.0f);
        }
    }
    // (Rounding: the first configuration holds its anchor's line at a
    // tension of nought.)
    if (req - ttp > 1.0e-4f * std::max(ttp, req)) r.C.unheld = req - ttp;
    return true;
}

// Laying down along the bottom towards the anchor.  Walking towards the
// anchor the tension falls by the load along the line (the weight's
// component along the slope) and, with friction, by the friction of the
// weight's normal component; it is cut at zero and the cut (the friction
// excess, counted cumulatively) is kept per node.
bool lay_on_bottom(Bottan& r, float s, int IBTANG, float FRIC, float ALFL, std::span<float> BOTWRK, float& BOTLEN) {
    const float xtp = r.sx[0], ztp = r.sx[2], ttp = r.st[0];
    BottomWalk w;
    // The line lies on the bottom in the direction nearest the one in which
    // it arrives, towards the anchor or away from it; arriving straight
    // down (within rounding: no horizontal force at the touch-down point,
    // where the two directions tie), it lies towards the anchor.
    const float arrival = ANGDIF(ALFL, r.atp);
    const bool force = ttp > kNoForce * r.N.T(r.L.nnel + 1);
    const bool away = force && std::fabs(arrival) <= plat::fm::half_pi_f && std::cos(arrival) > kStraightDown;
    w.al2 = away ? ALFL : frame::ANGPI(ALFL - plat::fm::pi_f);
    w.sa2 = std::sin(w.al2);
    w.ca2 = std::cos(w.al2);
    const float tlaid = tension_laid(r, w, ttp);
    w.tu = tlaid;
    w.x = xtp;
    w.z = ztp;
    w.IBTANG = IBTANG;
    w.FRIC = FRIC;
    int ierr = 0;
    for (int j = r.jk; j >= 1; --j) {
        SegData S = r.K;
        if (j != r.jk) {
            CABDAT(r.L, r.L.isegl(j), S, ierr, r.IUNIT);
            if (ierr != 0) {
                r.error_head(7000);
                return false;
            }
        }
        lay_segment(r, w, S, j, s, BOTWRK, BOTLEN);
        if (S.segdat[0] - S.segdat[1] < 0.0f && (j != r.jk || r.i - 1 > S.iel1 || r.dl - s > 0.0f)) r.C.floats = true;
        if (S.ibuoy > 0 && !bottom_point_load(r, w, S, BOTWRK)) return false;
    }
    return hold_on_slope(r, w, s, tlaid);
}

}  // namespace

bool fold_slack_stretch(const LineWork& L, NodeView N, int IBTEL, float ALFL, float XANCHOR, float share) {
    // On a flat bottom only: folding a stretch on a slope would move its
    // anchor off the anchor's depth.
    if (IBTEL < 2 || IBTEL > L.nnel || std::fabs(std::cos(ALFL)) > 1.0e-6f) return false;
    const float slack = (share > 0.0f ? share : kNoForce) * N.T(L.nnel + 1);
    for (int k = 1; k <= IBTEL; ++k)
        if (!(N.T(k) <= slack) || !(std::fabs(N.Z(k) - N.Z(IBTEL)) <= 1.0e-3f)) return false;
    const float top = N.X(IBTEL);
    const float side = N.X(1) < top ? -1.0f : 1.0f;
    const float reach = std::fabs(N.X(1) - top);
    const float d = (XANCHOR - top) * side;
    if (!(std::fabs(d) <= reach)) return false;
    // The fold lies this far from the highest node on the bottom; the line
    // beyond it comes back along itself.
    const float fold = 0.5f * (reach + d);
    for (int k = 1; k < IBTEL; ++k) {
        const float s = std::fabs(N.X(k) - top);
        if (s <= fold) continue;
        N.X(k) = top + side * (2.0f * fold - s);
        N.A(k) = frame::ANGPI(N.A(k) + plat::fm::pi_f);
    }
    N.X(1) = XANCHOR;
    return true;
}

void BOTTAN_D(const LineWork& L, SegCtl& C, int IZPRT, NodeView N, std::span<float> BOTWRK, int IBTANG, float FRIC,
              float& ALFL, int& IBTEL, float& BOTLEN, int IPRINT, int& IELF, int IUNIT, int& IERR,
              StretchedLength length, InnerNodes inner) {
    Bottan r{L, C, N, IZPRT, IUNIT};
    if (L.nmlseg < 1) {
        r.error_head(7010);
        fio::write(IUNIT, "(A/A,I6)", " IMPOSSIBLE INPUT PARAMETERS :", " NMLSEG =", L.nmlseg);
        IERR = -1;
        return;
    }
    BOTLEN = 0.0f;
    IERR = 0;
    IBTEL = 0;
    C.unheld = 0.0f;
    C.floats = false;
    IELF = 0;
    const int n1 = L.nnel + 1;
    for (int k = 0; k < n1; ++k) BOTWRK[static_cast<std::size_t>(k)] = 0.0f;
    ALFL = frame::ANGPI(ALFL);
    ANGUV2(ALFL - plat::fm::half_pi_f, r.unorm);
    // No contact while the line still descends at the anchor.
    if (r.dp(N.A(1)) <= 0.0f || N.X(n1) <= N.X(1)) return;

    const int touchdown = touchdown_segment(r);
    if (touchdown < 0) {
        IERR = -1;
        return;
    }
    if (touchdown == 0) return;
    r.eak = seg_ea(L, r.K);
    std::optional<ConsegFrom> below_turn;
    if (inner == InnerNodes::to_turn) below_turn = inner_from(r, r.K);
    if (!below_turn && !inner_nodes(r, r.K)) {
        IERR = -1;
        return;
    }
    const Turn t = turning_node(r, below_turn ? &*below_turn : nullptr);
    const int i = r.i;
    IBTEL = i - 1;
    if (r.K.ieltyp == 1) {
        if (IZPRT == 1) {
            r.error_head(7020);
            fio::write(IUNIT, "(A/A,I6)", " BOTTOM NODE WITHIN A STIFF SEGMENT", " GLOBAL SEGMENT NO: ", r.K.iseg);
        }
        IERR = -2;
        return;
    }
    r.dl = r.K.slgth / static_cast<float>(r.K.nsel);
    const float dlo = t.have_before ? t.d_before : r.dp(N.A(i - 1)), dhi = t.have_at ? t.d_at : r.dp(N.A(i));

    float s = 0.0f, lbot = 0.0f;
    if (!tangent_point(r, dlo, dhi, ALFL, IPRINT, s) ||
        !free_length_below(r, lbot, length == StretchedLength::wanted)) {
        IERR = -1;
        return;
    }
    lbot -= r.strl;
    if (!lay_on_bottom(r, s, IBTANG, FRIC, ALFL, BOTWRK, BOTLEN)) {
        IERR = -1;
        return;
    }
    C.strlen = length == StretchedLength::wanted ? C.strlen - lbot + BOTLEN : kNotComputed;
}

}  // namespace linestatics::cat
