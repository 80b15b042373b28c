// The shooting in tension CABFIX: the configuration of a line between two
// end points, each shot from the start end at a trial tension and angle
// (CABLIN_D), the tension iterated until the line's far end meets its end
// point.  Stop solutions of decreasing and then of increasing tension
// bracket it, the final iteration closes the bracket, and the inner nodes
// that the free shots left out are placed at the end.
#include <cmath>
#include <span>
#include <utility>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

namespace {

// One trial: tension and angle at the start end, and the signed miss the shot left. In s1 the
// final iteration may replace the miss by a scaled down value, so it is not a distance to report
// from there.
struct Solution {
    float tstar = 0.0f, astar = 0.0f, xerr = 0.0f;
};

// Puts the stored status of the last shot without a solution into words. Other values print
// nothing, among them the starting 0 of a run in which no shot ended that way.
void last_error_lines(int status, int iseg, int iel, int iunit) {
    if (status == -10)
        fio::write(iunit, "(A/A,I6/A,I6)", " LAST ERROR CAUSED BY TOO LOW TENSION", " SEGMENT NUMBER : ", iseg,
                   " ELEMENT NUMBER : ", iel);
    else if (status == -11)
        fio::write(iunit, "(2A/A,I6/A,I6)", " LAST ERROR CAUSED BY EXEEDANCE OF ", "ELEMENT DEFORMATION LIMIT ",
                   " SEGMENT NUMBER : ", iseg, " ELEMENT NUMBER : ", iel);
    else if (status == -12)
        fio::write(iunit, "(A)", " LAST ERROR CAUSED BY NO CONVERGENCE IN Z-ITERATION");
}

// The working values of one CABFIX call, shared by its stages.
struct FixRun {
    // L, IS, RS and IERR refer to the caller's objects, so a stage that sets IERR has already
    // reported to the caller and CABFIX need only return.
    const LineWork& L;
    ShotInt& IS;
    ShotReal& RS;
    NodeView N;
    std::span<float> BOTWRK;
    int IPRINT = 0, IUNIT = 0;
    int& IERR;
    float xerlim = 0.0f, tstar0 = 0.0f, astar0 = 0.0f;
    int iastar = 0, nshotx = 0, idir = 0;
    float xstart = 0.0f, zstart = 0.0f, xstop = 0.0f, zstop = 0.0f;
    // Lower limit of the tensions tried in the final iteration: the tension of a shot that had no
    // solution, or 0.
    float tnosol = 0.0f;
    int lasterr = 0, lastseg = 0, lastel = 0;
    float tstar = 0.0f, astar = 0.0f;
    float x = 0.0f, xerr = 0.0f;
    int izprt = 0;
    int shot_status = 0;
    Solution s1{}, s2{}, prev{}, last{};
    // How many stop solutions are known. When stage A hands 1 to stage B it lies in s1; when 1
    // reaches the final iteration it lies in s2 and is paired with tnosol; 2 means both are set.
    int nsol = 0;
    int status = 0;

    // One shot at (tstar, astar): the miss xerr at the stop point.
    void shoot() {
        int ielf = 0, isegf = 0;
        CABLIN_D(L, RS, izprt, IS, N, BOTWRK, xstart, zstart, tstar, astar, iastar, zstop, x, ielf, isegf, IPRINT,
                 IUNIT, shot_status);
        // A status of -10 or below means no configuration at this tension, which the search
        // expects to meet. It is remembered across later successful shots so that a final failure
        // message can name the cause.
        if (shot_status <= -10) {
            lasterr = shot_status;
            lastseg = isegf;
            lastel = ielf;
        }
        // With x1 < x2 the factor idir makes the sign mean the same from either end: positive is a
        // shot that fell short, negative one that went too far. Shooting from end 2 (idir = -1)
        // towards xstop = 0 and landing at x = 5 gives xerr = 5. After a failed shot the callers
        // test shot_status before they judge this value.
        xerr = static_cast<float>(idir) * (xstop - x);
        if (IPRINT > 0)
            fio::write(IUNIT, "(A,G14.6,A,G14.6,A,I6/A,G14.6,A,G14.6)", " TSTAR  = ", tstar, "  ASTAR  = ",
                       astar * static_cast<float>(plat::fm::rad_to_deg), " IERR = ", shot_status, " X = ", x, " XERR = ", xerr);
    }
    // Prints only; the caller sets IERR itself, unlike failure3, which does both.
    void fail_message(int code) const {
        if (code == -1) {
            frame::error_banner(IUNIT, frame::Banner::routine_wide, "CABFIX", {.before = 1, .indent = 1});
        } else if (code == -2) {
            frame::error_banner(IUNIT, frame::Banner::routine_wide, "CABFIX", {.before = 1, .indent = 1});
            fio::write(IUNIT, "(2A)", " STOP SOLUTION NOT FOUND FOR GIVEN BOUNDARY", "CONDITIONS");
            fio::write(IUNIT, "(A,G14.6/A,G14.6/A,G14.6/A,G14.6)", " X1 =", xstop, " Z1 =", zstop, " X2 =", xstart,
                       " Z2 =", zstart);
            last_error_lines(lasterr, lastseg, lastel, IUNIT);
        }
    }
    // No configuration in the final iteration.
    void failure3() {
        frame::error_banner(IUNIT, frame::Banner::routine_wide, "CABFIX", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(2A)", " INITIAL CONFIGURATION NOT FOUND FOR GIVEN", " BOUNDARY CONDITIONS");
        fio::write(IUNIT, "(A,G14.6/A,G14.6/A,G14.6/A,G14.6/A/3(A,G14.6/))", " X1 = ", xstop, " Z1 = ", zstop,
                   " X2 = ", xstart, " Z2 = ", zstart, " LAST ACCEPTED SOLUTION :", " TENSION AT UPPER END  : ",
                   last.tstar, " ANGLE   AT UPPER END  : ", last.astar * plat::fm::rad_to_deg_f, " X-COORD OF LOWER END  : ",
                   last.xerr);
        last_error_lines(lasterr, lastseg, lastel, IUNIT);
        IERR = -3;
    }
};

enum class Next { done, stage_b, final_iter, failed };

// The boundary conditions must allow a solution in the direction asked for.
bool check_boundaries(int nshotx, int ibtang, int idir, const EndPoints& B, int IUNIT, int& IERR) {
    // A single shot has no miss to close, so the order of the ends matters only when iteration is
    // asked for.
    if (nshotx > 1 && B.x2 <= B.x1) {
        fio::write(IUNIT, "(/A/A/A,G14.6/A,G14.6)", " ***** WARNING FROM ROUTINE CABFIX *****",
                   " ERROR IN HORIZONTAL BOUNDARY CODITIONS, X1 >= X2", " X1 = ", B.x1, " X2 = ", B.x2);
        IERR = -4;
        return false;
    }
    // Bottom contact needs the shot to start at end 2, so the combination is refused before
    // anything is shot.
    if (idir == 1 && ibtang > 0) {
        fio::write(IUNIT, "(/A/A/A,I6/A/A,I6)", " ***** WARNING FROM ROUTINE CABFIX *****",
                   " ERROR IN SPECIFICATION OF SHOOTING DIRECTION.", " WHEN BOTTOM CONTACT IS POSSIBLE, IBTANG= ",
                   ibtang, " SHOOTING MUST START AT END 2,IE. IDIR= -1 ", " SPECIFIED VALUE: IDIR= ", idir);
        IERR = -5;
        return false;
    }
    return true;
}

// Stage A: stop solutions of decreasing tension.
Next decreasing_tension(FixRun& r) {
    if (r.IPRINT > 0) fio::write(r.IUNIT, "(/A)", "  STOP SOLUTIONS ,DECREASING TENSION");
    // The first three reductions take a quarter of the start tension each, then the tension is
    // halved. From 100 the trials are 100, 75, 50, 25, 12.5, 6.25; a fourth subtraction would have
    // reached zero.
    const float dt = r.tstar0 / 4.0f;
    r.tstar = r.tstar0;
    r.astar = r.astar0;
    int itx = 1;
    while (true) {
        r.shoot();
        // With nshotx = 1 the caller wants this one configuration whatever its miss, so the shot's
        // own status goes straight to complete().
        if (r.nshotx == 1) {
            r.status = r.shot_status;
            return Next::done;
        }
        // Statuses -1 to -9 are errors that another tension would not cure, so the search ends
        // instead of moving on.
        if (r.shot_status < 0 && r.shot_status > -10) {
            r.fail_message(-1);
            r.IERR = -1;
            return Next::failed;
        }
        // The tension has become too low for a solution. If that happens at the first trial,
        // nothing is known yet and stage B must go upwards; otherwise the previous trial went too
        // far and, with this tension, encloses the answer.
        if (r.shot_status <= -10) {
            r.tnosol = r.tstar;
            if (itx == 1) {
                r.nsol = 0;
                return Next::stage_b;
            }
            r.nsol = 1;
            r.s2 = r.prev;
            return Next::final_iter;
        }
        if (std::fabs(r.xerr) <= r.xerlim) {
            r.status = 0;
            return Next::done;
        }
        // Twenty trials have all gone too far. The lowest of them becomes the upper limit, and
        // zero tension stands in as the lower one for the halving that follows.
        if (itx == 20) {
            r.nsol = 1;
            r.tnosol = 0.0f;
            r.s2 = {r.tstar, r.astar, r.xerr};
            return Next::final_iter;
        }
        // The shot falls short, so more tension is needed. At the first trial only stage B can
        // supply the other side; later, the previous trial went too far and the two already
        // bracket the end point.
        if (r.xerr > 0.0f) {
            if (itx == 1) {
                r.s1 = {r.tstar, r.astar, r.xerr};
                r.nsol = 1;
                return Next::stage_b;
            }
            r.s1 = r.prev;
            r.s2 = {r.tstar, r.astar, r.xerr};
            r.nsol = 2;
            r.tnosol = 0.0f;
            return Next::final_iter;
        }
        r.prev = {r.tstar, r.astar, r.xerr};
        ++itx;
        if (itx < 5) r.tstar -= dt;
        else r.tstar *= 0.5f;
        r.iastar = 1;
    }
}

// Stage B: stop solutions of increasing tension.
Next increasing_tension(FixRun& r) {
    if (r.IPRINT > 0) fio::write(r.IUNIT, "(/A)", "  STOP SOLUTIONS ,INCREASING TENSION");
    // tstar still holds the start tension here, because stage A comes to this stage only from its
    // first trial. The increment added below is therefore the start tension itself.
    float ts0 = r.tstar0, as0 = r.astar0;
    if (r.nsol == 1) {
        ts0 = r.s1.tstar;
        as0 = r.s1.astar;
        r.iastar = 1;
    }
    int mode = r.nsol;
    int itx = 1;
    while (true) {
        // While no solution is known the trials from 100 run 200, 300, 400, 500 and then double to
        // 1000, 2000. Once one is known the tension grows by equal steps.
        if (mode == 0 && itx >= 5) r.tstar *= 2.0f;
        else r.tstar += ts0;
        // Without a solution there is no better angle to carry on from, so each such trial begins
        // again at the given one.
        if (mode == 0) r.astar = as0;
        r.shoot();
        if (r.shot_status < 0 && r.shot_status > -10) {
            r.fail_message(-1);
            r.IERR = -1;
            return Next::failed;
        }
        if (r.shot_status <= -10) {
            r.tnosol = r.tstar;
        } else if (std::fabs(r.xerr) <= r.xerlim) {
            r.status = 0;
            return Next::done;
        } else if (mode == 0) {
            // The first solution found goes too far while lower tensions had none, so the answer
            // is sought between tnosol and this tension. A shot that falls short becomes s1
            // instead, and the search goes on for a second solution.
            if (r.xerr <= 0.0f) {
                r.nsol = 1;
                r.s2 = {r.tstar, r.astar, r.xerr};
                return Next::final_iter;
            }
            r.s1 = {r.tstar, r.astar, r.xerr};
            r.iastar = 1;
            mode = 1;
        } else {
            // The second solution is taken whatever the sign of its miss. Both may fall short, in
            // which case the final iteration extrapolates from them.
            r.s2 = {r.tstar, r.astar, r.xerr};
            r.nsol = 2;
            return Next::final_iter;
        }
        // Reached after a shot without a solution and after the first solution that fell short;
        // both use up one of the 20 trials.
        if (itx >= 20) {
            r.fail_message(-2);
            r.IERR = -2;
            return Next::failed;
        }
        ++itx;
    }
}

void print_stop_solutions(const FixRun& r) {
    fio::write(r.IUNIT, "(/A)", " STOP SOLUTIONS :");
    if (r.nsol == 2)
        fio::write(r.IUNIT, "(6(A,G14.6/))", " XERR1  = ", r.s1.xerr, " TSTAR1 = ", r.s1.tstar, " ASTAR1 = ",
                   r.s1.astar * static_cast<float>(plat::fm::rad_to_deg), " XERR2  = ", r.s2.xerr, " TSTAR2 = ", r.s2.tstar, " ASTAR2 = ",
                   r.s2.astar * static_cast<float>(plat::fm::rad_to_deg));
    else
        fio::write(r.IUNIT, "(4(A,G14.6/))", " TNOSOL = ", r.tnosol, " XERR2  = ", r.s2.xerr, " TSTAR2 = ", r.s2.tstar,
                   " ASTAR2 = ", r.s2.astar * static_cast<float>(plat::fm::rad_to_deg));
    fio::write(r.IUNIT, "(/A)", "  FINAL ITERATION ");
}

// The next trial of the final iteration: halfway to the tension without a
// solution, or interpolated between the two stop solutions.  False when the
// interpolation leaves the tensions that have solutions.
bool next_trial(FixRun& r) {
    Solution& s1 = r.s1;
    Solution& s2 = r.s2;
    if (r.nsol == 1) {
        // No miss belongs to tnosol, so interpolation is impossible and the interval is halved:
        // limits 50 and 100 give 75. The angle of the known solution serves as the start value.
        r.tstar = 0.5f * (r.tnosol + s2.tstar);
        r.astar = s2.astar;
        if (r.IPRINT > 0)
            fio::write(r.IUNIT, "(A,I3/A,G14.6,A,G14.6,A,G14.6)", " NSOL = ", r.nsol, " TNOSOL= ", r.tnosol,
                       "  TSTAR2 = ", s2.tstar, " TSTAR = ", r.tstar);
        return true;
    }
    // The angles are treated as a pair before they are weighted, since a mean taken across the
    // seam at pi could point the opposite way. The stored angles are turned back by a full circle
    // afterwards where they exceed pi.
    ANGESI(s1.astar, s2.astar);
    const float den = s1.xerr - s2.xerr;
    // Zero of the straight line through the two misses. Tension 100 with miss -4 and 75 with miss
    // 12 give (75 * -4 - 12 * 100) / -16 = 93.75.
    r.tstar = (s2.tstar * s1.xerr - s2.xerr * s1.tstar) / den;
    r.astar = frame::ANGPI((s1.xerr * s2.astar - s2.xerr * s1.astar) / den);
    if (s1.astar > plat::fm::pi_f) s1.astar -= plat::fm::two_pi_f;
    if (s2.astar > plat::fm::pi_f) s2.astar -= plat::fm::two_pi_f;
    if (r.IPRINT > 0)
        fio::write(r.IUNIT, "(A,I3/A,G14.6,A,G14.6,A,G14.6,A,G14.6)", " NSOL = ", r.nsol, " TSTAR1 = ",
                   s1.tstar, "  ASTAR1 = ", s1.astar * static_cast<float>(plat::fm::rad_to_deg), " TSTAR2 = ", s2.tstar, "  ASTAR2 = ",
                   s2.astar * static_cast<float>(plat::fm::rad_to_deg));
    // Two equal misses make den zero and the tension infinite or NaN; a NaN would pass the
    // comparison with tnosol, hence the separate test for a finite value.
    return !(r.tstar <= r.tnosol || !std::isfinite(r.tstar));
}

enum class Verdict { again, stop, failed };

// The shot of final iteration itx judged: accepted (or the iteration limit
// reached), failed, or the bracket of stop solutions updated for another.
Verdict judge_shot(FixRun& r, int itx, float xlim2, float prevmiss) {
    bool check_bracket = false;
    if (r.shot_status < 0 && r.shot_status > -10) {
        r.failure3();
        return Verdict::failed;
    }
    if (r.shot_status <= -10) {
        // Between two stop solutions a shot without a solution ends the run, as there is no rule
        // for shrinking that bracket. With one solution it merely raises the lower limit.
        if (r.nsol == 2) {
            r.failure3();
            return Verdict::failed;
        }
        r.tnosol = r.tstar;
        check_bracket = true;
    } else {
        const float xerr = r.xerr;
        r.last = {r.tstar, r.astar, xerr};
        // Besides the asked accuracy, a miss that has stopped improving is accepted within the
        // coarser xlim2. With smslin = 2000 that limit is 0.2, so a miss of 0.12 after one of 0.1
        // ends the iteration.
        if (std::fabs(xerr) <= r.xerlim || (prevmiss <= std::fabs(xerr) && std::fabs(xerr) <= xlim2)) {
            r.status = 0;
            return Verdict::stop;
        }
        // Running out of trials is a warning, not a failure: status 1 still leads to complete(),
        // so the configuration is filled in.
        if (itx == r.nshotx) {
            fio::write(r.IUNIT, "(/A/A/A/A,G14.6/A,G14.6/A,I6)", " ***** WARNING FROM ROUTINE CABFIX *****",
                       " SPECIFIED ACCURACY LIMIT IS NOT OBTAINED ", " FOR X-COORDINATE AT UPPER RISER END",
                       " SPECIFIED ERROR LIMIT : ", r.xerlim, " ERROR                 : ", std::fabs(xerr),
                       " NO OF ITERATIONS      : ", r.nshotx);
            r.status = 1;
            return Verdict::stop;
        }
        if (r.nsol == 2) {
            // When s1 lies on the same side as s2 or the new miss, s2 takes its place, leaving the
            // two latest shots. Otherwise s1 stays as the opposite side and its miss is scaled
            // down (the Pegasus rule) so that it does not hold the iteration back: -4 with s2 at
            // 12 and a new miss of 4 becomes -4 * 12 / 16 = -3.
            if (r.s1.xerr * r.s2.xerr >= 0.0f || r.s1.xerr * xerr >= 0.0f) r.s1 = r.s2;
            else r.s1.xerr = r.s1.xerr * r.s2.xerr / (r.s2.xerr + xerr);
            r.s2 = r.last;
        } else if (xerr <= 0.0f) {
            r.s2 = r.last;
            check_bracket = true;
        } else {
            // The new shot falls short while s2 went too far, so from here on interpolation
            // replaces halving.
            r.s1 = r.last;
            r.nsol = 2;
            r.izprt = 1;
        }
    }
    // The halving has no room left when the limits agree to about single precision, for instance a
    // gap of 2e-5 at a tension of 100. The trial count is tested here as well because shots
    // without a solution bypass the test above.
    if (check_bracket && (r.s2.tstar - r.tnosol <= 1.0e-7f * (r.tnosol + r.s2.tstar) || itx == r.nshotx)) {
        r.failure3();
        return Verdict::failed;
    }
    return Verdict::again;
}

// The final iteration from the stop solutions found.
Next final_iteration(FixRun& r) {
    // Puts the solution that went too far, or the one with the larger positive miss, into s1. The
    // start values of prevmiss and last are taken from s2.
    if (r.nsol == 2 && ((r.s2.xerr > r.s1.xerr && r.s1.xerr > 0.0f) || (r.s1.xerr > 0.0f && 0.0f > r.s2.xerr)))
        std::swap(r.s1, r.s2);
    if (r.IPRINT > 0) print_stop_solutions(r);
    const float xlim2 = r.L.smslin / 10000.0f;
    r.iastar = 1;
    // With one stop solution, shots without a configuration are a normal part of the halving; with
    // two, such a shot is an error that ends the run.
    r.izprt = r.nsol == 2 ? 1 : 0;
    int itx = 1;
    float prevmiss = std::fabs(r.s2.xerr);
    r.last = r.s2;
    while (true) {
        if (!next_trial(r)) {
            r.failure3();
            return Next::failed;
        }
        r.shoot();
        const Verdict v = judge_shot(r, itx, xlim2, prevmiss);
        if (v == Verdict::failed) return Next::failed;
        if (v == Verdict::stop) return Next::done;
        ++itx;
        prevmiss = std::fabs(r.xerr);
    }
}

// Completion: place the inner nodes that the free shots left out (also
// after the accuracy warning, so that every node carries a configuration).
void complete(FixRun& r) {
    const int status = r.status;
    // With current the segments are computed element by element and the inner nodes are already
    // set; the weight-only placement below would not include the drag.
    if (r.L.ncur > 0) {
        r.IERR = status;
        return;
    }
    if (status <= -10) {
        r.IERR = status;
        return;
    }
    if (status < 0) {
        r.fail_message(-1);
        r.IERR = -1;
        return;
    }
    int ierr = 0;
    // The weight-only shot may jump over a whole segment in one step, so its inner nodes still
    // have to be placed between the ends.
    GRVPOS(r.L, r.N, r.idir, r.RS.zwl, r.IUNIT, ierr);
    if (ierr != 0) {
        r.fail_message(-1);
        r.IERR = -1;
        return;
    }
    r.IERR = status;
}

}  // namespace

void CABFIX(const LineWork& L, const FixCtl& F, ShotInt& IS, ShotReal& RS, NodeView N, std::span<float> BOTWRK,
            const EndPoints& B, int IPRINT, int IUNIT, int& IERR) {
    // The initialisers follow the order of the members up to IERR; a member inserted before it
    // shifts them.
    FixRun r{L, IS, RS, N, BOTWRK, IPRINT, IUNIT, IERR};
    r.xerlim = std::fabs(F.xerlim);
    r.tstar0 = std::fabs(F.tstar0);
    r.astar0 = F.astar0;
    r.iastar = F.iastar != 0 ? 1 : 0;
    r.nshotx = F.nshotx;
    const int ibtang = IS.ibtang;
    r.idir = IS.idir;
    // Written back to the caller's RS, because CABLIN_D reads its limits from there.
    RS.zerlim = std::fabs(RS.zerlim);
    IERR = 0;
    if (!check_boundaries(r.nshotx, ibtang, r.idir, B, IUNIT, IERR)) return;
    const int idir = r.idir;
    // The line is shot from end 1 to end 2 for idir = 1 and the other way for any other value.
    r.xstart = idir == 1 ? B.x1 : B.x2;
    r.zstart = idir == 1 ? B.z1 : B.z2;
    r.xstop = idir == 1 ? B.x2 : B.x1;
    r.zstop = idir == 1 ? B.z2 : B.z1;
    if (IPRINT > 0)
        fio::write(IUNIT, "(/2A/8(A,G14.6/),A,I4)", " KEY PARAMETERS FOR GENERATION OF INTIAL", " CONFIGURATION :",
                   " XSTOP = ", r.xstop, " ZSTOP = ", r.zstop, " XSTART = ", r.xstart, " ZSTART = ", r.zstart,
                   " XERLIM = ", r.xerlim, " ZERLIM = ", RS.zerlim, " TSTAR0 = ", r.tstar0, " ASTAR0 = ",
                   r.astar0 * static_cast<float>(plat::fm::rad_to_deg), " IASTAR = ", r.iastar);

    Next next = decreasing_tension(r);
    if (next == Next::stage_b) next = increasing_tension(r);
    if (next == Next::final_iter) next = final_iteration(r);
    // IERR and the message were set where the failure arose; going on to complete() would
    // overwrite the code.
    if (next == Next::failed) return;
    complete(r);
}

}  // namespace linestatics::cat
