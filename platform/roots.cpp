// Roots of a function of one variable that may have no value at some points.
#include "platform/roots.hpp"

#include <algorithm>
#include <cmath>

namespace plat::roots {

bool close_bracket(const Function& f, float a, float fa, float b, float fb, float ftol, float ptol, float& p) {
    if (std::fabs(fb) <= ftol) {
        p = b;
        return true;
    }
    int side = 0;
    for (int it = 0; it < 80; ++it) {
        float m = (a * fb - b * fa) / (fb - fa);
        if (!std::isfinite(m) || (m - a) * (m - b) >= 0.0f) m = 0.5f * (a + b);
        float fm = f(m);
        if (!std::isfinite(fm)) {
            // No value inside the bracket: bisect, keeping an end that has one.
            m = 0.5f * (a + b);
            fm = f(m);
            if (!std::isfinite(fm)) return false;
        }
        p = m;
        if (std::fabs(fm) <= ftol || std::fabs(b - a) <= ptol) return true;
        if (fm * fb < 0.0f) {
            a = b;
            fa = fb;
            side = 0;
        } else {
            if (side == -1) fa *= 0.5f;
            side = -1;
        }
        b = m;
        fb = fm;
    }
    const float fp = f(p);
    if (std::fabs(fp) <= 10.0f * ftol) return true;
    // A bracket closed to two neighbouring numbers holds the root as
    // closely as the numbers can: the end of the two with the smaller value
    // (the last point evaluated), where the values change sign.
    if (std::nextafter(a, b) != b || !(std::isfinite(fp) && p == b)) return false;
    const float fe = f(a);
    if (!(std::isfinite(fe) && fe * fp <= 0.0f)) {
        (void)f(p);
        return false;
    }
    if (std::fabs(fe) <= std::fabs(fp)) {
        p = a;
        return true;
    }
    (void)f(p);
    return true;
}

namespace {

// Where the scan of find_root stands on each side of its start: the
// farthest point with a value (and that value), and the step from which the
// side is scanned (-1: the side is done, at the range's edge).
// With GAPS_HOLD_NONE, the stretch beyond the farthest point with a value
// that the halvings so far have closed in through, from a point without a
// value to the nearest they found (NaN: none), and the last point passed
// over as lying in it (NaN: none since the last evaluation).
struct Sides {
    float last[2] = {0.0f, 0.0f}, flast[2] = {0.0f, 0.0f};
    int from[2] = {0, 0};
    bool gaps_hold_none = false;
    float gap_lo[2] = {std::nanf(""), std::nanf("")}, gap_hi[2] = {std::nanf(""), std::nanf("")};
    float passed = std::nanf("");
};

// A change of sign: F(A) = FA and F(B) = FB (FB within the tolerance, or of
// the other sign).
struct Bracket {
    float a = 0.0f, fa = 0.0f, b = 0.0f, fb = 0.0f;
};

// One scan outward from A0 (F(A0) = FA0) on both sides in turn, in steps
// doubling from a thousandth of the range, each side from the step SIDES
// gives.  At a point without a value the edge of the values before it is
// closed in on by halving, since the root may lie just before it.  The
// first scan (PAST_GAPS false) stops there on that side and leaves in SIDES
// the step after it, from which a second scan goes on past such gaps (F may
// have values again beyond one).  The first scan brackets a change of sign
// from A0, the second from the side's last point with a value, so that its
// bracket holds no gap found on the way.  With SIDES' gaps_hold_none, a
// halving point inside a stretch an earlier halving closed in through is
// taken to have no value without evaluating F there: such a gap is not
// probed twice.  True with the bracket found.
bool scan(const Function& f, float lo, float hi, float a0, float fa0, float ftol, bool past_gaps, Sides& s,
          Bracket& br) {
    const float range = hi - lo;
    // A point with a value: true when it closes a bracket.
    const auto take = [&](int side, float q, float fq) {
        if (std::fabs(fq) > ftol && fq * fa0 >= 0.0f) return false;
        br = past_gaps ? Bracket{s.last[side], s.flast[side], q, fq} : Bracket{a0, fa0, q, fq};
        return true;
    };
    bool open[2] = {s.from[0] >= 0, s.from[1] >= 0};
    for (int k = 0; k < 12; ++k) {
        const float d = range * std::ldexp(1.0f, k - 10);
        for (int side = 0; side < 2; ++side) {
            if (!open[side] || k < s.from[side]) continue;
            float q = a0 + (side == 0 ? d : -d);
            const bool edge = q >= hi || q <= lo;
            if (edge) {
                q = q >= hi ? hi : lo;
                open[side] = false;
                s.from[side] = -1;
            }
            const float fq = f(q);
            s.passed = std::nanf("");
            if (std::isfinite(fq)) {
                if (take(side, q, fq)) return true;
                s.last[side] = q;
                s.flast[side] = fq;
                s.gap_lo[side] = s.gap_hi[side] = std::nanf("");
                continue;
            }
            const float glo = s.gap_lo[side], ghi = s.gap_hi[side];
            const auto in_gap = [&](float m) { return m >= glo && m <= ghi; };
            float bad = q;
            for (int h = 0; h < 10; ++h) {
                const float m = 0.5f * (s.last[side] + bad);
                if (s.gaps_hold_none && in_gap(m)) {
                    bad = m;
                    s.passed = m;
                    continue;
                }
                const float fm = f(m);
                s.passed = std::nanf("");
                if (!std::isfinite(fm)) {
                    bad = m;
                    continue;
                }
                if (take(side, m, fm)) return true;
                s.last[side] = m;
                s.flast[side] = fm;
            }
            // The stretch closed in through, joined to the one before
            // where they meet.
            float lo_new = std::min(bad, q), hi_new = std::max(bad, q);
            if (lo_new <= ghi && hi_new >= glo) {
                lo_new = std::min(lo_new, glo);
                hi_new = std::max(hi_new, ghi);
            }
            s.gap_lo[side] = lo_new;
            s.gap_hi[side] = hi_new;
            if (!past_gaps) {
                open[side] = false;
                if (!edge) s.from[side] = k + 1;
            }
        }
    }
    return false;
}

}  // namespace

bool find_root(const Function& f, float lo, float hi, float p0, float f0, float ftol, float ptol, float& p,
               Gaps gaps) {
    p = p0;
    if (std::isfinite(f0) && std::fabs(f0) <= ftol) return true;
    float a = p0, fa = f0;
    const float range = hi - lo;
    // A start without a value: the nearest point that has one.
    if (!std::isfinite(fa)) {
        for (int k = 0; k < 12 && !std::isfinite(fa); ++k) {
            const float d = range * std::ldexp(1.0f, k - 11);
            for (const float q : {p0 + d, p0 - d}) {
                if (q < lo || q > hi) continue;
                const float fq = f(q);
                if (std::isfinite(fq)) {
                    a = q;
                    fa = fq;
                    break;
                }
            }
        }
        if (!std::isfinite(fa)) return false;
        if (std::fabs(fa) <= ftol) {
            p = a;
            return true;
        }
    }
    Sides sides;
    sides.gaps_hold_none = gaps == Gaps::hold_none;
    sides.last[0] = sides.last[1] = a;
    sides.flast[0] = sides.flast[1] = fa;
    Bracket br;
    if (!scan(f, lo, hi, a, fa, ftol, false, sides, br) && !scan(f, lo, hi, a, fa, ftol, true, sides, br)) {
        // The caller's state is that of the last point the scan came to,
        // as it would be had F been evaluated at each point passed over.
        if (!std::isnan(sides.passed)) (void)f(sides.passed);
        return false;
    }
    if (std::fabs(br.fb) <= ftol) {
        p = br.b;
        return true;
    }
    return close_bracket(f, br.a, br.fa, br.b, br.fb, ftol, ptol, p);
}

}  // namespace plat::roots
