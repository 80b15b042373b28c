// The search of the solve of a line that rests on the seabed more than once.
// At a trial offset of the seabed, the landings of the line stage by stage
// from the fairlead (Solver): each stage's unknown, the fairlead angle or the
// length of a stretch, is found as a one-dimensional root of its condition,
// the height of the next landing's vertex or of the line's end above the
// seabed, each trial a walk (seabed_walk.cpp).  Around it, the search on the
// seabed's offset (solve_resting): the secant iteration that puts the line's
// end at the anchor's depth, with its steps past the edge of the offsets that
// hold a configuration shortened, and its end where it no longer comes closer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/catenary/seabed.hpp"
#include "platform/fmath.hpp"
#include "platform/roots.hpp"

namespace linestatics::cat::seabed {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// How far below the seabed a vertex of the free line must lie to count as
// passing through it (a line that only touches it keeps its one contact).
constexpr float kBelow = 0.05f;

// The conditions of the stages have no value where the line, so laid,
// reaches no configuration (a landing not reached, a buoy lying on the
// seabed): whole intervals of the unknown, each point of which costs a
// walk.  Their root searches take a stretch between two such points as
// holding none.
constexpr plat::roots::Gaps kGaps = plat::roots::Gaps::hold_none;
// How narrow (m) a bracket on the seabed's offset is closed where the
// iteration on it ended across the anchor's depth (search_offset): a
// millimetre, well inside the depth's tolerance.
constexpr float kOffsetClosed = 1.0e-3f;
// The most secant steps along one way the line lies before that bracket is
// found.
constexpr int kOffsetSteps = 8;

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
    // A stretch laid so short that the line below hangs clear of the
    // seabed is sought over its range (scan_for_landing).
    bool scan_stretches = false;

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
        // Nor that: a stretch laid so short that the line, lifted off
        // again, hangs clear of the seabed all the way down (the buoys
        // below holding it up, its end far above the anchor's depth).
        // Longer stretches bring it down again, and the first of a scan
        // over the stretch's range whose line passes below the seabed or
        // lays a buoy on it is landed from instead.  (A line with two buoys
        // on a seabed rising 2 degrees, friction 0, resting on it in three
        // places: below 327.8 kN its walk from the fairlead touched down
        // above the 80 kN buoy and lifted off at once, 333 m above the
        // anchor's depth; stretches of 12 to 192 m laid the buoy, and no
        // configuration was found down to where its anchor went slack.)
        // Only in the second search of solve_resting, after the first found
        // none.
        if (m == 0 && i > 0 && scan_stretches) m = scan_for_landing(i, lo, hi, p, o);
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

    // The steps of the scan of a stage's range for a value of its unknown
    // from which a landing is sought (scan_for_landing).
    static constexpr int kLandingScan = 20;

    // The first value of stage i's unknown, in steps of a twentieth of its
    // range from LO up to HI, whose line passes below the seabed or lays a
    // buoy on it: the vertex landed on (as solve_in takes it), with P that
    // value and O its outcome; 0 and P as it stands where none does.
    int scan_for_landing(int i, float lo, float hi, float& p, Outcome& o) {
        for (int n = 1; n <= kLandingScan; ++n) {
            const float q = lo + (hi - lo) * static_cast<float>(n) / static_cast<float>(kLandingScan);
            condition(i, q, 0, o);
            if (!o.valid && !o.laid_buoy) continue;
            int m = first_below(o);
            if (m == 0 && o.laid_buoy) m = o.tp;
            if (m != 0) {
                p = q;
                return m;
            }
        }
        return 0;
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

}  // namespace

// The first vertex above the last touch-down point that lies below the
// seabed (1-based), 0 none.
int first_below(const Outcome& o) {
    for (std::size_t k = 0; k < o.vtx.size(); ++k)
        if (o.vtx[k].h < -kBelow) return static_cast<int>(k) + 1;
    return 0;
}

namespace {

// The search on the seabed's offset by S, from the offset SB holds
// (search_offset): its start, the iteration on the offset, and the bracket
// closed after it.
class OffsetSearch {
public:
    OffsetSearch(Solver& s, const LineWork& L, float zstart, float zstop, float zerlim, Seabed& sb)
        : s_(s), L_(L), zstart_(zstart), zstop_(zstop), zerlim_(zerlim), sb_(sb) {}

    bool run() {
        c_ = sb_.flat() ? sb_.nz * zstop_ : sb_.c;
        r_ = residual(c_);
        if (L_.ncur == 0 && !std::isfinite(r_) &&
            (sb_.nx > 0.0f || (sb_.nx < 0.0f && !has_floating_segment(L_))))
            start_elsewhere();
        if (!sb_.flat()) iterate();
        if (L_.ncur == 0 && !met_ && !(std::fabs(r_) <= zerlim_)) close_across();
        if (!std::isfinite(r_) || std::fabs(r_) > zerlim_) {
            if (!met_) return false;
            c_ = met_->c;
            r_ = met_->r;
            s_.plan = met_->plan;
            s_.angle = met_->angle;
        }
        sb_.c = c_;
        return true;
    }

private:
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

    // The seabed's offset: the end of the line at the anchor's depth.
    float residual(float c) {
        sb_.c = c;
        if (!s_.solve_from(0)) return kNaN;
        const Outcome& o = s_.walked(s_.plan);
        return o.valid ? o.z_end - zstop_ : kNaN;
    }

    // The offset C with its miss R kept: among every offset tried with a
    // configuration (for close_across, which a line under current does
    // without), and as the one met where it meets the depth most closely
    // within its tolerance.
    void keep_met(float c, float r) {
        if (L_.ncur == 0 && std::isfinite(r)) seen_.push_back({c, r, s_.plan, s_.angle});
        if (std::isfinite(r) && std::fabs(r) <= zerlim_ && (!met_ || std::fabs(r) < std::fabs(met_->r)))
            met_ = Met{c, r, s_.plan, s_.angle};
    }

    // No configuration at the start offset: the seabed through the
    // anchor's depth where the last shot ended.  After a shot that did
    // not converge (a line hanging straight down from the fairlead, its
    // slack laid out along the slope as far as it reaches), that seabed
    // puts the anchor further out than a line resting on the seabed in
    // several places has it, and lies deeper under the fairlead than
    // the line at this tension reaches: past the edge of the offsets
    // that hold a configuration.  The seabed is raised in steps that
    // double, from a 256th of the fairlead's height above the anchor up
    // to an eighth of it.  (A line with two buoys resting on the seabed
    // in three places on a seabed falling 5 degrees: every tension
    // below the one whose line hangs straight down to the anchor's
    // depth, 257.365 kN, was found none, its start offset past that
    // edge: at 257.3 kN by 1 m.  On a seabed rising 5 degrees, a 300 kN
    // buoy at the chain-wire joint resting on the seabed on both sides
    // of it below 183 kN, its start offset 23 m below theirs: its table
    // started 3 % above the line's least tension, 67 m in span.)  On a
    // rising seabed a line with a floating segment keeps its start
    // offset: raised, the search finds its rope's configurations off
    // the branch its table follows (a rope held down by a clump on 5
    // degrees started its table at 400 m, with no configuration 10 m
    // below it).  Where no raise holds one, the seabed is lowered in
    // steps that double from a 32nd of the first raise up to it: a wire
    // hanging in a loop between a 1000 kN buoy and the fairlead, its
    // bottom resting on a seabed falling 2 degrees, had its start offset
    // some decimetres above those holding the loop on the seabed.  On a
    // flat seabed, and under current, the start stands as it is.
    void start_elsewhere() {
        const Plan plan0 = s_.plan;
        const float angle0 = s_.angle;
        const float c0 = c_, raise = std::fabs(zstart_ - zstop_) / 256.0f;
        for (float k = 1.0f; k <= 32.0f && !std::isfinite(r_); k *= 2.0f) {
            s_.plan = plan0;
            s_.angle = angle0;
            c_ = c0 + k * raise;
            r_ = residual(c_);
        }
        for (float k = 1.0f / 32.0f; k <= 1.0f && !std::isfinite(r_); k *= 2.0f) {
            s_.plan = plan0;
            s_.angle = angle0;
            c_ = c0 - k * raise;
            r_ = residual(c_);
        }
        if (!std::isfinite(r_)) {
            s_.plan = plan0;
            s_.angle = angle0;
            c_ = c0;
        }
    }

    // The secant iteration on the offset from the start, each step past the
    // edge of the offsets that hold a configuration shortened towards the
    // offset before, while it comes closer (OffsetProgress).
    void iterate() {
        keep_met(c_, r_);
        float cp = c_, rp = r_;
        OffsetProgress converging{std::fabs(r_)};
        // The plan of the offset before, whose solution a step without one
        // falls back on.
        Plan pplan = s_.plan;
        float pangle = s_.angle;
        c_ = std::isfinite(r_) ? c_ - r_ * sb_.nz : c_;
        for (int it = 0; it < 30 && std::isfinite(rp); ++it) {
            r_ = residual(c_);
            // A step past the edge of the offsets that hold a
            // configuration: shorter ones towards the offset before.
            bool halved = false;
            for (int h = 0; h < 6 && !std::isfinite(r_); ++h) {
                s_.plan = pplan;
                s_.angle = pangle;
                c_ = cp + 0.5f * (c_ - cp);
                r_ = residual(c_);
                halved = true;
            }
            if (!std::isfinite(r_)) {
                // None: the offset before stands where it met the depth
                // well enough (else the one met on the way, below).
                if (std::fabs(rp) > zerlim_) return;
                c_ = cp;
                r_ = rp;
                s_.plan = pplan;
                s_.angle = pangle;
                return;
            }
            keep_met(c_, r_);
            if (std::fabs(r_) <= 0.1f * zerlim_) return;
            if (!converging.holds(r_, rp, halved, zerlim_)) return;
            const float slope = (r_ - rp) / (c_ - cp);
            cp = c_;
            rp = r_;
            pplan = s_.plan;
            pangle = s_.angle;
            c_ = std::isfinite(slope) && slope != 0.0f ? c_ - r_ / slope : c_ - r_ * sb_.nz;
        }
    }

    // The iteration can end on either side of the anchor's depth without
    // closing in on it, its secant steps going back and forth between two
    // ways the line lies: resting on the seabed once more, or hanging clear
    // of it, the miss jumping by metres between them.  (A wire hanging in a
    // loop between a 1000 kN buoy and the fairlead, its bottom resting on a
    // seabed falling 2 degrees over less than a metre: at one offset the
    // search found the loop resting, at the next hanging clear by another
    // fairlead angle, and its shots found no configuration over 6 m of
    // span, 836.05 to 835.70 kN.)  The two offsets tried nearest each other
    // on either side of the depth are then taken again the way the one
    // nearer the depth lies (resting as often, where it rests: the search
    // then seeks no configuration clear of the seabed), the other closed in
    // on by the regula falsi where it now lies on the other side, else the
    // depth followed by the secant along them, a few steps.  Where that way
    // ends before it meets the depth, none is met, as before.  Not under
    // current: there the search met configurations past the line's slack
    // end, their fairlead pushing (a 10 kN buoy's line on a seabed falling
    // 5 degrees, 130 degrees off a current of 0.8 m/s, started its table
    // with a horizontal force of -14 kN).
    void close_across() {
        std::optional<std::pair<Met, Met>> pair;
        for (std::size_t i = 0; i < seen_.size(); ++i)
            for (std::size_t j = i + 1; j < seen_.size(); ++j)
                if (seen_[i].r * seen_[j].r < 0.0f &&
                    (!pair || std::fabs(seen_[i].c - seen_[j].c) < std::fabs(pair->first.c - pair->second.c)))
                    pair = {seen_[i], seen_[j]};
        if (!pair) return;
        const bool first_nearer = std::fabs(pair->first.r) < std::fabs(pair->second.r);
        const Met from = first_nearer ? pair->first : pair->second;
        const float other = first_nearer ? pair->second.c : pair->first.c;
        const auto f = [&](float cc) {
            s_.plan = from.plan;
            s_.angle = from.angle;
            const bool multiple = s_.multiple;
            s_.multiple = multiple || !from.plan.landings.empty();
            const float rr = residual(cc);
            s_.multiple = multiple;
            keep_met(cc, rr);
            return rr;
        };
        float ca = from.c, ra = from.r, cb = other, rb = f(other);
        for (int it = 0; std::isfinite(rb) && !(std::fabs(rb) <= zerlim_); ++it) {
            float p = 0.0f;
            if (ra * rb < 0.0f) {
                plat::roots::close_bracket(f, ca, ra, cb, rb, 0.1f * zerlim_, kOffsetClosed, p);
                return;
            }
            const float slope = (rb - ra) / (cb - ca);
            if (it >= kOffsetSteps || !std::isfinite(slope) || slope == 0.0f) return;
            const float cn = cb - rb / slope;
            ca = cb;
            ra = rb;
            cb = cn;
            rb = f(cn);
        }
    }

    Solver& s_;
    const LineWork& L_;
    const float zstart_, zstop_, zerlim_;
    Seabed& sb_;
    float c_ = 0.0f, r_ = 0.0f;  // the offset as it stands, and its miss
    std::optional<Met> met_;
    std::vector<Met> seen_;  // every offset tried with a configuration
};

}  // namespace

// The search on the seabed's offset by S, from the offset SB holds: true
// and SB at the offset of the configuration found (S's plan), else false and
// SB where the search left it.
bool search_offset(Solver& s, const LineWork& L, float ZSTART, float ZSTOP, float ZERLIM, Seabed& sb) {
    return OffsetSearch(s, L, ZSTART, ZSTOP, ZERLIM, sb).run();
}

// The configuration at the fairlead tension TSTAR that rests on the seabed
// wherever it would pass below it, from the fairlead angle ASTAR and the
// seabed SB (its offset a start value): 0 and the node arrays, or -12.
// MULTIPLE: only a configuration resting on the seabed more than once counts.
int solve_resting(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N, std::span<float> BOTWRK,
                  float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP, float ZERLIM, Seabed& sb,
                  bool multiple) {
    Walk w(L, C, N, BOTWRK, IS, RS, XSTART, ZSTART, TSTAR, sb);
    // The inner nodes the trial walks put off, placed whatever the way out.
    struct Settle {
        Walk& w;
        ~Settle() { w.settle(); }
    } settle{w};
    const auto solver = [&](bool scan_stretches) {
        Solver s(w, sb);
        s.multiple = multiple;
        s.scan_stretches = scan_stretches;
        s.plan.a = ASTAR;
        s.angle = ASTAR > 0.0f ? ASTAR - plat::fm::two_pi_f : ASTAR;
        // Past the vertical (leaving the fairlead away from the anchor) only
        // where current drives the line.
        s.a_lo = -plat::fm::pi_f - (L.ncur > 0 ? 0.5f : 1.0e-4f);
        s.a_hi = -plat::fm::half_pi_f + 0.5f;
        return s;
    };
    const Seabed sb0 = sb;
    Solver first = solver(false);
    std::optional<Solver> second;
    if (!search_offset(first, L, ZSTART, ZSTOP, ZERLIM, sb)) {
        first.leave_last();
        if (!(sb.nx < 0.0f && L.ncur == 0)) return -12;
        // None: on a seabed rising towards the fairlead, without current,
        // the search again from the start offset, each stretch laid on the
        // seabed that leaves the line clear of it below sought over its
        // range (Solver::scan_for_landing).  Where that finds none either,
        // the seabed and the node arrays are put back as the first search
        // left them, where the shots after this one start from.
        const Seabed left = sb;
        const auto n1 = static_cast<std::ptrdiff_t>(L.nnel + 1);
        const std::vector<float> x(N.x, N.x + 3 * n1), t(N.t, N.t + n1), a(N.a, N.a + n1),
            bw(BOTWRK.begin(), BOTWRK.begin() + n1);
        sb = sb0;
        second.emplace(solver(true));
        if (!search_offset(*second, L, ZSTART, ZSTOP, ZERLIM, sb)) {
            sb = left;
            std::copy(x.begin(), x.end(), N.x);
            std::copy(t.begin(), t.end(), N.t);
            std::copy(a.begin(), a.end(), N.a);
            std::copy(bw.begin(), bw.end(), BOTWRK.begin());
            return -12;
        }
    }
    Solver& s = second ? *second : first;
    // The configuration found (at the offset SB holds), in the node arrays,
    // with its stretched length.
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

}  // namespace linestatics::cat::seabed
