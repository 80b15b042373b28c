// Roots of a function of one variable that may have no value at some points.
#include "platform/roots.hpp"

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
    return std::fabs(f(p)) <= 10.0f * ftol;
}

namespace {

// Where the scan of find_root stands on each side of its start: the
// farthest point with a value (and that value), and the step after a point
// without a value inside the range at which the scan stopped there (-1:
// the side ended at the range's edge, or is still open).
struct Sides {
    float last[2] = {0.0f, 0.0f}, flast[2] = {0.0f, 0.0f};
    int resume[2] = {-1, -1};
};

// The scan of find_root continued past the points without a value at which
// it stopped, where it found no change of sign: F may have none on a
// stretch of its unknown and values again beyond it (a configuration that
// does not exist while a buoy lies on the seabed, and exists again once the
// line rests farther on), and the root may lie beyond that gap.  Each side
// goes on from its last point with a value; a change of sign is closed
// from there, so the bracket holds no gap found on the way.
bool find_past_gaps(const Function& f, float lo, float hi, float a0, float fa0, Sides& s, float ftol, float ptol,
                    float& p) {
    const float range = hi - lo;
    bool open[2] = {s.resume[0] >= 0, s.resume[1] >= 0};
    for (int k = 0; k < 12; ++k) {
        const float d = range * std::ldexp(1.0f, k - 10);
        for (int side = 0; side < 2; ++side) {
            if (!open[side] || k < s.resume[side]) continue;
            float q = a0 + (side == 0 ? d : -d);
            if (q >= hi || q <= lo) {
                q = q >= hi ? hi : lo;
                open[side] = false;
            }
            const float fq = f(q);
            if (std::isfinite(fq)) {
                if (std::fabs(fq) <= ftol) {
                    p = q;
                    return true;
                }
                if (fq * fa0 < 0.0f) return close_bracket(f, s.last[side], s.flast[side], q, fq, ftol, ptol, p);
                s.last[side] = q;
                s.flast[side] = fq;
                continue;
            }
            // No value: the edge of the values before the gap, where the
            // root may lie; then on beyond it.
            float ok = s.last[side], fok = s.flast[side], bad = q;
            for (int h = 0; h < 10; ++h) {
                const float m = 0.5f * (ok + bad);
                const float fm = f(m);
                if (!std::isfinite(fm)) {
                    bad = m;
                    continue;
                }
                if (std::fabs(fm) <= ftol) {
                    p = m;
                    return true;
                }
                if (fm * fa0 < 0.0f) return close_bracket(f, ok, fok, m, fm, ftol, ptol, p);
                ok = m;
                fok = fm;
            }
            s.last[side] = ok;
            s.flast[side] = fok;
        }
    }
    return false;
}

}  // namespace

bool find_root(const Function& f, float lo, float hi, float p0, float f0, float ftol, float ptol,
               float& p) {
    p = p0;
    if (std::isfinite(f0) && std::fabs(f0) <= ftol) return true;
    float a = p0, fa = f0, b = 0.0f, fb = 0.0f;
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
    bool have = false;
    const float a0 = a, fa0 = fa;
    Sides sides;
    sides.last[0] = sides.last[1] = a0;
    sides.flast[0] = sides.flast[1] = fa0;
    bool open[2] = {true, true};
    // A point of the scan: true when it closes a bracket with the start.
    auto take = [&](float q, float fq) {
        if (std::fabs(fq) <= ftol) {
            p = q;
            b = q;
            fb = fq;
            have = true;
            return true;
        }
        if (fq * fa0 < 0.0f) {
            b = q;
            fb = fq;
            have = true;
            return true;
        }
        return false;
    };
    for (int k = 0; k < 12 && !have; ++k) {
        const float d = range * std::ldexp(1.0f, k - 10);
        for (int side = 0; side < 2 && !have; ++side) {
            if (!open[side]) continue;
            float q = a0 + (side == 0 ? d : -d);
            if (q >= hi) {
                q = hi;
                open[side] = false;
            }
            if (q <= lo) {
                q = lo;
                open[side] = false;
            }
            const float fq = f(q);
            if (std::isfinite(fq)) {
                sides.last[side] = q;
                sides.flast[side] = fq;
                if (take(q, fq)) break;
                continue;
            }
            // No value: close in on the edge of the values on this side.
            const bool inside = open[side];
            open[side] = false;
            float ok = sides.last[side], fok = sides.flast[side], bad = q;
            for (int h = 0; h < 10; ++h) {
                const float m = 0.5f * (ok + bad);
                const float fm = f(m);
                if (std::isfinite(fm)) {
                    if (take(m, fm)) break;
                    ok = m;
                    fok = fm;
                } else {
                    bad = m;
                }
            }
            sides.last[side] = ok;
            sides.flast[side] = fok;
            // Values may come again beyond a gap inside the range.
            if (inside) sides.resume[side] = k + 1;
        }
    }
    if (have) {
        if (std::fabs(fb) <= ftol) return true;
        return close_bracket(f, a0, fa0, b, fb, ftol, ptol, p);
    }
    return find_past_gaps(f, lo, hi, a0, fa0, sides, ftol, ptol, p);
}

}  // namespace plat::roots
