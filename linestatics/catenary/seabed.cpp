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
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fmath.hpp"
#include "platform/roots.hpp"

namespace linestatics::cat {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// How far below the seabed a vertex of the free line must lie to count as
// passing through it (a line that only touches it keeps its one contact).
constexpr float kBelow = 0.05f;

// A point of the line: its position, tension and the angle of travel (from
// the fairlead towards the anchor).
struct State {
    float x = 0.0f, z = 0.0f, t = 0.0f, a = 0.0f;
};

// The seabed: the straight line of the bottom angle at the offset c along
// its upward normal.  dp is the bottom contact's measure of a direction:
// negative while the line descends towards the seabed, zero parallel to it.
struct Seabed {
    float alfl = 0.0f;
    std::array<float, 2> unorm{};
    float nx = 0.0f, nz = 1.0f;
    float c = 0.0f;
    explicit Seabed(float ALFL) : alfl(frame::ANGPI(ALFL)) {
        ANGUV2(alfl - plat::fm::half_pi_f, unorm);
        nx = std::sin(alfl - plat::fm::half_pi_f);
        nz = std::cos(alfl - plat::fm::half_pi_f);
    }
    float dp(float a) const {
        std::array<float, 2> u{};
        ANGUV2(a, u);
        return DOTPR2(unorm, u);
    }
    float height(float x, float z) const { return nx * x + nz * z - c; }
    bool flat() const { return nx == 0.0f; }
};

// A vertex of a free span: where the line, descending towards the seabed,
// turns parallel to it.  At a buoy node (a clump weight) it is a kink.
struct Vertex {
    int j = 0;        // the segment's position in the line
    float u = 0.0f;   // unstretched distance from the segment's upper end
    int elem = 0;     // the element holding it
    State s{};
    float h = 0.0f;   // height above the seabed
    bool kink = false;
};

// A landing: at the vertex-th vertex after the previous stretch (or the
// fairlead), with the unstretched length g lying on the seabed from there;
// at a clump weight (a kink), g is the seabed's reaction on it (N).
struct Landing {
    int vertex = 1;
    float g = 0.0f;
};

struct Plan {
    float a = 0.0f;  // the fairlead angle
    std::vector<Landing> landings;
};

// The most walks and searches one solution keeps (about a hundred bytes a
// walk and a vertex): beyond, they are forgotten and made again.
constexpr std::size_t kMostKept = 100000;

// The conditions of the stages have no value where the line, so laid,
// reaches no configuration (a landing not reached, a buoy lying on the
// seabed): whole intervals of the unknown, each point of which costs a
// walk.  Their root searches take a stretch between two such points as
// holding none.
constexpr plat::roots::Gaps kGaps = plat::roots::Gaps::hold_none;

// The measure of a stretch laid from a clump weight past its load (N per
// metre of line on the seabed).
constexpr float kPerchScale = 1000.0f;

// What a walk along the line came to.
//
// A walk lays the line by its plan alone: the free spans, the stretches
// and the bottom contact follow the seabed's direction, not its offset.
// The offset enters only the heights above the seabed (of the vertices and
// the line's end) and whether a lifting buoy at the top of a bottom contact
// lies on the seabed.  Those are taken for the offset as it stands
// (at_offset), so that a walk made at one offset serves at any other.
struct Outcome {
    bool valid = false;
    bool laid_buoy = false;   // no configuration: the bottom contact laid a lifting buoy on the seabed
    std::vector<Vertex> all;  // vertices of the free line after the last stretch
    std::vector<Vertex> vtx;  // those above the last touch-down point
    int tp = 0;               // the vertex (1-based in ALL) where the bottom contact touches down, 0 none
    float h_end = 0.0f;       // height of the line's end above the seabed
    float z_end = 0.0f;
    // The walk's own part: whether it came to the line's end, where that
    // lies, its verdict without the offset, and the lifting buoys at the
    // top of a bottom contact that make it none where they lie on the
    // seabed, in the order they are checked.
    enum class Verdict { none, laid, valid };
    bool ended = false;
    float x_end = 0.0f;
    Verdict verdict = Verdict::none;
    std::vector<std::array<float, 2>> tops;

    // The heights and the verdict at the offset of SB.
    void at_offset(const Seabed& sb) {
        if (!ended) return;
        for (Vertex& v : all) v.h = sb.height(v.s.x, v.s.z);
        for (Vertex& v : vtx) v.h = sb.height(v.s.x, v.s.z);
        h_end = sb.height(x_end, z_end);
        valid = verdict == Verdict::valid;
        laid_buoy = verdict == Verdict::laid;
        for (const auto& [x, z] : tops) {
            if (sb.height(x, z) < 1.0e-3f) {
                valid = false;
                laid_buoy = true;
                return;
            }
        }
    }
};

// The trial walks write to no unit: the routines they call report their
// failures, and a trial that fails only tells the search where no
// configuration lies.  (A write to a unit number below 0 is refused by the
// runtime, without output.)
constexpr int kNoUnit = -1;

std::span<const float> seg_ea(const LineWork& L, const SegData& S) {
    return std::span<const float>(L.eatab.data() + (S.ipeaf - 1), static_cast<std::size_t>(S.iea < 2 ? 1 : 2 * S.iea));
}

// A plan on a seabed, to the bit: the seabed's offset, the fairlead angle
// and each landing's vertex and measure, with a tag that tells what is kept
// for it.  Plans of more landings than it holds are not kept.
struct PlanKey {
    static constexpr std::size_t kMostLandings = 10;
    std::array<std::uint32_t, 3 + 2 * kMostLandings> words{};
    std::size_t n = 0;
    // The first N landings of PLAN, the last of them without its measure
    // when WAY (the way to it).
    PlanKey(int tag, float c, const Plan& plan, std::size_t landings, bool way = false) {
        words[n++] = static_cast<std::uint32_t>(tag);
        words[n++] = std::bit_cast<std::uint32_t>(c);
        words[n++] = std::bit_cast<std::uint32_t>(plan.a);
        for (std::size_t k = 0; k < landings && k < kMostLandings; ++k) {
            words[n++] = static_cast<std::uint32_t>(plan.landings[k].vertex);
            words[n++] = way && k + 1 == landings ? 0u : std::bit_cast<std::uint32_t>(plan.landings[k].g);
        }
    }
    PlanKey(int tag, float c, const Plan& plan) : PlanKey(tag, c, plan, plan.landings.size()) {}
    bool fits(const Plan& plan) const { return plan.landings.size() <= kMostLandings; }
    bool operator==(const PlanKey& o) const {
        return n == o.n && std::equal(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), o.words.begin());
    }
};
// The hash of words (FNV-1a over the words), of the plans and of what a
// kept solve read.
std::uint64_t words_hash(std::span<const std::uint32_t> w) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint32_t x : w) h = (h ^ x) * 1099511628211ull;
    return h;
}
struct PlanKeyHash {
    std::size_t operator()(const PlanKey& k) const {
        return static_cast<std::size_t>(words_hash(std::span<const std::uint32_t>(k.words.data(), k.n)));
    }
};

// One walk along the line from the fairlead for a plan: free spans,
// stretches on the seabed, and the bottom contact at the anchor's side.
struct Walk {
    Walk(const LineWork& L_, const SegCtl& C_, NodeView N_, std::span<float> BOTWRK_, const ShotInt& IS_,
         const ShotReal& RS_, float x, float z, float t, const Seabed& sb_)
        : L(L_), C(C_), N(N_), BOTWRK(BOTWRK_), IS(IS_), RS(RS_), xstart(x), zstart(z), tstart(t), sb(sb_) {}
    const LineWork& L;
    SegCtl C;
    NodeView N;
    std::span<float> BOTWRK;
    const ShotInt& IS;
    const ShotReal& RS;
    float xstart = 0.0f, zstart = 0.0f, tstart = 0.0f;
    int IUNIT = kNoUnit;
    const Seabed& sb;
    // Results of the last walk.  The stretched length of the line is
    // computed only where it is WANTED: the trial walks of the searches ask
    // only where the line lands, and the bottom contact's part of the length
    // costs nearly as much as the rest of a walk.
    StretchedLength length = StretchedLength::not_wanted;
    float strlen = 0.0f, midlen = 0.0f, botlen = 0.0f;
    int ibtel = 0;
    // The walk's working values.
    int ord = 0, want = 0;       // vertices met since the last stretch; the one to land on (0 none)
    std::vector<Vertex> vtx;     // vertices met since the last stretch
    int liftoff_node = 0;        // the first node below the last stretch (0 none)
    struct Landed {
        int jpos = 0;
        float u = 0.0f;
        bool clump = false;
    };
    std::vector<Landed> landed;                 // where each landing came: segment position, distance
    int free_top = 0;                           // the highest whole segment of the last free line
    LineWork below;                             // the line below the last stretch, for the bottom contact

    bool segment(int jpos, SegData& S) const {
        int ierr = 0;
        CABDAT(L, L.isegl(jpos), S, ierr, IUNIT);
        return ierr == 0;
    }
    static float node_u(const SegData& S, int k) {
        return static_cast<float>(S.iel2 + 1 - k) * (S.slgth / static_cast<float>(S.nsel));
    }
    State node(int k) const { return {N.X(k), N.Z(k), N.T(k), N.A(k)}; }
    void set_node(int k, const State& s) const {
        N.X(k) = s.x;
        N.Y(k) = 0.0f;
        N.Z(k) = s.z;
        N.T(k) = s.t;
        N.A(k) = s.a;
    }
    // Stretched length of an element of unstretched length len between the
    // tensions ta and tb.
    static float stretched(const SegData& S, std::span<const float> eas, float len, float ta, float tb) {
        float eps = 0.0f;
        secant_ea(S.iea, eas, 0.5f * (std::max(ta, 0.0f) + std::max(tb, 0.0f)), eps);
        return len * (1.0f + eps);
    }

    // The line of length len of segment S from the point s, freely, as one
    // element: its far end.
    bool part(const SegData& S, std::span<const float> eas, const State& s, float len, State& out) const {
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
    bool tangent(const SegData& S, std::span<const float> eas, const State& p, float len, float dlo, float dhi,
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
    // that leaves a stretch does not count as descending.
    enum class Piece { done, landed, perched, failed };
    Piece free_from(int jpos, float& u, State& s, bool leaving) {
        SegData S;
        if (!segment(jpos, S)) return Piece::failed;
        const std::span<const float> eas = seg_ea(L, S);
        const float dl = S.slgth / static_cast<float>(S.nsel);
        const int above = static_cast<int>(std::floor(u / dl + 1.0e-4f));
        int k0 = 0;  // the first node from which whole elements follow
        if (u - static_cast<float>(above) * dl <= 1.0e-4f * dl) {
            k0 = S.iel2 + 1 - above;
            set_node(k0, s);
        } else {
            if (S.ieltyp == 1) return Piece::failed;  // no stretch ends inside a stiff segment
            k0 = S.iel2 - above;
            State e;
            if (!part(S, eas, s, static_cast<float>(above + 1) * dl - u, e)) return Piece::failed;
            set_node(k0, e);
        }
        const int nrest = k0 - S.iel1;
        float aout = N.A(k0);
        if (nrest > 0) {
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
                if (!whole) return Piece::failed;
                float alfco = N.A(k0), dalfa = 0.0f;
                int nit = 0;
                RIGEL2(S, pv, N.A(k0), S.slgth, C.alim, C.maxint, L, S.nsel, -1, alfco, aout, nit, dalfa, 0, IUNIT,
                       ierr);
                if (ierr < 0) return Piece::failed;
                for (int k = S.iel1; k <= S.iel2; ++k) N.A(k) = alfco;
                N.A(S.iel2 + 1) = s.a;
            } else if (L.ncur < 1 && S.iea < 2) {
                GRVSEG(P, eas, N.A(k0), -1, C.zwl, pv, aout, sseg, IUNIT, ierr);
                if (ierr != 0) return Piece::failed;
                if (P.nsel > 1 && N.T(P.iel1 + 1) <= -5.0f) {
                    // The inner nodes, which the closed form leaves out.
                    const float w = N.Z(P.iel1) > C.zwl ? S.segdat[0] : S.segdat[0] - S.segdat[1];
                    CONSEG(w, S.iea, eas, P.slgth, P.nsel, pv, -1, IUNIT, ierr);
                    if (ierr != 0) return Piece::failed;
                }
            } else {
                int ielf = 0;
                CURSEG(P, eas, L, N.A(k0), C.step(-1, C.irefin), 1, pv, aout, sseg, ielf, 0, IUNIT, ierr);
                if (ierr != 0) return Piece::failed;
            }
        }
        if (S.ieltyp == 1) {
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
        // The points from s down: the vertices between them, and the
        // stretched length up to the landing.
        State p = s;
        float up = u;
        bool p_descends = !leaving && sb.dp(s.a) < 0.0f;
        for (int k = k0; k >= S.iel1; --k) {
            const State q = node(k);
            const float uq = node_u(S, k);
            const float dq = sb.dp(k == S.iel1 ? aout : q.a);
            if (p_descends && dq >= 0.0f && uq > up) {
                Vertex v;
                float sv = 0.0f;
                if (!tangent(S, eas, p, uq - up, sb.dp(p.a), dq, v.s, sv)) return Piece::failed;
                v.j = jpos;
                v.u = up + sv;
                v.elem = k;
                v.h = sb.height(v.s.x, v.s.z);
                vtx.push_back(v);
                if (++ord == want) {
                    strlen += stretched(S, eas, sv, p.t, v.s.t);
                    s = v.s;
                    u = v.u;
                    return Piece::landed;
                }
            }
            if (uq > up) strlen += stretched(S, eas, uq - up, p.t, q.t);
            p = q;
            if (k == S.iel1) p.a = aout;
            up = uq;
            p_descends = dq < 0.0f;  // (dq is p's direction)
        }
        s = p;
        // The buoy at the segment's lower end (the shot's order).
        if (S.ibuoy > 0) {
            float t = N.T(S.iel1), a = aout;
            int ierr = 0;
            ADBUOY(L, S.ibuoy, N.Z(S.iel1), t, a, IUNIT, ierr);
            if (ierr != 0) return Piece::failed;
            N.T(S.iel1) = t;
            if (jpos > 1 && p_descends && sb.dp(a) >= 0.0f) {
                // A clump weight at the bottom of a dip.
                Vertex v;
                v.j = jpos;
                v.u = S.slgth;
                v.elem = S.iel1;
                v.s = {N.X(S.iel1), N.Z(S.iel1), t, a};
                v.h = sb.height(v.s.x, v.s.z);
                v.kink = true;
                vtx.push_back(v);
                if (++ord == want) {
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

    // The measure of a clump weight FB (N) at the lower end of segment S
    // on a stretch: the reactions from nought to the normal part of its
    // weight, as metres of the segment's line lying on the seabed.
    float clump_span(const SegData& S, float fb) const {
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
    bool lay(int& jpos, float& u, float g, State& s) {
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
    bool left_stretch(int& jpos, float& u) {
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

    // Where a walk reached the vertex of a landing (or the clump) it lands
    // on, before it lays its stretch: what the walk had made up to there
    // (its nodes from the lower end of the segment it reached up to the
    // fairlead) and where it stood.  The walk up to a landing depends on
    // nothing but the seabed's offset, the fairlead angle and the landings
    // before it; the searches walk the same way down to a landing for each
    // trial of its stretch, and each walk after such a trial starts there.
    struct Reached {
        Piece piece = Piece::done;
        int jpos = 0;
        float u = 0.0f;
        State s{};
        float strlen = 0.0f, midlen = 0.0f;
        int ord = 0;
        std::vector<Vertex> vtx;
        std::vector<Landed> landed;
        int liftoff_node = 0, free_top = 0;
        int node = 0;  // the first node kept
        std::vector<float> x, t, a;
    };
    std::unordered_map<PlanKey, Reached, PlanKeyHash> reached;
    // The way to landing J of PLAN: the fairlead angle, the landings before
    // it and its vertex (the seabed's offset enters only the heights of the
    // vertices, which the outcome takes afresh).
    PlanKey reached_key(const Plan& plan, std::size_t j) const {
        return PlanKey(-1 - static_cast<int>(j), 0.0f, plan, j + 1, true);
    }
    void keep_reached(const Plan& plan, std::size_t j, Piece p, int jpos, float u, const State& s) {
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
    Outcome lay_line(const Plan& plan) {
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
        for (std::size_t j = plan.landings.size(); j-- > 0 && keep;) {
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
            BOTTAN_D(*lw, C, 0, N, BOTWRK, IS.ibtang, rs.fric, alfl, ibtel, botlen, 0, ielf, IUNIT, ierr, length);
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
    Outcome::Verdict verdict(Outcome& o) const {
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
    Outcome run(const Plan& plan) {
        Outcome o = lay_line(plan);
        o.at_offset(sb);
        return o;
    }
};

// The solution for one seabed offset, stage by stage from the fairlead.
struct Solver {
    Solver(Walk& w_, Seabed& sb_) : w(w_), sb(sb_) {}
    Walk& w;
    Seabed& sb;
    Plan plan;
    float a_lo = 0.0f, a_hi = 0.0f;  // the fairlead angles searched
    float ftol = 1.0e-4f;            // heights of landings and the end, m
    int evaluations = 0;
    // Only a configuration resting on the seabed more than once counts.
    bool multiple = false;

    // Stage 0's unknown is the fairlead angle unwrapped below -pi (a line
    // that leaves the fairlead past the vertical, as current can make it).
    float angle = 0.0f;
    float& param(int i) { return i == 0 ? angle : plan.landings[static_cast<std::size_t>(i - 1)].g; }

    // Stage i's condition at the value p of its unknown: the height of the
    // end (what = 0) or of the what-th vertex after the stage's start.
    float condition(int i, float p, int what, Outcome& o) {
        plan.landings.resize(static_cast<std::size_t>(i));
        param(i) = p;
        if (i == 0) plan.a = frame::ANGPI(p);
        ++evaluations;
        o = walked(plan);
        if (what == 0) return o.valid ? o.h_end : kNaN;
        if (!(o.valid || o.laid_buoy) || static_cast<int>(o.all.size()) < what) return kNaN;
        return o.all[static_cast<std::size_t>(what - 1)].h;
    }

    // The outcome of the walk for PLAN on the seabed as it stands.  The
    // searches come back to the same plans many times over (each scan for
    // a root of another condition from the same start, each root's value
    // taken again, and the same scans at each offset of the seabed tried):
    // a walk's outcome is kept, whatever the offset it was made at, and
    // given again at the offset as it stands.  Only the outcome: the node
    // arrays hold what the last walk made, and whoever reads them walks
    // first.
    //
    // A search that finds nothing leaves in the node arrays the line of the
    // last plan it tried new on the seabed as it stood (a plan and offset
    // not tried before), and its callers start from where that line ended:
    // such a plan given from what was kept is remembered, and walked again
    // at the end (leave_last).
    std::unordered_map<PlanKey, Outcome, PlanKeyHash> walks;
    Outcome unkept;  // the outcome of a plan too long to keep
    std::unordered_set<PlanKey, PlanKeyHash> tried;  // the plans tried, each with its offset
    std::optional<Plan> last_new;                    // the last of them given from what was kept
    const Outcome& walked(const Plan& p) {
        PlanKey key(0, 0.0f, p);
        if (!key.fits(p)) {
            last_new.reset();
            return unkept = w.run(p);
        }
        PlanKey here(0, sb.c, p);
        const bool fresh = tried.count(here) == 0;
        if (fresh) {
            // (Forgotten as the walks would be, in bounds.)
            if (tried.size() >= kMostKept) tried.clear();
            tried.insert(std::move(here));
        }
        if (const auto f = walks.find(key); f != walks.end()) {
            if (fresh) last_new = p;
            f->second.at_offset(sb);
            return f->second;
        }
        last_new.reset();
        // (Kept within bounds: a walk forgotten is only walked again.)
        if (walks.size() >= kMostKept) walks.clear();
        return walks.emplace(std::move(key), w.run(p)).first->second;
    }

    // The node arrays as the last plan tried new left them.
    void leave_last() {
        if (last_new) w.run(*last_new);
    }

    // The first vertex above the last touch-down point that lies below the
    // seabed (1-based), 0 none.
    static int first_below(const Outcome& o) {
        for (std::size_t k = 0; k < o.vtx.size(); ++k)
            if (o.vtx[k].h < -kBelow) return static_cast<int>(k) + 1;
        return 0;
    }
    // The vertex above the last touch-down point that comes nearest the
    // seabed (1-based), 0 none.
    static int lowest(const Outcome& o) {
        int m = 0;
        for (std::size_t k = 0; k < o.vtx.size(); ++k)
            if (m == 0 || o.vtx[k].h < o.vtx[static_cast<std::size_t>(m - 1)].h) m = static_cast<int>(k) + 1;
        return m;
    }

    // The longest stretch from the place u below the upper end of the
    // segment at position jpos: to the next buoy below that lifts (which
    // cannot lie on the seabed), or to the line's end, with the measure of
    // each clump weight on the way.
    float laid_room(int jpos, float u) const {
        float len = 0.0f;
        for (int j = jpos; j >= 1; --j) {
            SegData S;
            if (!w.segment(j, S)) return 0.0f;
            len += j == jpos ? S.slgth - u : S.slgth;
            float fb = 0.0f;
            if (S.ibuoy > 0 && buoy_force(w.L, S.ibuoy, w.N.Z(S.iel1), fb) == 0) {
                if (fb < 0.0f) return len;
                len += w.clump_span(S, fb);
            }
        }
        return len;
    }

    // The largest measure of landing i (1-based): the longest stretch from
    // its vertex; at a clump weight the largest reaction, its load, and with
    // STRETCH past it the measure of the longest stretch laid from the clump
    // (kPerchScale a metre).  0 when the landing is not reached.
    float room(int i, bool stretch = false) {
        Plan probe = plan;
        probe.landings.resize(static_cast<std::size_t>(i));
        probe.landings.back().g = 0.0f;
        w.run(probe);
        last_new.reset();
        if (static_cast<int>(w.landed.size()) < i) return 0.0f;
        const auto [jpos, u, clump] = w.landed[static_cast<std::size_t>(i - 1)];
        if (!clump) return stretch ? 0.0f : laid_room(jpos, u);
        // At a clump weight the reaction, up to its load.
        SegData S;
        float fb = 0.0f;
        if (!w.segment(jpos, S) || S.ibuoy < 1 || buoy_force(w.L, S.ibuoy, w.N.Z(S.iel1), fb) != 0) return 0.0f;
        if (!stretch) return std::max(fb, 0.0f);
        return jpos > 1 && fb > 0.0f ? fb + kPerchScale * laid_room(jpos - 1, 0.0f) : 0.0f;
    }

    // The stages from i on, from the plan's values.  A landing on a clump
    // weight that finds none with the clump's reaction finds one with a
    // stretch laid from it, where there is one.
    //
    // The stages after the first depend on nothing but the seabed's offset,
    // the fairlead angle and the landings before them (the walks are the
    // same for the same plan), and the searches of the stages above come
    // back to the same landings many times over (each fallback and each
    // trial of a root that lands on a vertex already landed on): such a
    // search is done once, its outcome and the plan it left kept and given
    // again.
    bool solve_from(int i) {
        if (i > 8) return false;
        if (i == 0) return solve_in(0, a_lo, a_hi);
        PlanKey key(i, sb.c, plan);
        if (!key.fits(plan)) return search_from(i);
        if (const auto f = searched.find(key); f != searched.end()) {
            plan.landings = f->second.after;
            return f->second.found;
        }
        const bool found = search_from(i);
        if (searched.size() >= kMostKept) searched.clear();
        searched.emplace(std::move(key), Searched{found, plan.landings});
        return found;
    }

    // What a search of the stages from one on (solve_from) came to: whether
    // it found the landings, and the plan's landings it left.
    struct Searched {
        bool found = false;
        std::vector<Landing> after;
    };
    std::unordered_map<PlanKey, Searched, PlanKeyHash> searched;

    bool search_from(int i) {
        const float hi = room(i);
        if (!(hi > 0.0f)) return false;
        if (!(static_cast<int>(w.landed.size()) >= i && w.landed[static_cast<std::size_t>(i - 1)].clump))
            return solve_in(i, 0.0f, hi);
        const Plan before = plan;
        const float angle_before = angle;
        if (solve_in(i, 0.0f, hi)) return true;
        const float more = room(i, true);
        if (!(more > hi)) return false;
        // The values the search without the stretch left are the next
        // search's start where the stretch finds nothing either.
        const Plan failed = plan;
        const float angle_failed = angle;
        plan = before;
        angle = angle_before;
        param(i) = more;
        if (solve_in(i, std::nextafter(hi, more), more)) return true;
        plan = failed;
        angle = angle_failed;
        return false;
    }

    // The stages from i on, stage i's unknown between lo and hi.
    bool solve_in(int i, float lo, float hi) {
        const float ptol = i == 0 ? 1.0e-7f : 1.0e-4f;
        const float p0 = std::clamp(param(i), lo, hi);
        Outcome o;
        // Without a further landing: the end on the seabed.  Where only a
        // line resting on the seabed more than once counts (after a shot
        // that did not converge), the fairlead angle is not sought for it:
        // a line without a landing does not count there, and the search
        // scans the whole range of angles at every offset of the seabed
        // tried (two thirds of what an offset without a configuration
        // cost).  The first landing is sought from the angle the stage
        // starts from instead.
        auto f_end = [&](float q) { return condition(i, q, 0, o); };
        float p = p0;
        bool ended = false;
        if (!(multiple && i == 0) && plat::roots::find_root(f_end, lo, hi, p0, f_end(p0), ftol, ptol, p, kGaps)) {
            // A root closed on a jump of the end's height (the line comes
            // to rest elsewhere there) puts no end on the seabed.
            const float h = condition(i, p, 0, o);
            if (o.valid && std::fabs(h) <= kBelow && first_below(o) == 0) return true;
            ended = o.valid;
        }
        if (!ended) {
            p = p0;
            condition(i, p, 0, o);
            if (!o.valid && !o.laid_buoy) return false;
        }
        // A vertex below the seabed: the topmost one is landed on; a
        // lifting buoy on the bottom: the line lands where it touched down
        // above it, and lifts off before it.
        int m = first_below(o);
        if (m == 0 && o.laid_buoy) m = o.tp;
        // Without a root for the end and no vertex below the seabed, the
        // vertex that comes nearest it is landed on: the line landed there
        // at a seabed offset close by, and the fairlead angle of that
        // landing need not lead the line's end to the seabed without it.
        if (m == 0) m = lowest(o);
        if (m == 0) return false;
        const Outcome seen = o;
        if (land_on(i, m, p, lo, hi, ptol)) return true;
        // Resting lower down may lift the line off the seabed above: each
        // further vertex below the seabed is landed on in turn.
        for (int k = m + 1; k <= static_cast<int>(seen.vtx.size()); ++k)
            if (seen.vtx[static_cast<std::size_t>(k - 1)].h < -kBelow && land_on(i, k, p, lo, hi, ptol)) return true;
        // Nor there: the vertex that comes nearest the seabed, and then the
        // topmost vertex below the seabed followed by its place on the line,
        // where vertices above it come and go.
        const int n = lowest(seen);
        if (n != 0 && n != m && land_on(i, n, p, lo, hi, ptol)) return true;
        if (land_on_same(i, m, p, lo, hi, ptol)) return true;
        // Nor there: a clump weight at the bottom of a dip further down,
        // followed by its place on the line.  Where the span above it dips
        // towards the seabed at some values of the unknown, the clump is
        // another vertex on either side of them, and a landing above it may
        // find nothing while the clump rests on the seabed.
        for (int k = 1; k <= static_cast<int>(seen.vtx.size()); ++k)
            if (seen.vtx[static_cast<std::size_t>(k - 1)].kink && k != m && land_on_same(i, k, p, lo, hi, ptol))
                return true;
        // Nor from the end's root, which may lie on another branch of the
        // line (hanging straight down, far through the seabed): the landing
        // is sought from the start value.
        if (p == p0) return false;
        condition(i, p0, 0, o);
        if (!o.valid && !o.laid_buoy) return false;
        int m0 = first_below(o);
        if (m0 == 0 && o.laid_buoy) m0 = o.tp;
        if (m0 == 0) m0 = lowest(o);
        return m0 != 0 && land_on(i, m0, p0, lo, hi, ptol);
    }

    // Stage i landed on its m-th vertex (from the value p of its unknown),
    // then the stages after it.  Where the landing leaves a vertex above it
    // below the seabed, that one is landed on instead.
    bool land_on(int i, int m, float p, float lo, float hi, float ptol) {
        Outcome o;
        for (int pass = 0; pass < 6; ++pass) {
            const int mm = m;
            auto f_vertex = [&](float q) { return condition(i, q, mm, o); };
            float q = p;
            if (!plat::roots::find_root(f_vertex, lo, hi, p, f_vertex(p), ftol, ptol, q, kGaps)) return false;
            // Nor does a root closed on a jump of the vertex's height.
            const float h = condition(i, q, mm, o);
            p = q;
            if (!(o.valid || o.laid_buoy) || !(std::fabs(h) <= kBelow)) return false;
            const int above = first_below(o);
            if (above == 0 || above >= m) break;
            m = above;
        }
        param(i) = p;
        if (i == 0) plan.a = frame::ANGPI(p);
        plan.landings.resize(static_cast<std::size_t>(i));
        plan.landings.push_back({m, 0.0f});
        return solve_from(i + 1);
    }

    // The height of the vertex of O on the segment at position J nearest
    // the distance U below its upper end, with its place K (1-based) among
    // the vertices; NaN without one.
    static float height_near(const Outcome& o, int j, float u, int& k) {
        float h = kNaN, du = 0.0f;
        for (std::size_t n = 0; n < o.all.size(); ++n) {
            const Vertex& v = o.all[n];
            if (v.j != j || (!std::isnan(h) && std::fabs(v.u - u) >= du)) continue;
            h = v.h;
            du = std::fabs(v.u - u);
            k = static_cast<int>(n) + 1;
        }
        return h;
    }

    // Stage i landed on the vertex that is its m-th at the value p of its
    // unknown, followed by its place on the line (its segment and distance
    // along it), then the stages after it.  A span above it that turns
    // parallel to the seabed only at some values of the unknown adds a
    // vertex above it there, so that the m-th vertex is another vertex on
    // either side of such a value and its height jumps: the search by the
    // number misses the landing.
    bool land_on_same(int i, int m, float p, float lo, float hi, float ptol) {
        Outcome o;
        condition(i, p, m, o);
        if (static_cast<int>(o.all.size()) < m) return false;
        const Vertex seen = o.all[static_cast<std::size_t>(m - 1)];
        float u = seen.u;
        int k = 0;
        auto f_same = [&](float q) {
            condition(i, q, 0, o);
            if (!(o.valid || o.laid_buoy)) return kNaN;
            const float h = height_near(o, seen.j, u, k);
            if (!std::isnan(h)) u = o.all[static_cast<std::size_t>(k - 1)].u;
            return h;
        };
        float q = p;
        if (!plat::roots::find_root(f_same, lo, hi, p, f_same(p), ftol, ptol, q, kGaps)) return false;
        const float h = f_same(q);
        if (!(std::fabs(h) <= kBelow)) return false;
        // A vertex above it below the seabed: no landing here.
        const int above = first_below(o);
        if (above != 0 && above < k) return false;
        param(i) = q;
        if (i == 0) plan.a = frame::ANGPI(q);
        plan.landings.resize(static_cast<std::size_t>(i));
        plan.landings.push_back({k, 0.0f});
        return solve_from(i + 1);
    }
};

// Whether the iteration on the seabed's offset still comes closer to a
// configuration at the anchor's depth.  It stops (and finds none, unless an
// offset on the way met the depth within its tolerance) where a step past
// the edge of the offsets that hold a configuration, shortened back inside
// it, leaves the line's end on the same side of the anchor's depth as the
// step before, and
//  - more than ten times the depth tolerance off, by more than 0.6 of the
//    miss before, twice in turn (where the miss vanishes at the edge, it
//    halves with each shortened step), or
//  - three such steps in turn, their misses falling slowly (each above 0.6
//    of the one before), tend to a miss beyond the depth tolerance and more
//    than half the last (the limit of the three by Aitken's extrapolation:
//    the misses fall geometrically towards the miss at the edge);
// or where four steps in turn have not brought the least miss down by a
// tenth while no miss yet was within the depth tolerance (the steps go
// round among other configurations of the line).  A converging iteration
// meets none of these (the shots of the tables of lifted lines and of lines
// resting on slopes, which rest on the seabed in several places, were
// checked one by one); without them such a search went on to its thirty
// steps, each past the edge shortened up to six times.
struct OffsetProgress {
    float least = 0.0f;
    int stale = 0;
    // The misses of the last three steps (the last first), each of a
    // shortened step.
    std::array<float, 3> shortened{};
    int in_turn = 0, far = 0;
    bool holds(float r, float rp, bool halved, float zerlim) {
        if (halved && r * rp > 0.0f) {
            far = std::fabs(r) > 10.0f * zerlim && std::fabs(r) > 0.6f * std::fabs(rp) ? far + 1 : 0;
            if (far >= 2) return false;
            shortened = {r, shortened[0], shortened[1]};
            in_turn = std::min(in_turn + 1, 3);
            const auto [c, b, a] = shortened;
            if (in_turn == 3 && a * c > 0.0f && b * c > 0.0f && std::fabs(c) < std::fabs(b) &&
                std::fabs(b) < std::fabs(a) && std::fabs(b) > 0.6f * std::fabs(a) &&
                std::fabs(c) > 0.6f * std::fabs(b)) {
                const float den = c - 2.0f * b + a;
                const float limit = c - (c - b) * (c - b) / den;
                if (den != 0.0f && limit * c > 0.0f && std::fabs(limit) > zerlim &&
                    std::fabs(limit) > 0.5f * std::fabs(c))
                    return false;
            }
        } else {
            in_turn = 0;
            far = 0;
        }
        if (std::fabs(r) < 0.9f * least) {
            least = std::fabs(r);
            stale = 0;
        } else {
            least = std::min(least, std::fabs(r));
            ++stale;
        }
        return !(least > zerlim && stale >= 4);
    }
};

// The configuration at the fairlead tension TSTAR that rests on the seabed
// wherever it would pass below it, from the fairlead angle ASTAR and the
// seabed SB (its offset a start value): 0 and the node arrays, or -12.
// MULTIPLE: only a configuration resting on the seabed more than once counts.
int solve_resting(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N, std::span<float> BOTWRK,
                  float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP, float ZERLIM, Seabed& sb,
                  bool multiple) {
    Walk w(L, C, N, BOTWRK, IS, RS, XSTART, ZSTART, TSTAR, sb);
    Solver s(w, sb);
    s.multiple = multiple;
    s.plan.a = ASTAR;
    s.angle = ASTAR > 0.0f ? ASTAR - plat::fm::two_pi_f : ASTAR;
    // Past the vertical (leaving the fairlead away from the anchor) only
    // where current drives the line.
    s.a_lo = -plat::fm::pi_f - (L.ncur > 0 ? 0.5f : 1.0e-4f);
    s.a_hi = -plat::fm::half_pi_f + 0.5f;
    // The seabed's offset: the end of the line at the anchor's depth.
    auto residual = [&](float c) {
        sb.c = c;
        if (!s.solve_from(0)) return kNaN;
        const Outcome& o = s.walked(s.plan);
        return o.valid ? o.z_end - ZSTOP : kNaN;
    };
    float c = sb.flat() ? sb.nz * ZSTOP : sb.c;
    float r = residual(c);
    // Of the offsets tried, the one whose configuration met the anchor's
    // depth most closely within the depth tolerance, where one did.  The
    // iteration can leave such an offset and end without coming closer: its
    // next steps landing past the edge of the offsets that hold a
    // configuration, or going back and forth across an offset where the
    // line comes to rest in another way (the miss jumps there by metres).
    // The configuration met on the way then stands, as a shot that meets
    // the stop depth within its tolerance does, whatever the last step met.
    struct Met {
        float c = 0.0f, r = 0.0f;
        Plan plan;
        float angle = 0.0f;
    };
    std::optional<Met> met;
    const auto keep_met = [&](float cc, float rr) {
        if (std::isfinite(rr) && std::fabs(rr) <= ZERLIM && (!met || std::fabs(rr) < std::fabs(met->r)))
            met = Met{cc, rr, s.plan, s.angle};
    };
    if (!sb.flat()) {
        keep_met(c, r);
        float cp = c, rp = r;
        OffsetProgress converging{std::fabs(r)};
        // The plan of the offset before, whose solution a step without one
        // falls back on.
        Plan pplan = s.plan;
        float pangle = s.angle;
        c = std::isfinite(r) ? c - r * sb.nz : c;
        for (int it = 0; it < 30 && std::isfinite(rp); ++it) {
            r = residual(c);
            // A step past the edge of the offsets that hold a
            // configuration: shorter ones towards the offset before.
            bool halved = false;
            for (int h = 0; h < 6 && !std::isfinite(r); ++h) {
                s.plan = pplan;
                s.angle = pangle;
                c = cp + 0.5f * (c - cp);
                r = residual(c);
                halved = true;
            }
            if (!std::isfinite(r)) {
                // None: the offset before stands where it met the depth
                // well enough (else the one met on the way, below).
                if (std::fabs(rp) > ZERLIM) break;
                c = cp;
                r = rp;
                s.plan = pplan;
                s.angle = pangle;
                break;
            }
            keep_met(c, r);
            if (std::fabs(r) <= 0.1f * ZERLIM) break;
            if (!converging.holds(r, rp, halved, ZERLIM)) break;
            const float slope = (r - rp) / (c - cp);
            cp = c;
            rp = r;
            pplan = s.plan;
            pangle = s.angle;
            c = std::isfinite(slope) && slope != 0.0f ? c - r / slope : c - r * sb.nz;
        }
    }
    if (!std::isfinite(r) || std::fabs(r) > ZERLIM) {
        if (!met) {
            s.leave_last();
            return -12;
        }
        c = met->c;
        r = met->r;
        s.plan = met->plan;
        s.angle = met->angle;
    }
    // The configuration found, in the node arrays, with its stretched
    // length.
    sb.c = c;
    w.length = StretchedLength::wanted;
    const Outcome o = w.run(s.plan);
    if (!o.valid || (multiple && s.plan.landings.empty())) return -12;
    ASTAR = s.plan.a;
    C.strlen = w.strlen;
    C.unheld = w.C.unheld;
    C.floats = w.C.floats;
    RS.botlen = w.botlen + w.midlen;
    IS.ibtel = w.ibtel;
    g_catenary.contact.stretches = 1 + static_cast<int>(s.plan.landings.size());
    g_catenary.contact.first = w.botlen;
    return 0;
}

// ---- solves kept for the run
//
// A mooring system's lines come in mirror pairs (at plus and minus an angle
// to a current along the vessel): each line of a pair is in its own plane
// the other's, but for the current across that plane, which is the other's
// negated and enters the loads only squared (CURSEG, the buoys' drag).  The
// shots of both lines then rest the same line on the seabed from the same
// state, and a solve costs hundreds of walks along the line.  A solve is
// kept with all it reads (the line's working data with the current across
// its plane by size, the shot's controls, the node arrays and BOTWRK as the
// shot left them, the start values and the seabed), to the bit, and what it
// leaves is given again for the same.

// The most the solves kept may hold, in words of four bytes (16 MB; a solve
// of a line of a hundred elements holds about two thousand); beyond, they
// are forgotten.
constexpr std::size_t kMostRestingWords = std::size_t{1} << 22;

// What a solve reads, as words.  (The controls are taken member by member:
// a member added to them is added here too.)
static_assert(sizeof(ShotInt) == 9 * sizeof(int) && sizeof(ShotReal) == 8 * sizeof(float),
              "every member of the shot's controls is part of what a kept solve read");
std::vector<std::uint32_t> resting_read(const LineWork& L, const ShotReal& RS, const ShotInt& IS, const SegCtl& C,
                                        NodeView N, std::span<const float> BOTWRK, float XSTART, float ZSTART,
                                        float TSTAR, float ASTAR, float ZSTOP, float ZERLIM, const Seabed& sb,
                                        bool multiple) {
    const auto n1 = static_cast<std::size_t>(L.nnel + 1);
    std::vector<std::uint32_t> w;
    w.reserve(1200 + 6 * n1);
    const auto f = [&](float v) { w.push_back(std::bit_cast<std::uint32_t>(v)); };
    const auto i = [&](int v) { w.push_back(static_cast<std::uint32_t>(v)); };
    const auto fs = [&](std::span<const float> v) {
        for (const float x : v) f(x);
    };
    const auto is = [&](std::span<const int> v) {
        for (const int x : v) i(x);
    };
    i(multiple ? 1 : 0);
    for (const float v : {XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb.alfl, sb.c}) f(v);
    for (const int v : {IS.ihalf, IS.maxint, IS.noint, IS.irefin, IS.icab, IS.nshotz, IS.ibtang, IS.idir, IS.ibtel})
        i(v);
    for (const float v : {RS.alim, RS.zwl, RS.zerlim, RS.atol, RS.alfl, RS.fric, RS.botlen, RS.strlen}) f(v);
    for (const int v : {C.ihalf, C.maxint, C.noint, C.irefin, C.icab, C.idir, C.floats ? 1 : 0}) i(v);
    for (const float v : {C.alim, C.zwl, C.atol, C.strlen, C.unheld}) f(v);
    // The line's working data.
    for (const int v : {L.nseg, L.neatab, L.nmlseg, L.nnel, L.nbuoy, L.ncur}) i(v);
    f(L.smslin);
    is({L.isegd.data(), L.isegd.size()});
    fs({L.segpr.data(), L.segpr.size()});
    fs({L.slen.data(), L.slen.size()});
    is({L.ieapt.data(), L.ieapt.size()});
    fs({L.eatab.data(), L.eatab.size()});
    is({L.isegl.data(), L.isegl.size()});
    is({L.buoint.data(), L.buoint.size()});
    fs({L.buorea.data(), L.buorea.size()});
    // The current's tables as the look-up reads them, the speed across the
    // line's plane by size (see above).
    fs(L.current_levels());
    fs(L.current_speeds1());
    for (const float v : L.current_speeds2()) f(std::fabs(v));
    // The node arrays and BOTWRK.
    fs({N.x, 3 * n1});
    fs({N.t, n1});
    fs({N.a, n1});
    fs(BOTWRK.first(n1));
    return w;
}

// solve_resting, given again from the solves kept where one read the same.
int solve_resting_kept(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N,
                       std::span<float> BOTWRK, float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP,
                       float ZERLIM, Seabed& sb, bool multiple) {
    const auto n1 = static_cast<std::size_t>(L.nnel + 1);
    std::vector<std::uint32_t> read =
        resting_read(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb, multiple);
    const std::uint64_t h = words_hash(read);
    auto& kept = g_catenary.resting;
    if (const auto f = kept.find(h); f != kept.end()) {
        for (const CatenaryState::RestingSolve& k : f->second) {
            if (k.read != read) continue;
            std::copy(k.x.begin(), k.x.end(), N.x);
            std::copy(k.t.begin(), k.t.end(), N.t);
            std::copy(k.a.begin(), k.a.end(), N.a);
            std::copy(k.bw.begin(), k.bw.end(), BOTWRK.begin());
            if (k.status == 0) {
                RS = k.rs;
                IS = k.is;
                C = k.c;
                ASTAR = k.astar;
                g_catenary.contact.stretches = k.stretches;
                g_catenary.contact.first = k.first;
            }
            return k.status;
        }
    }
    const int status = solve_resting(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb,
                                     multiple);
    // (Kept within bounds: a solve forgotten is only made again.)
    const std::size_t words = read.size() + 6 * n1;
    if (g_catenary.resting_words + words > kMostRestingWords) {
        kept.clear();
        g_catenary.resting_words = 0;
    }
    CatenaryState::RestingSolve k;
    k.read = std::move(read);
    k.status = status;
    k.x.assign(N.x, N.x + 3 * n1);
    k.t.assign(N.t, N.t + n1);
    k.a.assign(N.a, N.a + n1);
    k.bw.assign(BOTWRK.begin(), BOTWRK.begin() + static_cast<std::ptrdiff_t>(n1));
    k.rs = RS;
    k.is = IS;
    k.c = C;
    k.astar = ASTAR;
    k.stretches = g_catenary.contact.stretches;
    k.first = g_catenary.contact.first;
    kept[h].push_back(std::move(k));
    g_catenary.resting_words += words;
    ++g_catenary.resting_count;
    return status;
}

}  // namespace

bool line_lifts(const LineWork& L) {
    for (int j = 1; j <= L.nmlseg; ++j) {
        const int is = L.isegl(j);
        if (L.segpr(1, L.isegd(4, is)) - L.segpr(2, L.isegd(4, is)) < 0.0f) return true;
        const int b = L.isegd(5, is);
        if (b < 1 || b > L.nbuoy) continue;
        const int nfz = L.buoint(1, b);
        for (int k = 1; k <= nfz && 2 * nfz <= 17; ++k)
            if (L.buorea(nfz + k, b) < 0.0f) return true;
    }
    return false;
}

int rest_on_seabed(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N, std::span<float> BOTWRK,
                   float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP, float ZERLIM, bool CONVERGED) {
    const int n1 = L.nnel + 1;
    Seabed sb(RS.alfl);
    if (!CONVERGED) {
        // The seabed through the anchor's depth below the last shot's end;
        // the chord's angle when the shot left none.
        sb.c = sb.nx * (std::isfinite(N.X(1)) ? N.X(1) : XSTART) + sb.nz * ZSTOP;
        if (!std::isfinite(ASTAR)) ASTAR = -std::acos(std::clamp((ZSTOP - ZSTART) / L.smslin, -1.0f, 1.0f));
        return solve_resting_kept(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb, true);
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
    Walk check(L, C, cv, std::span<float>(sc.bw), IS, RS, XSTART, ZSTART, TSTAR, sb);
    const Outcome o0 = check.run(Plan{ASTAR, {}});
    if (o0.valid ? Solver::first_below(o0) == 0 : !o0.laid_buoy) return 0;

    return solve_resting_kept(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb, false);
}

}  // namespace linestatics::cat
