// Catenary configuration of a line: the entry LICON1, its working data of
// the line, and the configuration at a distance or a tension found through
// the tensions of the line where the shooting in tension (CABFIX,
// cabfix.cpp) finds none.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/roots.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;

namespace cat {

CatenaryState g_catenary;
const bool g_catenary_kept = model::keep_for_run(g_catenary);

}  // namespace cat

namespace {

template <class A>
void zero(A& a) {
    std::fill(a.data(), a.data() + a.size(), typename std::remove_reference_t<decltype(*a.data())>{});
}

// The working data of the line: allocated once and cleared on every call (as
// a fresh one would be), so that a solution costs no allocation.
cat::LineWork& work_area() {
    cat::LineWork& w = cat::g_catenary.line;
    w.nseg = w.neatab = w.nmlseg = w.nnel = w.nbuoy = w.ncur = 0;
    w.smslin = 0.0f;
    zero(w.isegd), zero(w.segpr), zero(w.slen), zero(w.ieapt), zero(w.eatab), zero(w.isegl);
    zero(w.buoint), zero(w.buorea), zero(w.zcur), zero(w.vcur1), zero(w.vcur2);
    return w;
}

void reject_request(int IBCOND, int IDEFA, int nseg, int nnel, int IUNIT) {
    const std::string line = fio::format("(A,I5,A,I5,A,I5,A,I5)", " IBCOND = ", IBCOND, "  IDEFA  = ", IDEFA,
                                         "NSEG   = ", nseg, " NNEL   = ", nnel);
    frame::DVKERR("LICON1", 2, line, 1, IUNIT);
}

// The request must be possible: boundary condition and start codes, the
// segments of the line and the current levels.
bool check_request(const CatenaryLineCall& C) {
    const LineDefinition& line = C.line;
    if (C.ibcond < 1 || C.ibcond > 2 || C.idefa < 0 || C.idefa > 1 || line.nseg < 1) {
        reject_request(C.ibcond, C.idefa, line.nseg, 0, C.iunit);
        return false;
    }
    // The definition holds the segments only when they lie in the system's
    // segment table.
    if (line.nseg > cat::MXSEGL || static_cast<int>(line.segments.size()) != line.nseg) {
        frame::DVKERR("LICON1", 3,
                      fio::format("(A,I5,A,I5)", " Too many segments in the line, or bad segment index: NSEG = ",
                                  line.nseg, " ISEG1 = ", line.iseg1),
                      1, C.iunit);
        return false;
    }
    const LineCurrent& cur = line.current;
    if (cur.levels() > 30 || static_cast<int>(std::min(cur.in_plane.size(), cur.normal.size())) < cur.levels()) {
        frame::DVKERR("LICON1", 4, fio::format("(A,I5)", " Wrong number of current levels: NCUR = ", cur.levels()), 1,
                      C.iunit);
        return false;
    }
    return true;
}

// The stiffness table of segment g (line segment k, segment s of the system)
// at position pos of the line's table; pos moves past it.  False (after the
// message) when it does not fit.
bool segment_stiffness(cat::LineWork& L, int k, const SegmentDefinition& g, int s, int& pos, int IUNIT) {
    const int nea = g.nea;
    const float area = plat::fm::quarter_pi_f * g.dia * g.dia;
    L.ieapt(1, k) = pos;
    L.ieapt(2, k) = nea;
    const int need = nea == 1 ? 1 : nea > 1 ? 2 * nea : 0;
    if (nea > kMaxStressStrain || pos + need - 1 > cat::MXEATB) {
        frame::DVKERR("LICON1", 3, fio::format("(A,I5,A,I5)", " Too many stress-strain values: segment ", s,
                                               " NEA = ", nea),
                      1, IUNIT);
        return false;
    }
    if (nea == 1) {
        L.eatab(pos) = g.emod * g.emfact * area;
    } else if (nea > 1) {
        for (int j = 1; j <= nea; ++j) {
            L.eatab(pos + j - 1) = g.stress(j) * g.emfact * area;
            L.eatab(pos + nea + j - 1) = g.strain(j);
        }
    }
    pos += need;
    return true;
}

// The segments of the line in the working data.
bool segment_data(cat::LineWork& L, const LineDefinition& line, int IELMOD, int IUNIT) {
    L.nseg = line.nseg;
    int nnel = 0, pos = 1;
    float smslin = 0.0f;
    for (int k = 1; k <= line.nseg; ++k) {
        const SegmentDefinition& g = line.segment(k);
        const int nel = IELMOD == 1 ? 1 : g.nel;
        L.isegd(1, k) = g.ieltyp;
        L.isegd(2, k) = nnel + 1;
        L.isegd(3, k) = nnel + nel;
        L.isegd(4, k) = k;
        L.isegd(5, k) = g.ibuoy;
        nnel += nel;
        const SegmentSection sec = segment_section(g);
        L.segpr(1, k) = sec.wair;
        L.segpr(2, k) = sec.buoyancy;
        L.segpr(3, k) = sec.cdn;
        L.segpr(4, k) = sec.cdl;
        L.slen(k) = g.sleng;
        smslin += g.sleng;
        if (!segment_stiffness(L, k, g, line.iseg1 + k - 1, pos, IUNIT)) return false;
        L.isegl(k) = k;
    }
    L.neatab = pos - 1;
    L.nmlseg = line.nseg;
    L.nnel = nnel;
    L.smslin = smslin;
    return true;
}

// The buoys and the current in the shot's frame.
void buoys_and_current(cat::LineWork& L, const LineDefinition& line) {
    L.nbuoy = std::clamp(line.nbuoy, 0, kMaxBuoys);
    for (int b = 1; b <= L.nbuoy; ++b) {
        const BuoyDefinition& y = line.buoy(b);
        L.buoint(1, b) = y.nfz;
        L.buoint(2, b) = y.ibdty;
        for (int k = 1; k <= kBuoyReals; ++k) L.buorea(k, b) = y.rea[static_cast<std::size_t>(k - 1)];
        // The shot's frame has z upward, and it takes a buoy's force as a
        // load in the direction of weight: the heights change sign, and so
        // does the net upward force of the table (a positive value lifts
        // the line, a negative one is a clump weight).
        const int nfz = std::clamp(L.buoint(1, b), 0, kMaxBuoyPoints);
        for (int k = 1; k <= nfz; ++k) {
            L.buorea(k, b) = -L.buorea(k, b);
            L.buorea(nfz + k, b) = -L.buorea(nfz + k, b);
        }
    }
    const LineCurrent& cur = line.current;
    L.ncur = cur.levels();
    for (int k = 1; k <= L.ncur; ++k) {
        L.zcur(k) = -cur.z[static_cast<std::size_t>(k - 1)];
        L.vcur1(k) = -cur.in_plane[static_cast<std::size_t>(k - 1)];
        L.vcur2(k) = cur.normal[static_cast<std::size_t>(k - 1)];
    }
}

void make_shot(cat::ShotInt& is, cat::ShotReal& rs, int idir, int ibotco, const LineDefinition& line) {
    is = cat::ShotInt{};
    is.ibtang = 2 * ibotco;
    is.idir = idir;
    rs = cat::ShotReal{};
    rs.alfl = plat::fm::half_pi_f - line.anbot;
    rs.fric = line.fric;
}

// The shooting from the upper end and, for a fixed span without bottom
// contact, once more from the lower end.  d is the turn of the angles back
// into the caller's frame; CABFIX's status.
int shoot_line(const cat::LineWork& L, const CatenaryLineCall& C, cat::NodeView N, std::span<float> bw,
               cat::ShotInt& is, cat::ShotReal& rs, float& d, int iunit) {
    cat::FixCtl F;
    F.iastar = C.idefa;
    F.nshotx = C.ibcond == 1 ? 1 : 30;
    F.xerlim = 0.01f;
    F.tstar0 = C.ttop;
    F.astar0 = frame::ANGPI(C.atop + plat::fm::pi_f);
    const int ibotco = std::max(C.line.ibotco, 0);
    make_shot(is, rs, -1, ibotco, C.line);
    // The lower end stands at the anchor's depth.
    const cat::EndPoints B{0.0f, -C.line.x3ganc, C.xhor, -C.depth2};
    int ierr = 0;
    cat::CABFIX(L, F, is, rs, N, bw, B, 0, iunit, ierr);
    d = plat::fm::pi_f;
    if (ierr < 0 && ibotco == 0 && C.ibcond == 2) {
        // Try once more, shooting from the lower end.
        make_shot(is, rs, 1, ibotco, C.line);
        F.iastar = 0;
        cat::CABFIX(L, F, is, rs, N, bw, B, 0, iunit, ierr);
        d = 0.0f;
    }
    return ierr;
}


// ---- a distance found through the tensions of the line
//
// The shooting in tension for a given distance (CABFIX) starts at a high
// tension and lowers it; a line that a buoy or current lifts may rest on the
// seabed in two or three places at the tension asked for, and shots that
// start far from such a configuration need not find it, so the iteration
// can miss a distance that the line's characteristic holds.  The
// characteristic gives what it needs instead: each of its rows is a single
// shot at its tension, each started from the row before (the first from the
// chord), so a distance inside the table lies between two rows whose
// tensions bracket the tension sought.  That bracket is closed by the
// regula falsi with the Illinois rule, each trial a shot at its tension,
// started from the configuration found nearest to it in tension, until the
// distance matches as closely as CABFIX asks.  Without a table, the tensions
// tried are those a table of the line would take, from the weight of the
// line hanging at its fairlead up to its largest tension.

// How closely the distance is met: as the shooting in tension meets it.
constexpr float kXerlim = 0.01f;
// Half the step the distances of a table are printed with (to the
// centimetre): a distance typed as a row of the table is printed lies this
// close to the row, on either side, and is the row's.
constexpr float kHalfPrintedStep = 0.005f;
// How closely a distance asked for is met in the end: half the printed
// step, so that the distance printed is the one asked for.
constexpr float kCloseIn = kHalfPrintedStep;
// And so closely that what is left of the distance's miss is worth no more
// than this share of the tension: a taut line's tension can rise by a per
// cent within a centimetre (a floating rope's line in 80 m of water, 3.2 kN
// a centimetre at 236 kN), where half the printed step left its line data
// 0.5-1.0 % off the rows of its own table at their distances.
constexpr float kCloseInTension = 5.0e-4f;
// A configuration found closer to the distance than this is taken as it is:
// below a tenth of a millimetre no line's tension is worth closing in on.
constexpr float kCloseInNone = 1.0e-4f;
// The first step of the closing in, a share of the tension, the most shots
// it takes, and how far (a share of the tension) it may go from the
// configuration found: it corrects the last centimetres of that
// configuration, not its branch.
constexpr float kCloseInProbe = 1.0e-4f;
constexpr int kCloseInShots = 12;
constexpr float kCloseInReach = 0.02f;
// How closely the shots of the closing in meet the anchor's depth: where
// the line leaves its fairlead steeply, a centimetre of depth moves the
// anchor by centimetres.
constexpr float kCloseInDepth = 0.001f;
// The most shots one search makes (a table of 40 rows and the closing in
// on a tension take well under half of them).
constexpr int kMaxShots = 200;
// The most shots without a configuration that following a branch down
// takes before it gives up.
constexpr int kMostMisses = 4;
// How close (a share of the tension) two tensions lie between which a
// branch's spans jump: the bracket closed that far.
constexpr float kJumpWidth = 1.0e-6f;
// The share of the fairlead's tension up to which the stretch at the anchor
// of the configuration below such a jump counts as slack.
constexpr float kSlackBelowJump = 1.0e-4f;

// One configuration found at a tension: its span and its angle at the upper
// end (caller's frame).
struct Found {
    float t = 0.0f, x = 0.0f, atop = 0.0f;
};

// Where a search by distance looked: between two rows of the line's table
// (their distances and tensions), or, without a table, through the
// tensions T1 to T2 a table would take.
struct Searched {
    bool rows = false;
    float x1 = 0.0f, x2 = 0.0f, t1 = 0.0f, t2 = 0.0f;
};

class TensionSearch {
public:
    TensionSearch(const cat::LineWork& L, const CatenaryLineCall& C, cat::NodeView N, std::span<float> bw,
                      cat::ShotInt& is, cat::ShotReal& rs, int iunit)
        : L_(L), C_(C), N_(N), bw_(bw), is_(is), rs_(rs), iunit_(iunit) {}

    // The configuration at the distance X in the node arrays: 0, or -1 when
    // the tensions of the line hold none.  OUTSIDE: X lies outside the
    // distances of the line's table (LO to HI), which holds no bracket.
    int distance(float X, bool& outside, float& lo, float& hi);
    // Where the last search by distance looked.
    const Searched& searched() const { return searched_; }
    // The configuration at the fairlead tension T, where a shot from the
    // chord finds none, continued from the rows below it: 0, or -1 when the
    // tensions of the line hold none (T outside them included).
    int tension(float T);
    // The configuration at the distance X between the spans of the two
    // configurations of one branch given (down_branch): 0, or -1.
    int along(const BranchBracket& b, float X);
    // The configuration in the node arrays, found at the distance X (its
    // fairlead angle turned into the caller's frame by D), brought closer to
    // X where it misses X by more than half the printed step, or by a
    // distance worth more than kCloseInTension of its tension: the shooting
    // stops within a centimetre of a distance, and where it stalls (or the
    // search through the tensions closes its bracket) within a
    // ten-thousandth of the line's length, so that a line's data could be
    // printed centimetres off the distance asked for, and a taut line's
    // tension a per cent off its tension there.  What its miss is worth in
    // tension comes from the slope of the spans of the shots.  Shots at tensions
    // next to its own (within kCloseInReach of it), each from the fairlead
    // angle of the configuration found nearest in tension and meeting the
    // anchor's depth to a millimetre, the tension by the secant on the
    // span, then by the regula falsi between the two configurations nearest
    // in tension on either side of X; the configuration nearest X kept
    // (the arrays and the shot's state as its shot left them; D then the
    // turn of a shot from the fairlead).  True where X is met to half the
    // printed step.
    bool close_in(float X, float& d);

private:
    class CloseIn;

    // A shot at the tension T from the angle ATOP (IDEFA 1) or the chord's.
    bool shot(float t, int idefa, float atop, Found& f);
    // The search by distance for X again, its shots meeting the anchor's
    // depth to a millimetre (strict_): where the shots meet it only within
    // their own tolerance, the spans at one tension can come back metres
    // apart (a 1000 kN buoy's line on a seabed rising 2 degrees: 834.545 kN
    // spanning 750.93 or 753.19 m), and the bracket closes on a tension
    // whose configuration misses X when it is shot again.  True with the
    // configuration at X in the node arrays; false, and what it found
    // forgotten, where it meets none.
    bool strict_pass(float X);
    // A shot from the chord at the tension T of a row of the line's table.
    // The table's tensions come back from its columns rounded, and a row
    // next to tensions without a configuration (the first of a table whose
    // start was raised to it) may be found only at its own tension: where
    // the shot at T finds none, shots at the tensions a few roundings on
    // either side of it; then from the row's own fairlead angle.
    bool row_shot(float t, Found& f);
    // A shot at T from the configuration found nearest to it in tension,
    // then from the chord's angle: its miss of X, NaN without one.
    float miss(float t, float X);
    // The tensions of the line's table at the level nearest the fairlead's
    // (in-plane: the table's tension holds the current's force across the
    // line as well) and the table's distances, its rows kept with their
    // fairlead angles; false without a table.
    bool table(std::vector<float>& t, std::vector<float>& x);
    // The tensions a table of the line would take.
    std::vector<float> estimated_tensions() const;
    // A bracket of X among shots at the tensions T, each from the one
    // before: the two configurations on either side.
    bool march(const std::vector<float>& t, float X, Found& a, Found& b);
    // From the configuration FROM towards the tension T, each shot from the
    // configuration before, the step halved where a shot finds none (at
    // most 8 times): FROM becomes the last configuration reached, and true
    // when that is at T.  With X, the walk stops (false) at the first
    // configuration at or beyond X, which is then crossing_.
    bool walk(Found& from, float t, const float* X);
    // X between the configurations LO (the lower tension, spanning less) and
    // UP of one branch, followed down from UP: each shot continued from the
    // configuration found nearest above it, as a walk down a branch and the
    // rows of a table follow it, the bracket of tensions closed by the
    // regula falsi until X is met to XTOL (or as closely as the shooting
    // meets a distance, a ten-thousandth of the line's length).  A shot that
    // finds none, or one that spans more than the configuration above it
    // (the far side of a fold, which the branch does not pass) or pulls no
    // longer towards the anchor, has no value; after kMostMisses of them the
    // branch is given up (false).  Where the bracket closes on two tensions
    // a hair apart between which the spans jump past X, the configuration
    // above the jump with its slack stretch at the anchor folded back so that
    // the anchor lies at X (cat::fold_slack_stretch).  True with the
    // configuration in the node arrays.
    bool down_branch(Found lo, Found up, float X, float xtol);
    // Where the configurations found put X in a jump of the distances: the
    // configuration spanning more than X at the least tension (UP), and the
    // one spanning less at the highest tension below it (LO).
    bool jump_at(float X, Found& lo, Found& up) const;
    // The slack stretch at the anchor of the configuration in the node
    // arrays folded so that the anchor lies at X (cat::fold_slack_stretch,
    // SHARE its slack share), the configuration then marked folded.
    bool fold_to(float X, float share = 0.0f);

    const cat::LineWork& L_;
    const CatenaryLineCall& C_;
    cat::NodeView N_;
    std::span<float> bw_;
    cat::ShotInt& is_;
    cat::ShotReal& rs_;
    int iunit_;
    std::vector<Found> found_;  // every configuration found, for the starts
    std::vector<float> row_t_, row_a_;  // the table's tensions and fairlead angles
    std::optional<Found> crossing_;
    Searched searched_;
    bool rows_ = false;         // whether the tensions marched are a table's rows
    int shots_ = 0;             // shots made so far
    float last_t_ = 0.0f;       // the tension of the last shot
    bool last_ok_ = false;      // whether the node arrays hold it
    bool strict_ = false;       // shots that meet the depth to its tolerance alone (close_in)
};

bool TensionSearch::shot(float t, int idefa, float atop, Found& f) {
    // A search that has not found its configuration in this many shots
    // will not: the line is left as it is (no configuration).
    if (++shots_ > kMaxShots) {
        last_ok_ = false;
        return false;
    }
    cat::FixCtl F;
    F.iastar = idefa;
    F.nshotx = 1;
    F.xerlim = kXerlim;
    F.tstar0 = t;
    F.astar0 = frame::ANGPI(atop + plat::fm::pi_f);
    make_shot(is_, rs_, -1, std::max(C_.line.ibotco, 0), C_.line);
    if (strict_) {
        rs_.strict = 1;
        rs_.zerlim = kCloseInDepth;
    }
    // Tension mode: the upper end at x = 200 m, as LICON1 places it.
    const cat::EndPoints B{0.0f, -C_.line.x3ganc, 200.0f, -C_.depth2};
    int ierr = 0;
    cat::CABFIX(L_, F, is_, rs_, N_, bw_, B, 0, iunit_, ierr);
    last_t_ = t;
    last_ok_ = ierr >= 0;
    if (!last_ok_) return false;
    const int n1 = L_.nnel + 1;
    f = {t, N_.X(n1) - N_.X(1), frame::ANGPI(plat::fm::pi_f + N_.A(n1))};
    found_.push_back(f);
    return true;
}

bool TensionSearch::row_shot(float t, Found& f) {
    if (shot(t, 0, 0.0f, f)) return true;
    float up = t, down = t;
    for (int k = 1; k <= 4; ++k) {
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, 0.0f);
        if (shot(down, 0, 0.0f, f) || shot(up, 0, 0.0f, f)) return true;
    }
    // A row that only the branch of its table leads to (the slack end of a
    // lifted line, walked down to from the rows above it): from the row's
    // own fairlead angle, which its columns give.
    for (std::size_t k = 0; k < row_t_.size(); ++k)
        if (row_t_[k] == t) return shot(t, 1, row_a_[k], f);
    return false;
}

float TensionSearch::miss(float t, float X) {
    // The configurations found nearest to T on either side in tension.
    const Found* near[2] = {nullptr, nullptr};
    for (const Found& g : found_) {
        const Found*& n = near[g.t <= t ? 0 : 1];
        if (n == nullptr || std::fabs(g.t - t) < std::fabs(n->t - t)) n = &g;
    }
    const std::array<Found, 2> from{near[0] != nullptr ? *near[0] : Found{}, near[1] != nullptr ? *near[1] : Found{}};
    const std::array<bool, 2> have{near[0] != nullptr, near[1] != nullptr};
    Found f;
    for (int side = 0; side < 2; ++side)
        if (have[side] && shot(t, 1, from[side].atop, f)) return f.x - X;
    if (shot(t, 0, 0.0f, f)) return f.x - X;
    // Continued from either side in shorter steps, each from the last
    // configuration found, as the rows of a table follow one another.
    for (int side = 0; side < 2; ++side) {
        Found walk = from[side];
        if (have[side] && this->walk(walk, t, nullptr) && last_ok_ && last_t_ == t) return walk.x - X;
    }
    return std::numeric_limits<float>::quiet_NaN();
}

bool TensionSearch::walk(Found& from, float t, const float* X) {
    float step = t - from.t;
    for (int halvings = 0; halvings < 8 && from.t != t;) {
        const float next = std::fabs(step) >= std::fabs(t - from.t) ? t : from.t + step;
        Found f;
        if (shot(next, 1, from.atop, f)) {
            if (X != nullptr && f.x >= *X) {
                crossing_ = f;
                return false;
            }
            from = f;
        } else {
            step *= 0.5f;
            ++halvings;
        }
    }
    return from.t == t;
}

bool TensionSearch::down_branch(Found lo, Found up, float X, float xtol) {
    // The configurations of the branch found, UP first: each shot starts from
    // the one found nearest above its tension (at it, the one found there).
    std::vector<Found> branch{up};
    const auto nearest_above = [&](float t) {
        const Found* from = nullptr;
        for (const Found& g : branch)
            if (g.t >= t && (from == nullptr || g.t < from->t)) from = &g;
        return from;
    };
    int misses = 0;
    const plat::roots::Function f = [&](float t) {
        const Found* from = nearest_above(t);
        Found g;
        if (from != nullptr && misses <= kMostMisses && shot(t, 1, from->atop, g) && g.x > 0.0f && g.x <= from->x &&
            std::sin(g.atop) > 0.0f) {
            branch.push_back(g);
            return g.x - X;
        }
        ++misses;
        return std::numeric_limits<float>::quiet_NaN();
    };
    // (Met as closely as the shooting meets a distance, where that is less
    // close than XTOL: at a line's slack end the span changes by centimetres
    // with the last digit of the tension.)
    const float tol = std::max(xtol, L_.smslin / 10000.0f);
    float p = 0.0f;
    const bool closed = plat::roots::close_bracket(f, lo.t, lo.x - X, up.t, up.x - X, tol, kJumpWidth * up.t, p);
    // A bracket given a hair apart already is such a jump, whatever its
    // shots between meet.
    if (!closed && !(up.t - lo.t <= kJumpWidth * up.t)) return false;
    const int n1 = L_.nnel + 1;
    if (closed && last_ok_ && last_t_ == p && std::fabs(N_.X(n1) - N_.X(1) - X) <= tol) return true;
    // Closed on tensions a hair apart between which the spans jump past X:
    // the configuration above the jump, its slack stretch folded.
    branch.push_back(lo);
    const Found* jump = nullptr;
    for (const Found& g : branch)
        if (g.x > X && (jump == nullptr || g.t < jump->t)) jump = &g;
    Found g;
    if (jump != nullptr && shot(jump->t, 1, jump->atop, g) && g.x > X &&
        fold_to(X))
        return true;
    // X beyond the reach of that stretch folded (it lies nearer the
    // configuration below the jump than the stretch is long): the stretch
    // of the configuration below the jump, laid the other way, folded out
    // to X.  That stretch keeps the least tension the bracket closes on
    // (its anchor's some newtons): slack, as far as a fold goes, below a
    // ten-thousandth of the fairlead's.
    const Found* under = nullptr;
    for (const Found& h : branch)
        if (h.x < X && (jump == nullptr || h.t < jump->t) && (under == nullptr || h.t > under->t)) under = &h;
    return under != nullptr && shot(under->t, 1, under->atop, g) && g.x < X &&
           fold_to(X, kSlackBelowJump);
}

bool TensionSearch::jump_at(float X, Found& lo, Found& up) const {
    const Found* u = nullptr;
    for (const Found& g : found_)
        if (g.x > X && (u == nullptr || g.t < u->t)) u = &g;
    if (u == nullptr) return false;
    const Found* l = nullptr;
    for (const Found& g : found_)
        if (g.x < X && g.t < u->t && (l == nullptr || g.t > l->t)) l = &g;
    if (l == nullptr) return false;
    lo = *l;
    up = *u;
    return true;
}

int TensionSearch::along(const BranchBracket& b, float X) {
    const Found lo{b.lower.t, b.lower.x, b.lower.atop}, up{b.upper.t, b.upper.x, b.upper.atop};
    if (!(lo.t < up.t && lo.x <= X && X <= up.x)) return -1;
    // The lower configuration shot again from its own fairlead angle: where
    // it was a slack stretch folded at the anchor (a row of a table put in a
    // jump), it comes back laid out and spanning more than X, and the same
    // stretch folded to X is the configuration.  A lower configuration as
    // the shooting found it (b.lower_as_found) is no such stretch and is not
    // shot again, unless X lies within the tolerance of its span (the search
    // along the branch may then close on its tension at once, and takes the
    // configuration its last shot left).
    Found f;
    const float tol = std::max(b.xtol, L_.smslin / 10000.0f);
    const bool as_found = b.lower_as_found && X - lo.x > tol;
    if (!as_found && shot(lo.t, 1, lo.atop, f) && f.x > X && fold_to(X)) return 0;
    return down_branch(lo, up, X, b.xtol) ? 0 : -1;
}

// One closing in on the distance X (TensionSearch::close_in): the
// configurations tried, the nearest of them kept with its state, and the
// tension a distance is worth along the spans of the shots.
class TensionSearch::CloseIn {
public:
    // From the configuration found (START, in the node arrays).
    CloseIn(TensionSearch& s, float X, const Found& start)
        : s_(s), n1_(s.L_.nnel + 1), X_(X), start_(start), best_miss_(start.x - X) {}

    // The secant on the span from a first step of a ten-thousandth of the
    // tension; true where the configuration found met X already and stays.
    bool secant();
    // Where the secant did not meet X: the regula falsi between the two
    // configurations nearest in tension on either side of X.
    void regula_falsi();
    // The nearest configuration back in the node arrays and the shot's
    // state (where none came nearer, the one found first: the arrays hold
    // the last shot, or what a shot that found none left); D the turn of a
    // shot from the fairlead where another was kept.  True where X is met
    // to half the printed step.
    bool put_back(float& d) const;
    // Whether a miss is met: within half the printed step, and worth no
    // more than kCloseInTension of the tension.  Until a second span is
    // known, a miss within half the printed step is not.
    bool met(float miss) const {
        return std::fabs(miss) <= kCloseIn && std::fabs(miss * slope_) <= kCloseInTension * start_.t;
    }
    float best_miss() const { return best_miss_; }

private:
    // The state of a configuration: the node arrays, what the bottom
    // friction cut off, the shot's controls and results, its contact.
    struct Kept {
        std::vector<float> x, t, a, bw;
        cat::ShotInt is;
        cat::ShotReal rs;
        decltype(cat::g_catenary.contact) contact;
    };
    Kept keep() const {
        const cat::NodeView& N = s_.N_;
        return Kept{std::vector<float>(N.x, N.x + 3 * n1_), std::vector<float>(N.t, N.t + n1_),
                    std::vector<float>(N.a, N.a + n1_), std::vector<float>(s_.bw_.begin(), s_.bw_.end()), s_.is_,
                    s_.rs_, cat::g_catenary.contact};
    }
    // A shot of the closing in at the tension T from the fairlead angle of
    // the configuration tried nearest T, then from the chord; where neither
    // meets the anchor's depth to a millimetre (near the end of a branch,
    // where the depth turns faster with the angle than the float resolves),
    // to the shot's own tolerance.  Its shots meet the depth to a
    // millimetre where they can: a shot taken where its miss stopped
    // shrinking (within a ten-thousandth of the line's length) ends
    // decimetres off the anchor's depth, and its span off the branch by as
    // much.
    bool shot_at(float t, Found& f) {
        const float atop = angle_near(t);
        s_.strict_ = true;
        bool ok = s_.shot(t, 1, atop, f) || s_.shot(t, 0, 0.0f, f);
        s_.strict_ = false;
        if (!ok) ok = s_.shot(t, 1, atop, f);
        return ok && std::sin(f.atop) > 0.0f;
    }
    float angle_near(float t) const {
        const Found* from = &tried_.front();
        for (const Found& g : tried_)
            if (std::fabs(g.t - t) < std::fabs(from->t - t)) from = &g;
        return from->atop;
    }
    // F tried, and kept where it comes nearer X than any before: true then.
    bool tried_one(const Found& f) {
        tried_.push_back(f);
        if (!(std::fabs(f.x - X_) < std::fabs(best_miss_))) return false;
        best_miss_ = f.x - X_;
        best_ = keep();
        moved_ = true;
        return true;
    }

    TensionSearch& s_;
    const int n1_;
    const float X_;
    const Found start_;
    float best_miss_;
    const Kept as_found_ = keep();
    Kept best_ = as_found_;
    bool moved_ = false;
    // The slope of the tension on the span, from the last two shots apart.
    float slope_ = std::numeric_limits<float>::quiet_NaN();
    std::vector<Found> tried_{start_};
};

bool TensionSearch::CloseIn::secant() {
    // The first step a ten-thousandth of the tension, on the side where the
    // span grows with it; then the secant through the last two.
    Found prev = start_, cur = start_;
    float t = start_.t * (1.0f + (X_ > start_.x ? kCloseInProbe : -kCloseInProbe));
    for (int k = 0; k < kCloseInShots; ++k) {
        if (!(std::fabs(t - start_.t) <= kCloseInReach * start_.t) || t == cur.t) break;
        Found f;
        if (!shot_at(t, f)) {
            // The first step may lie past the end of the branch (a
            // configuration at the line's least tension): once more on the
            // other side, where the span falls short of X the other way.
            if (k > 0 || t > start_.t) break;
            t = start_.t * (1.0f + kCloseInProbe);
            continue;
        }
        // The slope from spans further apart than the shots meet the
        // anchor's depth: closer ones move by what the shots leave.
        const bool measured = std::isfinite(slope_);
        if (std::fabs(f.x - cur.x) >= kCloseInDepth) slope_ = (f.t - cur.t) / (f.x - cur.x);
        if (!measured && std::isfinite(slope_) && met(start_.x - X_)) {
            // The configuration found met X already: it stays, whatever the
            // shots that measured the slope met.
            best_ = as_found_;
            best_miss_ = start_.x - X_;
            moved_ = false;
            return true;
        }
        if (tried_one(f) && met(2.0f * best_miss_)) break;
        prev = cur;
        cur = f;
        // A step whose span comes back the same, or moves against its
        // tension by less than the shots meet the depth to (a taut line,
        // whose span moves a tenth of a millimetre with a ten-thousandth of
        // its tension, and by as much with what the shot leaves), gives no
        // secant: ten times the step, the same way.  A small step the right
        // way does (ten times one there had carried a line in a current from
        // its configuration to another, 0.6 % higher at the same distance).
        const float moved = cur.x - prev.x;
        if (moved == 0.0f || (moved * (cur.t - prev.t) < 0.0f && std::fabs(moved) < kCloseInDepth)) {
            t = cur.t + 10.0f * (cur.t - prev.t);
            continue;
        }
        t = cur.t - (cur.x - X_) * (cur.t - prev.t) / (cur.x - prev.x);
    }
    return false;
}

void TensionSearch::CloseIn::regula_falsi() {
    // Where the spans do not follow the secant (they step with the tension
    // where the line's contact with the seabed changes), the two
    // configurations nearest in tension on either side of X close in on it.
    // (Where the spans jump between two tensions a float apart, past X, X
    // is met no closer than the nearer of them.)
    const Found* lo = nullptr;
    const Found* up = nullptr;
    for (const Found& g : tried_)
        for (const Found& h : tried_)
            if (g.x < X_ && h.x > X_ && (lo == nullptr || std::fabs(g.t - h.t) < std::fabs(lo->t - up->t))) {
                lo = &g;
                up = &h;
            }
    if (lo == nullptr) return;
    const Found a = *lo, b = *up;
    int shots = 0;
    const plat::roots::Function f = [&](float t) {
        if (++shots > kCloseInShots) return std::numeric_limits<float>::quiet_NaN();
        Found g;
        if (!shot_at(t, g)) return std::numeric_limits<float>::quiet_NaN();
        tried_one(g);
        return g.x - X_;
    };
    // Half the miss that is met, as the secant aims.
    float aim = 0.5f * kCloseIn;
    if (std::isfinite(slope_) && slope_ != 0.0f)
        aim = std::min(aim, 0.5f * kCloseInTension * start_.t / std::fabs(slope_));
    float p = 0.0f;
    (void)plat::roots::close_bracket(f, a.t, a.x - X_, b.t, b.x - X_, aim, kJumpWidth * std::max(a.t, b.t), p);
}

bool TensionSearch::CloseIn::put_back(float& d) const {
    cat::NodeView& N = s_.N_;
    std::copy(best_.x.begin(), best_.x.end(), N.x);
    std::copy(best_.t.begin(), best_.t.end(), N.t);
    std::copy(best_.a.begin(), best_.a.end(), N.a);
    std::copy(best_.bw.begin(), best_.bw.end(), s_.bw_.begin());
    s_.is_ = best_.is;
    s_.rs_ = best_.rs;
    cat::g_catenary.contact = best_.contact;
    if (moved_) d = plat::fm::pi_f;
    return std::fabs(best_miss_) <= kCloseIn;
}

bool TensionSearch::close_in(float X, float& d) {
    const int n1 = L_.nnel + 1;
    const Found start{N_.T(n1), N_.X(n1) - N_.X(1), frame::ANGPI(d + N_.A(n1))};
    const float miss = start.x - X;
    // So near X that it is taken as it is, or nothing to close in from.
    if (std::fabs(miss) <= kCloseInNone) return true;
    if (!(start.t > 0.0f) || !std::isfinite(start.x)) return std::fabs(miss) <= kCloseIn;
    CloseIn c(*this, X, start);
    if (!c.secant() && !c.met(c.best_miss())) c.regula_falsi();
    return c.put_back(d);
}

bool TensionSearch::fold_to(float X, float share) {
    const int n1 = L_.nnel + 1;
    if (!cat::fold_slack_stretch(L_, N_, is_.ibtel, rs_.alfl, N_.X(n1) - X, share)) return false;
    cat::g_catenary.folded = true;
    return true;
}

bool TensionSearch::table(std::vector<float>& t, std::vector<float>& x) {
    const LineDefinition& line = C_.line;
    const LineTables& tab = line.tables;
    const int n = line.npoint;
    if (tab.xl.p == nullptr || tab.tx.p == nullptr || tab.tz.p == nullptr || n < 2 || line.nvl < 1 ||
        static_cast<int>(tab.zllc.size()) < line.nvl)
        return false;
    const float zl = line.x3ganc - C_.depth2;
    int lev = 1;
    for (int l = 2; l <= line.nvl; ++l)
        if (std::fabs(tab.zllc[static_cast<std::size_t>(l - 1)] - zl) <
            std::fabs(tab.zllc[static_cast<std::size_t>(lev - 1)] - zl))
            lev = l;
    std::vector<float> a;
    for (int i = 1; i <= n; ++i) {
        const float ti = std::hypot(tab.tx(i, lev), tab.tz(i, lev)), xi = tab.xl(i, lev);
        // A table of distances and tensions that do not rise (or none
        // computed yet) brackets nothing.
        if (!(ti > 0.0f) || (i > 1 && !(xi > x.back() && ti > t.back()))) return false;
        t.push_back(ti);
        x.push_back(xi);
        a.push_back(std::atan2(tab.tx(i, lev), tab.tz(i, lev)));
    }
    row_t_ = t;
    row_a_ = std::move(a);
    return true;
}

std::vector<float> TensionSearch::estimated_tensions() const {
    const int n = std::max(C_.line.npocha, 20);
    const float tmin = hanging_weight(C_.line, C_.depth2);
    const float tmax = std::max(C_.line.tmax, 2.0f * tmin);
    std::vector<float> t;
    for (int i = 1; i <= n; ++i) {
        const float r = static_cast<float>(i - 1) / static_cast<float>(n - 1);
        t.push_back(std::min(tmin + (tmax - tmin) * r * r, tmax));
    }
    return t;
}

bool TensionSearch::march(const std::vector<float>& t, float X, Found& a, Found& b) {
    bool have = false;
    Found cur;
    float failed = 0.5f * t.front();  // a tension below the first without a configuration
    const auto first_shot = [&](float ti, Found& f) { return rows_ ? row_shot(ti, f) : shot(ti, 0, 0.0f, f); };
    for (const float ti : t) {
        Found f;
        if (have) {
            // From the configuration before, in shorter steps where a step
            // finds none.
            crossing_.reset();
            if (walk(cur, ti, &X)) continue;
            if (crossing_) {
                a = cur;
                b = *crossing_;
                return true;
            }
            if (!first_shot(ti, f)) {
                have = false;
                failed = ti;
                continue;
            }
            if (f.x >= X) {
                a = cur;
                b = f;
                return true;
            }
            cur = f;
            continue;
        }
        if (!first_shot(ti, f)) {
            failed = ti;
            continue;
        }
        if (std::fabs(f.x - X) <= kXerlim) {
            a = b = f;
            return true;
        }
        if (f.x < X) {
            cur = f;
            have = true;
            continue;
        }
        // The first configuration after tensions without one lies beyond
        // X: the least tension with a configuration (as the raises of a
        // table find it) may still lie below X.
        for (int k = 0; k < 16 && f.t - failed > 1.0e-4f * f.t; ++k) {
            Found g;
            const float mid = 0.5f * (failed + f.t);
            if (!shot(mid, 1, f.atop, g)) {
                failed = mid;
            } else if (g.x <= X) {
                a = g;
                b = f;
                return true;
            } else {
                f = g;
            }
        }
        return false;
    }
    return false;
}

int TensionSearch::distance(float X, bool& outside, float& lo, float& hi) {
    outside = false;
    std::vector<float> t, x;
    Found a, b;
    bool bracket = false;
    if (table(t, x)) {
        rows_ = true;
        lo = x.front();
        hi = x.back();
        if (X < lo - kHalfPrintedStep || X > hi + kHalfPrintedStep) {
            outside = true;
            return -1;
        }
        // The two rows on either side of X, each shot as a line's data by
        // tension are, from the chord.
        std::size_t i = 0;
        while (i + 2 < x.size() && x[i + 1] <= X) ++i;
        searched_ = {true, x[i], x[i + 1], t[i], t[i + 1]};
        // Two rows at one tension (the table's rows in a jump of its spans,
        // each a layout of a stretch lying slack at the anchor): that
        // stretch folded to X, and to the row's own distance where X lies
        // within half a printed step of a row of such a pair.
        for (std::size_t k = 0; k + 1 < x.size(); ++k) {
            if (!(t[k + 1] - t[k] <= 1.0e-6f * t[k + 1]) || X < x[k] - kHalfPrintedStep ||
                X > x[k + 1] + kHalfPrintedStep)
                continue;
            if (along({{t[k], row_a_[k], x[k]}, {t[k + 1], row_a_[k + 1], x[k + 1]}, kXerlim},
                      std::clamp(X, x[k], x[k + 1])) == 0)
                return 0;
        }
        if (row_shot(t[i], a)) {
            b = a;
            bracket = std::fabs(a.x - X) <= kXerlim ||
                      (row_shot(t[i + 1], b) && ((a.x <= X && X <= b.x) || std::fabs(b.x - X) <= kXerlim));
        }
    } else {
        t = estimated_tensions();
        searched_ = {false, 0.0f, 0.0f, t.front(), t.back()};
    }
    // Otherwise the rows as the table was made, each from the one before.
    if (!bracket && !march(t, X, a, b)) return -1;
    const plat::roots::Function f = [&](float tt) { return miss(tt, X); };
    float p = 0.0f;
    bool closed = false;
    for (;;) {
        if (std::fabs(a.x - X) <= kXerlim) {
            p = a.t;
            closed = true;
            break;
        }
        if (std::fabs(b.x - X) <= kXerlim) {
            p = b.t;
            closed = true;
            break;
        }
        if (plat::roots::close_bracket(f, a.t, a.x - X, b.t, b.x - X, kXerlim, 1.0e-6f * b.t, p)) {
            closed = true;
            break;
        }
        // A tension inside the bracket without a configuration: the shots
        // that continued towards it narrowed the tensions that have one.
        // The nearest configurations on either side of X make the next
        // bracket; where none is nearer, X lies in a jump of the distances.
        const Found oa = a, ob = b;
        for (const Found& g : found_) {
            if (g.t <= oa.t || g.t >= ob.t) continue;
            if (g.x <= X && g.t > a.t) a = g;
            if (g.x >= X && g.t < b.t) b = g;
        }
        if (a.t == oa.t && b.t == ob.t) break;
    }
    // X in a jump of the distances between the configurations found (the
    // line comes to rest in another place there): the branch followed down
    // from above the jump; unless the search with strict shots meets X
    // (strict_pass), and not in that search itself.
    Found below, above;
    const auto jump = [&] {
        if (strict_) return -1;
        if (strict_pass(X)) return 0;
        return jump_at(X, below, above) && down_branch(below, above, X, kXerlim) ? 0 : -1;
    };
    if (!closed) return jump();
    // The node arrays must hold the configuration at P.
    float m = 0.0f;
    if (!last_ok_ || last_t_ != p) m = miss(p, X);
    else m = N_.X(L_.nnel + 1) - N_.X(1) - X;
    if (last_ok_ && std::fabs(m) <= std::max(kXerlim, L_.smslin / 10000.0f)) return 0;
    // The bracket closed on such a jump.
    return jump();
}

bool TensionSearch::strict_pass(float X) {
    const std::vector<Found> found = found_;
    const Searched searched = searched_;
    const int shots = shots_;
    strict_ = true;
    bool outside = false;
    float lo = 0.0f, hi = 0.0f;
    const bool met = distance(X, outside, lo, hi) == 0;
    strict_ = false;
    if (met) return true;
    found_ = found;
    searched_ = searched;
    shots_ = shots;
    last_ok_ = false;
    return false;
}

int TensionSearch::tension(float T) {
    std::vector<float> t, x;
    if (!table(t, x)) t = estimated_tensions();
    if (!(T >= t.front() && T <= t.back())) return -1;
    // The rows below T as the table was made, each from the one before,
    // then on from the last of them to T.
    bool have = false;
    Found cur;
    for (const float ti : t) {
        if (ti >= T) break;
        if (have && walk(cur, ti, nullptr)) continue;
        Found f;
        have = shot(ti, 0, 0.0f, f);
        if (have) cur = f;
    }
    if (have && walk(cur, T, nullptr) && last_ok_ && last_t_ == T) return 0;
    // Else down to T from the first tension above it that has a
    // configuration.
    for (const float ti : t) {
        Found f;
        if (ti <= T || !shot(ti, 0, 0.0f, f)) continue;
        return walk(f, T, nullptr) && last_ok_ && last_t_ == T ? 0 : -1;
    }
    return -1;
}

// ---- the parts of LICON1

// The working data L of the line of the call C, built from its definition,
// and the node arrays checked to hold its nodes: false (after the message)
// where the line cannot be solved.  Everything the shot changes (the signs
// of the buoy heights, buoy forces and current) lives in this copy, so the
// definition and the caller's arrays are never touched.
bool line_data(const CatenaryLineCall& C, cat::LineWork& L) {
    if (!segment_data(L, C.line, C.ielmod, C.iunit)) return false;
    if (L.nnel < 0) {
        reject_request(C.ibcond, C.idefa, C.line.nseg, L.nnel, C.iunit);
        return false;
    }
    const int n1 = L.nnel + 1;
    if (C.xnode.extent(1) < 3 || C.xnode.extent(2) < n1 || C.tnode.extent(1) < n1 || C.anode.extent(1) < n1 ||
        C.botwrk.extent(1) < n1) {
        frame::DVKERR("LICON1", 5, fio::format("(A,I6)", " Node arrays too short for the number of nodes: ", n1), 1,
                      C.iunit);
        return false;
    }
    buoys_and_current(L, C.line);
    return true;
}

// The configuration at the fairlead tension C.ttop (IBCOND 1): one shot
// from the chord, and where it finds none and the call asks for it, the
// rows of the line's characteristic followed up to it.  CABFIX's status,
// D the turn of the angles back into the caller's frame.
int at_tension(const cat::LineWork& L, const CatenaryLineCall& C, cat::NodeView N, std::span<float> bw,
               cat::ShotInt& is, cat::ShotReal& rs, float& d) {
    int ierr = shoot_line(L, C, N, bw, is, rs, d, C.iunit);
    if (ierr <= -10 && C.rescue) {
        // No configuration from the chord: the rows of the line's
        // characteristic lead to it where they hold it.
        const float ttop = C.ttop;
        plat::fio::HeldUnit trials(C.iunit);
        TensionSearch search(L, C, N, bw, is, rs, trials.unit());
        if (search.tension(ttop) == 0) {
            ierr = 0;
            d = plat::fm::pi_f;
        }
    }
    return ierr;
}

// The configuration at the distance C.xhor between the two configurations
// of one branch the call gives: along that branch alone, its trials'
// messages held back.  0 or -12 (none on the branch), D as at_tension's.
int along_branch(const cat::LineWork& L, const CatenaryLineCall& C, cat::NodeView N, std::span<float> bw,
                 cat::ShotInt& is, cat::ShotReal& rs, float& d) {
    plat::fio::HeldUnit trials(C.iunit);
    TensionSearch search(L, C, N, bw, is, rs, trials.unit());
    const int ierr = search.along(*C.between, C.xhor) == 0 ? 0 : -12;
    d = plat::fm::pi_f;
    return ierr;
}

// Why the distance XHOR was not found (IERR the status of the shooting and
// the search after it), where the user is to be told: the distance outside
// the characteristic (its range LO to HI), the shooting ended off it (at
// MISSED, where the search found none either), or neither found it (where
// the search looked, SEARCHED).  True, with C.ierr -1, after such a
// message; false where IERR leaves it to the caller.
bool refuse_distance(const CatenaryLineCall& C, float xhor, int ierr, bool outside, float lo, float hi, float missed,
                     const Searched& searched) {
    if (ierr < 0 && ierr > -10 && outside) {
        // The distance lies outside the characteristic: its range.
        const std::string range[2] = {
            fio::format("(A,F9.2,A)", "The distance", xhor, " m lies outside the characteristic of the line:"),
            fio::format("(A,F9.2,A,F9.2,A)", "its distances run from", lo, " m to", hi, " m")};
        frame::DVKERR("LICON1", 1, range, 1, C.iunit);
        C.ierr = -1;
        return true;
    }
    if (ierr < 0 && missed >= 0.0f) {
        // Not at the distance asked for: no result.
        const std::string lines[2] = {
            fio::format("(A,F9.2,A)", "No configuration of the line found at the distance", xhor, " m:"),
            fio::format("(A,F9.2,A)", "the shooting ended at", missed, " m")};
        frame::DVKERR("LICON1", 1, lines, 1, C.iunit);
        C.ierr = -1;
        return true;
    }
    if (ierr < 0 && ierr > -10) {
        // Neither the shooting nor the search through the tensions
        // found the line at the distance: where the search looked.
        const std::string lines[3] = {
            fio::format("(A,F9.2,A)", "No configuration of the line found at the distance", xhor, " m:"),
            "the shooting in tension and a search through the line's tensions found none",
            searched.rows
                ? fio::format("(A,F9.2,A,F9.2,A,F8.1,A,F8.1,A)", "between the rows at", searched.x1, " m and",
                              searched.x2, " m (", searched.t1 / 1000.0f, " to", searched.t2 / 1000.0f, " kN)")
                : fio::format("(A,F8.1,A,F8.1,A)", "at the tensions of a table of the line, from",
                              searched.t1 / 1000.0f, " to", searched.t2 / 1000.0f, " kN")};
        frame::DVKERR("LICON1", 1, lines, 1, C.iunit);
        C.ierr = -1;
        return true;
    }
    return false;
}

// The configuration at the distance C.xhor (IBCOND 2): the shooting in
// tension, its messages held back until it is known whether the tensions
// of the line find the configuration where it did not (the search through
// them, TensionSearch).  IERR the status, D as at_tension's; false (C.ierr
// -1, after the message) where the distance is refused (refuse_distance).
bool at_distance(const cat::LineWork& L, const CatenaryLineCall& C, cat::NodeView N, std::span<float> bw,
                 cat::ShotInt& is, cat::ShotReal& rs, float& d, int& ierr) {
    plat::fio::HeldUnit held(C.iunit);
    const float xhor = C.xhor;
    const int n1 = L.nnel + 1;
    ierr = shoot_line(L, C, N, bw, is, rs, d, held.unit());
    // The accuracy warning of the shooting's last iteration, where its
    // line ends off the distance beyond the shooting's own tolerance:
    // the distance is not found that way.
    float missed = -1.0f;
    if (ierr == 1) {
        const float reached = std::fabs(N.X(n1) - N.X(1));
        if (std::fabs(reached - xhor) > std::max(kXerlim, L.smslin / 10000.0f)) {
            missed = reached;
            ierr = -3;
        }
    }
    bool outside = false;
    float lo = 0.0f, hi = 0.0f;
    Searched searched;
    if (ierr < 0) {
        plat::fio::HeldUnit trials(C.iunit);
        TensionSearch search(L, C, N, bw, is, rs, trials.unit());
        if (search.distance(xhor, outside, lo, hi) == 0) {
            ierr = 0;
            d = plat::fm::pi_f;
            held.drop();
        }
        searched = search.searched();
    }
    // A configuration found off the distance (within the shooting's
    // tolerance) by more than half the printed step, or by what is worth
    // more of its tension than kCloseInTension, brought to it; one folded to
    // it lies at it already.
    if (ierr >= 0 && !cat::g_catenary.folded) {
        plat::fio::HeldUnit trials(C.iunit);
        TensionSearch search(L, C, N, bw, is, rs, trials.unit());
        const float off = std::fabs(std::fabs(N.X(n1) - N.X(1)) - xhor);
        if (off > kCloseInNone && search.close_in(xhor, d) && off > kCloseIn) {
            // The accuracy warning of the shooting no longer holds.
            if (ierr == 1) {
                ierr = 0;
                held.drop();
            }
        }
    }
    if (ierr < 0 && ierr > -10 && outside) {
        // The distance lies outside the characteristic: what the shooting
        // met on the way there (its end conditions, its last error) says
        // nothing more to the user than the range refused, and is not
        // written.
        held.drop();
        cat::g_catenary.outside = true;
    }
    held.pass_on();
    return !refuse_distance(C, xhor, ierr, outside, lo, hi, missed, searched);
}

// No configuration (IERR < 0 after the shooting and the searches): the
// message where the computation of the line failed (C.ierr -1), else the
// shooting's own code of no solution (-10 to -12) handed on.
void not_found(const CatenaryLineCall& C, int ierr) {
    if (ierr > -10) {
        // The shot at the tension asked for failed in the computation
        // of the line (its message above), or, between two
        // configurations of a branch, the branch holds none.
        const std::string lines[2] = {
            C.ibcond == 1 ? fio::format("(A,F10.2,A)", "No configuration of the line found at the fairlead tension",
                                        C.ttop / 1000.0f, " kN:")
                          : fio::format("(A,F9.2,A)", "No configuration of the line found at the distance", C.xhor,
                                        " m:"),
            C.ibcond == 1 ? "the shot from the fairlead failed in the computation of the line (see above)"
                          : "the shooting failed in the computation of the line (see above)"};
        frame::DVKERR("LICON1", 1, lines, 1, C.iunit);
        C.ierr = -1;
    } else {
        C.ierr = ierr;
    }
}

// The configuration found (status IERR, from the shot of IS and RS) handed
// to the caller: its values at the ends and lengths, and the nodes (N1 of
// them) turned from the shot's frame (z upward, distances from the anchor,
// angles turned by D) into the caller's (depths, distances from the upper
// end).
void hand_back(const CatenaryLineCall& C, const cat::ShotInt& is, const cat::ShotReal& rs, float d, int n1,
               int ierr) {
    cat::g_catenary.from_anchor = d == 0.0f;
    C.ibtel = is.ibtel;
    C.botlen = rs.botlen;
    C.suslen = rs.strlen - rs.botlen;
    const float xtop = C.xnode(1, n1);
    C.xhor = xtop - C.xnode(1, 1);
    C.ttop = C.tnode(n1);
    C.atop = frame::ANGPI(d + C.anode(n1));
    C.thtop = C.ttop * std::sin(C.atop);
    C.tvtop = C.ttop * std::cos(C.atop);
    C.tlow = C.tnode(1);
    for (int i = 1; i <= n1; ++i) {
        C.xnode(1, i) = xtop - C.xnode(1, i);
        C.xnode(2, i) = 0.0f;
        C.xnode(3, i) = -C.xnode(3, i);
        C.anode(i) = frame::ANGPI(d + C.anode(i));
    }
    C.ierr = ierr;
}

}  // namespace

Licon1Contact LICON1_contact() {
    return {cat::g_catenary.contact.stretches, cat::g_catenary.contact.first};
}

bool LICON1_shot_from_anchor() { return cat::g_catenary.from_anchor; }

bool LICON1_folded() { return cat::g_catenary.folded; }

bool LICON1_outside() { return cat::g_catenary.outside; }

// The request checked, the working data of the line built, the
// configuration found by the boundary condition asked for (a tension, a
// distance along a branch, or a distance), and handed back or refused.
void LICON1(const CatenaryLineCall& C) {
    C.ierr = 0;
    cat::g_catenary.contact = {};
    cat::g_catenary.from_anchor = false;
    cat::g_catenary.folded = false;
    cat::g_catenary.outside = false;
    if (!check_request(C)) {
        C.ierr = -1;
        return;
    }
    if (C.ibcond == 1) C.xhor = 200.0f;
    else C.ttop = 1000000.0f;

    cat::LineWork& L = work_area();
    if (!line_data(C, L)) {
        C.ierr = -1;
        return;
    }
    const int n1 = L.nnel + 1;
    cat::ShotInt is;
    cat::ShotReal rs;
    const cat::NodeView N{C.xnode.data(), C.tnode.data(), C.anode.data()};
    const std::span<float> bw(C.botwrk.data(), static_cast<std::size_t>(n1));
    float d = 0.0f;
    int ierr = 0;
    if (C.ibcond == 1) {
        ierr = at_tension(L, C, N, bw, is, rs, d);
    } else if (C.between != nullptr) {
        ierr = along_branch(L, C, N, bw, is, rs, d);
    } else if (!at_distance(L, C, N, bw, is, rs, d, ierr)) {
        return;
    }
    if (ierr < 0) {
        not_found(C, ierr);
        return;
    }
    hand_back(C, is, rs, d, n1, ierr);
}

}  // namespace linestatics
