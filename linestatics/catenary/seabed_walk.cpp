// The walk of the solve of a line that rests on the seabed more than once:
// the line laid from the fairlead by a plan of landings, as far as the
// seabed's offset does not enter it.  Its free spans element by element,
// with the vertices where they turn parallel to the seabed (and the clump
// weights at the bottom of a dip); the stretches lying on the seabed from
// the landings, and the clump weights resting on it; the bottom contact at
// the anchor's side; the walk's verdict on the line it laid.  Where a walk
// reached a landing is kept, and the walks that follow the same way start
// there.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/catenary/seabed.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat::seabed {

namespace {

std::span<const float> seg_ea(const LineWork& L, const SegData& S) {
    return std::span<const float>(L.eatab.data() + (S.ipeaf - 1), static_cast<std::size_t>(S.iea < 2 ? 1 : 2 * S.iea));
}

}  // namespace

// (Each segment's data read once a walk's life: every walk reads them
// again for each segment, and the line does not change under it.)
bool Walk::segment(int jpos, SegData& S) const {
    const auto j = static_cast<std::size_t>(jpos);
    if (j < segs.size() && segs[j]) {
        S = *segs[j];
        return true;
    }
    int ierr = 0;
    CABDAT(L, L.isegl(jpos), S, ierr, IUNIT);
    if (ierr != 0) return false;
    if (jpos >= 1 && jpos <= L.nmlseg) {
        if (segs.size() <= j) segs.resize(static_cast<std::size_t>(L.nmlseg) + 1);
        segs[j] = S;
    }
    return true;
}

float Walk::node_u(const SegData& S, int k) {
    return static_cast<float>(S.iel2 + 1 - k) * (S.slgth / static_cast<float>(S.nsel));
}

State Walk::node(int k) const { return {N.X(k), N.Z(k), N.T(k), N.A(k)}; }

void Walk::set_node(int k, const State& s) const {
    N.X(k) = s.x;
    N.Y(k) = 0.0f;
    N.Z(k) = s.z;
    N.T(k) = s.t;
    N.A(k) = s.a;
}

// Stretched length of an element of unstretched length len between the
// tensions ta and tb.
float Walk::stretched(const SegData& S, std::span<const float> eas, float len, float ta, float tb) {
    float eps = 0.0f;
    secant_ea(S.iea, eas, 0.5f * (std::max(ta, 0.0f) + std::max(tb, 0.0f)), eps);
    return len * (1.0f + eps);
}

// The line of length len of segment S from the point s, freely, as one
// element: its far end.
bool Walk::part(const SegData& S, std::span<const float> eas, const State& s, float len, State& out) const {
    float sx[6] = {0.0f, 0.0f, 0.0f, s.x, 0.0f, s.z}, st[2] = {0.0f, s.t}, sa[2] = {0.0f, s.a};
    const NodeView v{sx, st, sa};
    SegData P = S;
    P.slgth = len;
    P.nsel = 1;
    int ielf = 0, ierr = 0;
    float aout = 0.0f, sl = 0.0f;
    CURSEG(P, eas, L, s.a, C.step(-1, 0), 0, v, aout, sl, ielf, 0, IUNIT, ierr);
    out = {sx[0], sx[2], st[0], aout};
    return ierr == 0;
}

// The vertex between the points p (where the line descends towards the
// seabed) and q (where it does not), len apart along segment S: the
// length below p at which the line runs parallel to the seabed, by the
// regula falsi with the Pegasus rule.
bool Walk::tangent(const SegData& S, std::span<const float> eas, const State& p, float len, float dlo, float dhi,
                   State& v, float& s) const {
    float sa_ = 0.0f, da = dlo, sb_ = len, db = dhi;
    s = len * dlo / (dlo - dhi);
    for (int it = 0; it < 60; ++it) {
        if (!part(S, eas, p, s, v)) return false;
        const float d = sb.dp(v.a);
        if (std::fabs(d) <= 1.0e-6f || std::fabs(sb_ - sa_) <= 1.0e-5f * len) return true;
        if (d * db > 0.0f) {
            da = da * db / (db + d);
        } else {
            sa_ = sb_;
            da = db;
        }
        sb_ = s;
        db = d;
        const float next = (sa_ * db - sb_ * da) / (db - da);
        s = std::isfinite(next) && next > 0.0f && next < len ? next : 0.5f * (sa_ + sb_);
    }
    return part(S, eas, p, s, v);
}

// The free line of segment position jpos from the point s at distance u
// below its upper end, down to the segment's lower end and its buoy.
// The nodes below u are written, the vertices met are counted; when the
// one to land on comes, the walk stops there: LANDED at a tangent vertex
// (s and u the vertex), PERCHED on a clump weight at the segment's lower
// end (s the line below it, under the clump's whole load).  A point s
// that leaves a stretch does not count as descending.  The steps: the
// first whole node, the nodes below it, then (but in a stiff segment) the
// vertices down to the lower end, and the buoy there.
Walk::Piece Walk::free_from(int jpos, float& u, State& s, bool leaving) {
    SegData S;
    if (!segment(jpos, S)) return Piece::failed;
    const std::span<const float> eas = seg_ea(L, S);
    int k0 = 0;  // the first node from which whole elements follow
    if (!first_whole_node(S, eas, u, s, k0)) return Piece::failed;
    Placed b;
    b.aout = N.A(k0);
    if (!place_below(S, eas, k0, s, b)) return Piece::failed;
    if (S.ieltyp == 1) return stiff_end(S, b.aout, u, s);
    bool descends = false;
    const Piece p = down_to_end(jpos, S, eas, k0, b, leaving, u, s, descends);
    if (p != Piece::done) return p;
    return lower_end(jpos, S, b.aout, descends, u, s);
}

// The first node of segment S from which whole elements follow down to its
// lower end (k0), below the point s at distance u from the upper end: s
// itself where u ends an element, else the lower end of the element holding
// u, reached from s as one free element.  (The walk places whole elements
// only, so a point inside an element is carried to the next node first.)
// False where that fails, and inside a stiff segment, where no stretch
// ends.
bool Walk::first_whole_node(const SegData& S, std::span<const float> eas, float u, const State& s, int& k0) const {
    const float dl = S.slgth / static_cast<float>(S.nsel);
    const int above = static_cast<int>(std::floor(u / dl + 1.0e-4f));
    if (u - static_cast<float>(above) * dl <= 1.0e-4f * dl) {
        k0 = S.iel2 + 1 - above;
        set_node(k0, s);
        return true;
    }
    if (S.ieltyp == 1) return false;  // no stretch ends inside a stiff segment
    k0 = S.iel2 - above;
    State e;
    if (!part(S, eas, s, static_cast<float>(above + 1) * dl - u, e)) return false;
    set_node(k0, e);
    return true;
}

// The nodes of segment S below its first whole node k0 (the point s above
// it), each kind of segment as its shot places it: a stiff one as a rigid
// piece, a plain one without current in the closed form (closed_form), any
// other element by element under current.  B holds the angle at the lower
// end on entry and after; false where the placing fails.
bool Walk::place_below(const SegData& S, std::span<const float> eas, int k0, const State& s, Placed& b) {
    const int nrest = k0 - S.iel1;
    if (nrest <= 0) return true;
    const float dl = S.slgth / static_cast<float>(S.nsel);
    const bool whole = k0 == S.iel2 + 1;
    SegData P = S;
    if (!whole) {
        P.iel2 = k0 - 1;
        P.nsel = nrest;
        P.slgth = static_cast<float>(nrest) * dl;
    }
    const NodeView pv = N.at(P.iel1);
    int ierr = 0;
    float sseg = 0.0f;
    if (S.ieltyp == 1) {
        if (!whole) return false;
        float alfco = N.A(k0), dalfa = 0.0f;
        int nit = 0;
        RIGEL2(S, pv, N.A(k0), S.slgth, C.alim, C.maxint, L, S.nsel, -1, alfco, b.aout, nit, dalfa, 0, IUNIT,
               ierr);
        if (ierr < 0) return false;
        for (int k = S.iel1; k <= S.iel2; ++k) N.A(k) = alfco;
        N.A(S.iel2 + 1) = s.a;
        return true;
    }
    if (L.ncur < 1 && S.iea < 2) return closed_form(S, P, pv, eas, k0, s, b);
    int ielf = 0;
    CURSEG(P, eas, L, N.A(k0), C.step(-1, C.irefin), 1, pv, b.aout, sseg, ielf, 0, IUNIT, ierr);
    return ierr == 0;
}

// The part P of a plain segment S without current below k0 (the point s
// above it, PV its nodes) in the closed form, which gives the lower end
// alone.  The inner nodes are put off where a trial walk needs no more of
// them than the ends tell (B.skipped): where the ends lie clearly on one
// side of parallel to the seabed, or where the line turns parallel once
// between them (B.crossing).  Where the line leaves a stretch near parallel
// to the seabed, they are put off too and placed one at a time as the walk
// meets them (B.ahead); else placed at once.
bool Walk::closed_form(const SegData& S, const SegData& P, NodeView pv, std::span<const float> eas, int k0,
                       const State& s, Placed& b) {
    int ierr = 0;
    float sseg = 0.0f;
    GRVSEG(P, eas, N.A(k0), -1, C.zwl, pv, b.aout, sseg, IUNIT, ierr);
    if (ierr != 0) return false;
    if (!(P.nsel > 1 && N.T(P.iel1 + 1) <= -5.0f)) return true;
    // The inner nodes, which the closed form leaves out.
    const float w = N.Z(P.iel1) > C.zwl ? S.segdat[0] : S.segdat[0] - S.segdat[1];
    if (clear_of_seabed(s.a, N.A(k0), b.aout) && owe(P, w, eas)) {
        b.skipped = true;
    } else if ((b.crossing = crossing_of(P, w, eas, s.a, b.aout)) && owe(P, w, eas)) {
        b.skipped = true;
    } else if (b.crossing.reset();
               length != StretchedLength::wanted && std::fabs(sb.dp(b.aout)) > kClearOfParallel) {
        // Near parallel to the seabed at the top (where the line leaves a
        // stretch): the nodes from the top, one at a time, down to the
        // first clear of parallel on the lower end's side.
        b.ahead = conseg_from(w, eas[0], P.slgth, P.nsel, N.X(k0), N.Z(k0), N.T(k0), N.A(k0));
        if (!owe(P, w, eas)) {
            b.ahead.reset();
            CONSEG(w, S.iea, eas, P.slgth, P.nsel, pv, -1, IUNIT, ierr);
            if (ierr != 0) return false;
        }
    } else {
        CONSEG(w, S.iea, eas, P.slgth, P.nsel, pv, -1, IUNIT, ierr);
        if (ierr != 0) return false;
    }
    return true;
}

// A stiff segment S placed as one rigid piece (AOUT the angle at its lower
// end): the walk goes on from its lower end, under its buoy's load.  No
// vertex is looked for inside it, and its length counts as it stands.
Walk::Piece Walk::stiff_end(const SegData& S, float aout, float& u, State& s) {
    strlen += S.slgth;
    s = node(S.iel1);
    s.a = aout;
    if (S.ibuoy > 0) {
        int ierr = 0;
        ADBUOY(L, S.ibuoy, N.Z(S.iel1), s.t, s.a, IUNIT, ierr);
        if (ierr != 0) return Piece::failed;
        N.T(S.iel1) = s.t;
    }
    u = S.slgth;
    return Piece::done;
}

// The tangent vertex of segment position jpos between the point p (at up,
// descending towards the seabed) and the node at uq (its measure dq, not
// descending) of element elem: V, SV its length below p.  (The vertex is
// where a landing may come.)
bool Walk::vertex_between(int jpos, const SegData& S, std::span<const float> eas, const State& p, float up,
                          float uq, float dq, int elem, Vertex& v, float& sv) const {
    if (!tangent(S, eas, p, uq - up, sb.dp(p.a), dq, v.s, sv)) return false;
    v.j = jpos;
    v.u = up + sv;
    v.elem = elem;
    v.h = sb.height(v.s.x, v.s.z);
    return true;
}

// A vertex met: counted among those since the last stretch, and whether
// it is the one to land on.
bool Walk::meet(const Vertex& v) {
    vtx.push_back(v);
    return ++ord == want;
}

// The free line of segment S from the point s at u down to its lower end
// (its nodes placed from k0 by B), the vertices between them met in order:
// LANDED at the one to land on (s and u the vertex, the stretched length
// up to it counted), else DONE with s the lower end (before its buoy) and
// DESCENDS whether the line there descends towards the seabed.  Where the
// inner nodes were put off, only the one crossing between them can hold a
// vertex; where they lie ahead, the walk meets them one at a time until
// the rest lies clearly on the lower end's side.
Walk::Piece Walk::down_to_end(int jpos, const SegData& S, std::span<const float> eas, int k0, const Placed& b,
                              bool leaving, float& u, State& s, bool& descends) {
    // The points from s down: the vertices between them, and the
    // stretched length up to the landing.
    State p = s;
    float up = u;
    bool p_descends = !leaving && sb.dp(s.a) < 0.0f;
    if (b.skipped) {
        if (b.crossing) {
            const Piece c = at_crossing(jpos, S, eas, *b.crossing, u, s);
            if (c != Piece::done) return c;
        }
        // No (further) vertex on the way: the segment's lower end.
        p = node(S.iel1);
        p.a = b.aout;
        p_descends = sb.dp(b.aout) < 0.0f;
    }
    for (int k = b.skipped ? S.iel1 - 1 : k0; k >= S.iel1; --k) {
        State q;
        if (b.ahead && k != k0 && k != S.iel1)
            b.ahead->node(k0 - k, q.x, q.z, q.t, q.a);
        else
            q = node(k);
        const float uq = node_u(S, k);
        const float dq = sb.dp(k == S.iel1 ? b.aout : q.a);
        if (p_descends && dq >= 0.0f && uq > up) {
            Vertex v;
            float sv = 0.0f;
            if (!vertex_between(jpos, S, eas, p, up, uq, dq, k, v, sv)) return Piece::failed;
            if (meet(v)) {
                if (length == StretchedLength::wanted) strlen += stretched(S, eas, sv, p.t, v.s.t);
                s = v.s;
                u = v.u;
                return Piece::landed;
            }
        }
        if (uq > up && length == StretchedLength::wanted) strlen += stretched(S, eas, uq - up, p.t, q.t);
        p = q;
        if (k == S.iel1) p.a = b.aout;
        up = uq;
        p_descends = dq < 0.0f;  // (dq is p's direction)
        if (b.ahead && k > S.iel1 && std::fabs(dq) > kClearOfParallel && p_descends == (sb.dp(b.aout) < 0.0f)) {
            // The rest lies on this node's side as the lower end does,
            // clearly (clear_of_seabed): no vertex before the lower end.
            p = node(S.iel1);
            p.a = b.aout;
            p_descends = sb.dp(b.aout) < 0.0f;
            break;
        }
    }
    s = p;
    descends = p_descends;
    return Piece::done;
}

// The vertex at the crossing c of a segment whose inner nodes were put
// off, between the two nodes on either side of it, as the walk node by
// node meets it: LANDED there (s and u the vertex) where it is the one to
// land on, else DONE.
Walk::Piece Walk::at_crossing(int jpos, const SegData& S, std::span<const float> eas, const Crossing& c, float& u,
                              State& s) {
    const float up = node_u(S, c.above), uq = node_u(S, c.k);
    Vertex v;
    float sv = 0.0f;
    if (!vertex_between(jpos, S, eas, c.p, up, uq, c.dq, c.k, v, sv)) return Piece::failed;
    if (!meet(v)) return Piece::done;
    s = v.s;
    u = v.u;
    return Piece::landed;
}

// The buoy at the lower end of segment S (position jpos), s the line's
// point there and DESCENDS whether it descends towards the seabed, in the
// shot's order: s below the buoy, under its load.  A clump weight that
// turns a descending line up lies at the bottom of a dip, a vertex (a
// kink) of its own: PERCHED where it is the one to land on.
Walk::Piece Walk::lower_end(int jpos, const SegData& S, float aout, bool descends, float& u, State& s) {
    if (S.ibuoy > 0) {
        float t = N.T(S.iel1), a = aout;
        int ierr = 0;
        ADBUOY(L, S.ibuoy, N.Z(S.iel1), t, a, IUNIT, ierr);
        if (ierr != 0) return Piece::failed;
        N.T(S.iel1) = t;
        if (jpos > 1 && descends && sb.dp(a) >= 0.0f) {
            // A clump weight at the bottom of a dip.
            Vertex v;
            v.j = jpos;
            v.u = S.slgth;
            v.elem = S.iel1;
            v.s = {N.X(S.iel1), N.Z(S.iel1), t, a};
            v.h = sb.height(v.s.x, v.s.z);
            v.kink = true;
            if (meet(v)) {
                // The clump rests on the seabed there.
                s.t = t;
                s.a = a;
                u = S.slgth;
                return Piece::perched;
            }
        }
        s.t = t;
        s.a = a;
    }
    u = S.slgth;
    return Piece::done;
}

namespace {

// A node's value that holds the number of a debt (Walk::Debt): a quiet NaN
// no arithmetic makes, its low 21 bits the number.
constexpr std::uint32_t kDebtTag = 0x7FE00000u, kDebtMask = 0xFFE00000u;
// The most debts a solve keeps (some 15 MB; the runs checked kept up to
// 22,051, a line with ten clumps): past them a segment's inner nodes are
// placed at once, as before.
constexpr std::size_t kMostDebts = std::size_t{1} << 18;

float debt_mark(std::size_t id) { return std::bit_cast<float>(kDebtTag | static_cast<std::uint32_t>(id)); }

// The debt number V holds, or -1.
long debt_of(float v) {
    const auto b = std::bit_cast<std::uint32_t>(v);
    return (b & kDebtMask) == kDebtTag ? static_cast<long>(b & ~kDebtMask) : -1;
}

}  // namespace

// Whether a segment hanging freely in the closed form from the angle
// A_START (at the walk's start in it), A_FIRST (its first whole node) down
// to A_END has no vertex: the three on the same side of parallel to the
// seabed, clearly.  Under its own weight alone the line's force runs along
// a straight line in the plane (its horizontal part the same, its vertical
// part changing with the length hung), and the side of the seabed's normal
// it points to changes at most once along it: ends on the same side leave
// every node between them there, no nearer parallel than the nearer end.
bool Walk::clear_of_seabed(float a_start, float a_first, float a_end) const {
    const float d0 = sb.dp(a_start), d1 = sb.dp(a_first), d2 = sb.dp(a_end);
    const float c = kClearOfParallel;
    return (d0 < -c && d1 < -c && d2 < -c) || (d0 > c && d1 > c && d2 > c);
}

// Where a segment hanging freely in the closed form (P, weight W, just
// placed by GRVSEG from the angle A_START at the walk's start in it, down
// to A_END) turns parallel to the seabed once, clearly: its ends and first
// whole node clear of parallel, descending at the top, rising at the lower
// end.  The side of parallel changes once along it (clear_of_seabed): the
// first node on the rising side is found by halving, and the nodes on
// either side of the change must lie clear of parallel too, so that no
// other node lies near it.  None in the walk whose length is wanted.
std::optional<Walk::Crossing> Walk::crossing_of(const SegData& P, float w, std::span<const float> eas,
                                                float a_start, float a_end) const {
    const int top = P.iel1 + P.nsel;
    const float c = kClearOfParallel;
    if (length == StretchedLength::wanted || !(sb.dp(a_start) < -c) || !(sb.dp(N.A(top)) < -c) || !(sb.dp(a_end) > c))
        return std::nullopt;
    const ConsegFrom f = conseg_from(w, eas[0], P.slgth, P.nsel, N.X(top), N.Z(top), N.T(top), N.A(top));
    // The lower end rises, the upper end descends.
    const ConsegFrom::Turn t =
        f.turn(P.iel1, sb.dp(a_end), top, sb.dp(N.A(top)), [this](float a) { return sb.dp(a); });
    if (!(t.d_lo > c) || !(t.d_hi < -c)) return std::nullopt;
    const State s_hi = t.hi < top ? State{t.at_hi[0], t.at_hi[1], t.at_hi[2], t.at_hi[3]} : node(top);
    return Crossing{s_hi, t.hi, t.lo, t.d_lo};
}

// The inner nodes of P (a segment, or its part below node P.iel2 + 1, just
// placed by GRVSEG), with the weight W, put off: only in the trial walks,
// whose stretched length is not wanted.  False where they are placed now.
bool Walk::owe(const SegData& P, float w, std::span<const float> eas) {
    if (length == StretchedLength::wanted || debts.size() >= kMostDebts) return false;
    const int top = P.iel1 + P.nsel;
    const std::size_t id = debts.size();
    debts.push_back({w, P.slgth, P.iea, P.nsel, P.iel1, eas, node(top)});
    N.A(P.iel1 + 1) = debt_mark(id);
    for (int k = P.iel1 + 2; k < top; ++k) N.T(k) = debt_mark(id);
    return true;
}

// The inner nodes put off that no later write took, placed as CONSEG
// would have placed them.
void Walk::settle() {
    if (debts.empty()) return;
    std::vector<float> x, t, a;
    long done = -1;
    for (int k = 1; k <= L.nnel + 1; ++k) {
        long id = debt_of(N.T(k));
        if (id < 0 && N.T(k) <= -5.0f) id = debt_of(N.A(k));
        if (id < 0 || static_cast<std::size_t>(id) >= debts.size()) continue;
        const Debt& d = debts[static_cast<std::size_t>(id)];
        const int i = k - d.iel1 + 1;  // the node's place in the segment's part
        if (i < 2 || i > d.nsel) continue;
        if (id != done) {
            const auto n = static_cast<std::size_t>(d.nsel + 1);
            x.assign(3 * n, 0.0f);
            t.assign(n, 0.0f);
            a.assign(n, 0.0f);
            const NodeView v{x.data(), t.data(), a.data()};
            v.X(d.nsel + 1) = d.top.x;
            v.Z(d.nsel + 1) = d.top.z;
            v.T(d.nsel + 1) = d.top.t;
            v.A(d.nsel + 1) = d.top.a;
            int ierr = 0;
            CONSEG(d.w, d.iea, d.eas, d.slgth, d.nsel, v, -1, IUNIT, ierr);
            done = id;
        }
        const auto j = static_cast<std::size_t>(i - 1);
        N.X(k) = x[3 * j];
        N.Z(k) = x[3 * j + 2];
        N.T(k) = t[j];
        N.A(k) = a[j];
    }
    debts.clear();
}

// The measure of a clump weight FB (N) at the lower end of segment S
// on a stretch: the reactions from nought to the normal part of its
// weight, as metres of the segment's line lying on the seabed.
float Walk::clump_span(const SegData& S, float fb) const {
    const float w = S.segdat[0] - S.segdat[1];
    return fb * std::fabs(sb.nz) / (w > 0.0f ? w : 1000.0f);
}

// The length g laid on the seabed from the vertex s (segment position
// jpos, distance u below its upper end), frictionless; jpos, u and s
// move to where the line leaves the seabed.  A clump weight the stretch
// reaches takes a share of the measure (clump_span): within it the
// stretch ends at the clump, resting as a point contact with the
// reaction that share gives, and the line below leaves the seabed at a
// kink (straight up where the reaction is nought, along the seabed where
// it is the normal part of the clump's weight); past it the clump lies
// on the seabed and the stretch goes on.  False where no such stretch
// exists: a lifting buoy on it, its tension spent, or the anchor reached.
bool Walk::lay(int& jpos, float& u, float g, State& s) {
    const float al2 =
        std::fabs(ANGDIF(sb.alfl, s.a)) > plat::fm::half_pi_f ? frame::ANGPI(sb.alfl - plat::fm::pi_f) : sb.alfl;
    const float sa2 = std::sin(al2), ca2 = std::cos(al2);
    float rest = g;
    s.a = al2;
    while (rest > 0.0f) {
        SegData S;
        if (!segment(jpos, S) || S.ieltyp == 1) return false;
        const std::span<const float> eas = seg_ea(L, S);
        // A segment lighter than water floats off the seabed.
        if (S.segdat[0] - S.segdat[1] < 0.0f) return false;
        const float dl = S.slgth / static_cast<float>(S.nsel);
        const float wt = -(S.segdat[0] - S.segdat[1]) * ca2;
        // The element holding u; a stretch that starts at the segment's
        // lower end (a landing on its last node) is at that node at once
        // and goes on in the segment below.
        const int above = std::min(static_cast<int>(std::floor(u / dl + 1.0e-4f)), S.nsel - 1);
        const float un = static_cast<float>(above + 1) * dl;
        const float len = std::max(std::min(un - u, rest), 0.0f);
        const float tb = s.t - len * wt;
        if (!(tb > 0.0f)) return false;
        const float ds = stretched(S, eas, len, s.t, tb);
        s.x += ds * sa2;
        s.z += ds * ca2;
        s.t = tb;
        strlen += ds;
        midlen += ds;
        rest -= len;
        u += len;
        if (un - u > 1.0e-4f * dl) continue;
        u = un;
        const int k = S.iel2 - above;
        set_node(k, s);
        if (k != S.iel1) continue;
        if (S.ibuoy > 0) {
            float fb = 0.0f;
            if (buoy_force(L, S.ibuoy, s.z, fb) != 0 || fb < 0.0f) return false;
            const float span = clump_span(S, fb);
            if (rest < span) {
                // The stretch ends at the clump: the line below under
                // the clump's load less the seabed's reaction.
                const float r = fb * std::fabs(sb.nz) * (rest / span);
                float t = s.t, a = s.a;
                int ierr = 0;
                ADBUOY(L, S.ibuoy, s.z, t, a, IUNIT, ierr);
                if (ierr != 0) return false;
                const float fx = t * std::sin(a) - r * sb.nx, fz = t * std::cos(a) - r * sb.nz;
                s.t = std::sqrt(fx * fx + fz * fz);
                s.a = frame::ARCTAN(fx, fz);
                N.T(k) = s.t;
                return true;
            }
            rest -= span;
            s.t -= -fb * ca2;
            if (!(s.t > 0.0f)) return false;
            N.T(k) = s.t;
        }
        if (jpos == 1) return false;
        --jpos;
        u = 0.0f;
    }
    return true;
}

// Where a stretch left the seabed (segment position jpos, distance u
// below its upper end): the first node below it and the highest whole
// segment of the free line after it; at a segment's lower end the free
// line goes on in the segment below.  False where that is the anchor.
bool Walk::left_stretch(int& jpos, float& u) {
    SegData S;
    if (!segment(jpos, S)) return false;
    const float dl = S.slgth / static_cast<float>(S.nsel);
    liftoff_node = S.iel2 - static_cast<int>(std::floor(u / dl + 1.0e-4f));
    free_top = u <= 1.0e-4f * dl ? jpos : jpos - 1;
    if (u >= S.slgth - 1.0e-4f * dl) {
        --jpos;
        u = 0.0f;
        if (jpos < 1) return false;
    }
    return true;
}

// The way to landing J of PLAN: the fairlead angle, the landings before
// it and its vertex (the seabed's offset enters only the heights of the
// vertices, which the outcome takes afresh).
PlanKey Walk::reached_key(const Plan& plan, std::size_t j) const {
    return PlanKey(-1 - static_cast<int>(j), 0.0f, plan, j + 1, true);
}

void Walk::keep_reached(const Plan& plan, std::size_t j, Piece p, int jpos, float u, const State& s) {
    PlanKey key = reached_key(plan, j);
    if (reached.count(key) != 0) return;
    // (Kept within bounds: a way forgotten is only walked again.)
    if (reached.size() >= kMostKept / 10) reached.clear();
    SegData S;
    if (!segment(jpos, S)) return;
    Reached r{p, jpos, u, s, strlen, midlen, ord, vtx, landed, liftoff_node, free_top, S.iel1, {}, {}, {}};
    const int n1 = L.nnel + 1;
    r.x.assign(N.x + 3 * (S.iel1 - 1), N.x + 3 * n1);
    r.t.assign(N.t + (S.iel1 - 1), N.t + n1);
    r.a.assign(N.a + (S.iel1 - 1), N.a + n1);
    reached.emplace(std::move(key), std::move(r));
}

// The line after the plan, with the bottom contact at the anchor's
// side, as far as the seabed's offset does not enter it.
Outcome Walk::lay_line(const Plan& plan) {
    Outcome o;
    strlen = midlen = botlen = 0.0f;
    C.unheld = 0.0f;
    C.floats = false;
    ibtel = 0;
    ord = 0;
    vtx.clear();
    liftoff_node = 0;
    landed.clear();
    free_top = L.nmlseg;
    std::size_t next = 0;
    want = plan.landings.empty() ? 0 : plan.landings[0].vertex;
    State s{xstart, zstart, tstart, plan.a};
    const int n1 = L.nnel + 1;
    set_node(n1, s);
    int jpos = L.nmlseg;
    float u = 0.0f;
    bool leaving = false;
    // From the deepest landing of the plan that an earlier walk reached
    // the same way.
    std::optional<Piece> resumed;
    const bool keep = plan.landings.size() <= PlanKey::kMostLandings;
    // (Not the walk whose stretched length is wanted: a walk kept may have
    // put off inner nodes, and with them their part of the length.)
    const bool resume = keep && length != StretchedLength::wanted;
    for (std::size_t j = plan.landings.size(); j-- > 0 && resume;) {
        const auto f = reached.find(reached_key(plan, j));
        if (f == reached.end()) continue;
        const Reached& r = f->second;
        std::copy(r.x.begin(), r.x.end(), N.x + 3 * (r.node - 1));
        std::copy(r.t.begin(), r.t.end(), N.t + (r.node - 1));
        std::copy(r.a.begin(), r.a.end(), N.a + (r.node - 1));
        jpos = r.jpos;
        u = r.u;
        s = r.s;
        strlen = r.strlen;
        midlen = r.midlen;
        ord = r.ord;
        vtx = r.vtx;
        landed = r.landed;
        liftoff_node = r.liftoff_node;
        free_top = r.free_top;
        next = j;
        want = plan.landings[j].vertex;
        resumed = r.piece;
        break;
    }
    while (jpos >= 1) {
        const Piece p = resumed ? *resumed : free_from(jpos, u, s, leaving);
        if (p == Piece::failed) return o;
        if ((p == Piece::landed || p == Piece::perched) && !resumed && keep)
            keep_reached(plan, next, p, jpos, u, s);
        resumed.reset();
        leaving = false;
        if (p == Piece::perched) {
            // The seabed's reaction R on the clump, along its normal,
            // taken off the load the clump put on the line.
            SegData S;
            if (!segment(jpos, S)) return o;
            landed.push_back({jpos, u, true});
            const float r = plan.landings[next].g;
            float load = 0.0f;
            const bool beyond = r > 0.0f && buoy_force(L, S.ibuoy, N.Z(S.iel1), load) == 0 && r > load;
            // Past the clump's load the measure is a stretch laid from
            // the clump: the reaction turns the line below along the
            // seabed, on which it rests for (R - load) / kPerchScale.
            const float rn = beyond ? s.t * std::sin(s.a) * sb.nx + s.t * std::cos(s.a) * sb.nz : r;
            if (beyond && !(rn > 0.0f)) return o;
            const float fx = s.t * std::sin(s.a) - rn * sb.nx, fz = s.t * std::cos(s.a) - rn * sb.nz;
            s.t = std::sqrt(fx * fx + fz * fz);
            s.a = frame::ARCTAN(fx, fz);
            N.T(S.iel1) = s.t;
            liftoff_node = S.iel1;
            free_top = jpos - 1;
            if (--jpos < 1) return o;
            u = 0.0f;
            if (beyond && (!lay(jpos, u, (r - load) / kPerchScale, s) || !left_stretch(jpos, u))) return o;
            ++next;
            want = next < plan.landings.size() ? plan.landings[next].vertex : 0;
            ord = 0;
            vtx.clear();
            leaving = beyond;
            continue;
        }
        if (p == Piece::landed) {
            landed.push_back({jpos, u, false});
            if (!lay(jpos, u, plan.landings[next].g, s) || !left_stretch(jpos, u)) return o;
            ++next;
            want = next < plan.landings.size() ? plan.landings[next].vertex : 0;
            ord = 0;
            vtx.clear();
            leaving = true;
            continue;
        }
        --jpos;
        u = 0.0f;
    }
    if (want != 0) return o;  // a landing that never came
    // The bottom contact at the anchor's side, below the last stretch:
    // the segments from the one where the free line last left the
    // seabed down (from the one below it when it left inside it).
    C.strlen = strlen;
    const LineWork* lw = &L;
    if (free_top < L.nmlseg) {
        below = L;
        below.nmlseg = free_top;
        lw = &below;
    }
    if (free_top >= 1) {
        ShotReal rs = RS;
        int ielf = 0, ierr = 0;
        float alfl = rs.alfl;
        // (The inner nodes the bottom contact leaves out are those this
        // walk put off: they keep their debts.)
        BOTTAN_D(*lw, C, 0, N, BOTWRK, IS.ibtang, rs.fric, alfl, ibtel, botlen, 0, ielf, IUNIT, ierr, length,
                 InnerNodes::to_turn);
        if (ierr != 0) return o;
        strlen = C.strlen;
    } else {
        std::fill(BOTWRK.begin(), BOTWRK.begin() + n1, 0.0f);
    }
    if (liftoff_node > 0 && ibtel >= liftoff_node) return o;
    o.all = vtx;
    for (std::size_t k = 0; k < vtx.size(); ++k) {
        if (vtx[k].elem > ibtel) o.vtx.push_back(vtx[k]);
        if (ibtel > 0 && vtx[k].elem == ibtel && o.tp == 0) o.tp = static_cast<int>(k) + 1;
    }
    o.ended = true;
    o.x_end = N.X(1);
    o.z_end = N.Z(1);
    o.verdict = verdict(o);
    return o;
}

// The walk's verdict on the line it laid, less what the seabed's offset
// decides (Outcome::at_offset).
Outcome::Verdict Walk::verdict(Outcome& o) const {
    // A floating segment laid on the seabed by the bottom contact lifts
    // off it, as a lifting buoy does: the line lands above it.
    if (C.floats) return Outcome::Verdict::laid;
    for (int j = 1; j <= L.nmlseg; ++j) {
        SegData S;
        if (!segment(j, S)) return Outcome::Verdict::none;
        float fb = 0.0f;
        if (S.ibuoy > 0 && S.iel1 > 1 && S.iel1 <= ibtel && buoy_force(L, S.ibuoy, N.Z(S.iel1), fb) == 0 &&
            fb < 0.0f)
            return Outcome::Verdict::laid;
        // Nor at the top of a bottom contact that lies on the seabed
        // up to it below a stretch (the free line between them shorter
        // than an element).
        if (S.ibuoy > 0 && S.iel1 > 1 && liftoff_node > 0 && S.iel1 == ibtel + 1 &&
            buoy_force(L, S.ibuoy, N.Z(S.iel1), fb) == 0 && fb < 0.0f)
            o.tops.push_back({N.X(S.iel1), N.Z(S.iel1)});
    }
    return Outcome::Verdict::valid;
}

// The line after the plan, with the bottom contact at the anchor's
// side, at the seabed's offset as it stands.
Outcome Walk::run(const Plan& plan) {
    Outcome o = lay_line(plan);
    o.at_offset(sb);
    return o;
}

}  // namespace linestatics::cat::seabed
