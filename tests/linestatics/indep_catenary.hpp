// An elastic catenary of several segments with point forces at the joints,
// resting on a straight seabed wherever it would otherwise pass below it,
// written from the equilibrium of the line alone (no part of the program's
// statics).  The tests hold the program's line statics against it.
//
// The frame: x horizontal from the anchor towards the fairlead, z upward
// from the anchor.  The seabed is the straight line z = x tan(slope) through
// the anchor: a positive slope rises towards the fairlead (the anchor is its
// low end), a negative one falls.
//
// The model:
// - Each suspended piece of segment is the closed-form elastic catenary of
//   its horizontal force H and vertical forces at its ends (weight w per
//   unstretched length, axial stiffness EA, no current: the horizontal
//   force is constant along a suspended span).
// - A buoy (or clump weight, negative lift) at a joint lowers the vertical
//   force of the line above it by its net upward force, a function of its
//   height above the anchor.  A buoy never lies on the seabed (it would
//   float up).  A clump may: fully on a grounded stretch, the seabed takes
//   its weight's normal part; at the end of a grounded stretch, as a point
//   contact at a kink, it takes a reaction N between 0 (the clump hanging)
//   and W cos(slope) (the line tangent to the seabed on both sides).
// - The line touches the seabed only tangentially (or at a clump's kink):
//   a grounded stretch from the anchor (or the anchor lifted, its line
//   leaving at any angle steeper than the seabed), and any number of further
//   stretches whose ends are tangent points (or clump kinks).  No part of
//   the line passes below the seabed.
// - Along the stretch grounded from the anchor the tension falls towards
//   the anchor by w (sin(slope) + mu cos(slope)) per unstretched length, and
//   by W (sin(slope) + mu cos(slope)) at a clump lying on it (mu N at one
//   resting as a point contact); it is cut at zero: the anchor then takes
//   nothing.  (A negative slope steeper than the friction angle makes the
//   tension grow towards the anchor.)  Heights of clumps on that stretch
//   are taken at their unstretched places along the seabed.
// - On every other grounded stretch the line slides freely (no friction):
//   its tension changes only by the weight's component along the slope, w
//   sin(slope) per length; such a stretch whose tension would fall to zero
//   is no configuration.  The horizontal force of the span after a further
//   stretch therefore differs from the one before it on a slope.
// - Lengths on the seabed stretch by T / EA like the suspended ones.
// - A piece lighter than water (negative weight, a floating rope) never lies
//   on the seabed: no stretch reaches into it.  Its vertical force falls
//   along it going up, so it arches; a clump at its lower end may rest on
//   the seabed as a point contact at a kink, the floating piece rising from
//   it.  Past its upper end the heavy line's vertical force grows again from
//   where the arch left it, so another dip may follow there: such a joint
//   starts a region of its own, as a buoy does.
// - Line lifted above the water surface (a strong buoy's doing) weighs its
//   weight in air there; a buoy's lift stays the function it is given.
//
// The solution: a walk from the anchor with closed-form pieces.  Its
// unknowns are the horizontal force H1 of the first suspended span, the
// measure a of the stretch at the anchor (the length grounded there, with
// an interval of reactions at each clump it reaches; negative: the anchor
// lifted with a vertical force of -a w above the tangent one), and one
// measure per further stretch.  For a given H1 they are fixed in turn by
// one condition each: the last one by the fairlead's height, every other one
// by the next dip just touching the seabed.  Between two buoys the vertical
// force only grows, so the height above the seabed has at most one dip
// there: a further stretch is known by the buoy whose dip it fills.  All
// these are bracketed one-dimensional root finds; the span fixes H1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace indep {

struct Piece {
    double length = 0.0;  ///< unstretched, m
    double w = 0.0;       ///< weight in water, N/m (negative: lighter than water)
    double ea = 0.0;      ///< axial stiffness, N
    /// Net upward force of the buoy at the lower end (N, negative: a clump
    /// weight) as a function of its height above the anchor; none when empty.
    std::function<double(double)> lift;
    double w_air = 0.0;  ///< weight in air, N/m, above the water surface (0: w)
};

struct Seabed {
    double slope = 0.0;  ///< rad, positive: rising from the anchor towards the fairlead
    double mu = 0.0;     ///< friction coefficient of the stretch grounded from the anchor
    /// Height of the water surface above the anchor (the anchor's depth);
    /// line above it weighs its weight in air.
    double surface = std::numeric_limits<double>::infinity();
};

/// Bisection for a root of an increasing (INC) or decreasing function.
inline double bisect(const std::function<double(double)>& f, double a, double b, bool inc) {
    for (int i = 0; i < 90; ++i) {
        const double m = 0.5 * (a + b);
        if ((f(m) < 0.0) == inc) a = m;
        else b = m;
    }
    return 0.5 * (a + b);
}

/// A root of F in [a, b] where FA = F(a) and FB = F(b) differ in sign
/// (Brent's method: inverse quadratic interpolation, secant steps and
/// bisection, always inside the bracket), to XTOL.
inline double root(const std::function<double(double)>& f, double a, double b, double fa, double fb, double xtol) {
    if (fa == 0.0) return a;
    if (fb == 0.0) return b;
    double c = a, fc = fa, d = b - a, e = d;
    for (int it = 0; it < 300; ++it) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = b - a;
            e = d;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2.0 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 0.5 * xtol;
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol || fb == 0.0) return b;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                const double qa = fa / fc, r = fb / fc;
                p = s * (2.0 * xm * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            else p = -p;
            if (2.0 * p < std::min(3.0 * xm * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (xm > 0.0 ? tol : -tol);
        fb = f(b);
        if (std::isnan(fb)) return std::numeric_limits<double>::quiet_NaN();
    }
    return b;
}

/// A root of F in [a, b] as root() finds it, where F may have no value
/// (NaN) at some points between: where root() meets one, the first pair of
/// neighbouring points with values of opposite signs in a scan of 400 steps
/// from A brackets the root instead (NaN where the root lies where F has no
/// value).
inline double root_past_gaps(const std::function<double(double)>& f, double a, double b, double fa, double fb,
                             double xtol) {
    const double r = root(f, a, b, fa, fb, xtol);
    if (!std::isnan(r)) return r;
    double xp = a, fp = fa;
    for (int i = 1; i <= 400; ++i) {
        const double x = i == 400 ? b : a + (b - a) * i / 400.0;
        const double fx = i == 400 ? fb : f(x);
        if (std::isnan(fx)) continue;
        if (fx == 0.0) return x;
        if ((fx > 0.0) != (fp > 0.0)) return root(f, xp, x, fp, fx, xtol);
        xp = x;
        fp = fx;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

/// Span DX, rise DZ and upper vertical force VT of a suspended elastic
/// catenary piece of length L from the vertical force VB at its lower end
/// (the upward component of the tension the part above exerts).
inline void piece(double H, double w, double ea, double L, double vb, double& dx, double& dz, double& vt) {
    vt = vb + w * L;
    dx = (H / w) * (std::asinh(vt / H) - std::asinh(vb / H)) + H * L / ea;
    auto rise = [&](double v) { return (H / w) * std::sqrt(1.0 + (v / H) * (v / H)) + v * v / (2.0 * w * ea); };
    dz = rise(vt) - rise(vb);
}

/// A further contact: it fills the dip after the buoy at the lower end of
/// piece JOINT, with MEASURE of line laid from the dip's lowest point (at a
/// clump's kink, first an interval of reactions).
struct Contact {
    std::size_t joint = 0;
    double measure = 0.0;
};

/// A part of the line on the seabed: material from the anchor S0..S1, ends
/// (X0, Z0)..(X1, Z1), the reactions of clumps resting at kinks at its ends
/// (a point contact has S0 == S1).
struct Stretch {
    double s0 = 0.0, s1 = 0.0, x0 = 0.0, z0 = 0.0, x1 = 0.0, z1 = 0.0, reaction = 0.0;
};

/// The stretch of free line after the buoy at joint JOINT up to the next buoy
/// (or the fairlead), not held by a contact: its lowest height above the
/// seabed CLEAR, and whether that is a dip (a local minimum a contact could
/// fill) rather than its end.
struct Region {
    std::size_t joint = 0;
    bool dip = false;
    double clear = 0.0;
};

struct Shape {
    double x = 0.0, z = 0.0;  ///< the upper end
    double h = 0.0, v = 0.0;  ///< horizontal and vertical force at the upper end
    double h1 = 0.0;          ///< horizontal force of the first suspended span
    double tanchor = 0.0;     ///< tension at the anchor
    double length = 0.0;      ///< unstretched length of the line
    double grounded = 0.0;    ///< unstretched length on the seabed
    double clearance = 1e30;  ///< lowest height above the seabed of the suspended parts
    bool valid = true;
    const char* why = "";  ///< why not valid
    /// The largest measure of the anchor's stretch (index 0) and of each
    /// further contact before it would reach a buoy, the fairlead, or (on a
    /// falling seabed) a slack grounded tension.
    std::vector<double> limit;
    std::vector<double> xjoint, zjoint;  ///< ends of the pieces: 0 the anchor, n the upper end
    std::vector<Region> regions;
    std::vector<Stretch> stretches;
    double tension() const { return std::hypot(h, v); }
    double suspended() const { return length - grounded; }
};

namespace detail {

struct State {
    std::size_t k = 0;  ///< piece
    double s = 0.0;     ///< material position inside it
    double x = 0.0, z = 0.0, h = 0.0, v = 0.0;
};

/// The material position of the lower end of piece K.
inline double joint_at(const std::vector<Piece>& p, std::size_t k) {
    double s = 0.0;
    for (std::size_t i = 0; i < k; ++i) s += p[i].length;
    return s;
}

/// The weight per metre by which the seabed's reaction on a clump at the
/// lower end of piece Q is measured (as metres of Q lying on the seabed):
/// Q's own weight, or a kilonewton a metre for a piece that floats.
inline double kink_scale(const Piece& q) { return q.w > 0.0 ? q.w : 1000.0; }

/// The weight of the line, its floating pieces counted by their lift: the
/// scale of its forces.
inline double weight_scale(const std::vector<Piece>& p) {
    double wt = 0.0;
    for (const Piece& q : p) wt += std::fabs(q.w) * q.length;
    return wt;
}

inline double lift_at(const std::vector<Piece>& p, std::size_t j, double z) {
    return j > 0 && j < p.size() && p[j].lift ? p[j].lift(z) : 0.0;
}

/// Walks the suspended piece Q from A (horizontal force A.h) for at most
/// LEN, stopping where the vertical force reaches VSTOP when it starts below
/// it (REACHED then says so); the weight is Q.w under the water surface ZS
/// and the weight in air above it.  Returns the length walked.
inline double advance(const Piece& q, double zs, State& A, double len, double vstop, bool& reached) {
    const double wa = q.w_air > 0.0 ? q.w_air : q.w;
    double walked = 0.0;
    reached = false;
    for (int guard = 0; guard < 8 && walked < len; ++guard) {
        const bool above = A.z > zs || (A.z == zs && A.v > 0.0);
        const double w = above ? wa : q.w;
        double l = len - walked;
        bool stop = false;
        if (A.v < vstop && A.v + w * l >= vstop) {
            l = (vstop - A.v) / w;
            stop = true;
        }
        // The first crossing of the surface inside l: z falls while the
        // vertical force is negative and rises after.
        double cross = -1.0;
        if (std::isfinite(zs)) {
            auto g = [&](double x) {
                double dx, dz, vt;
                piece(A.h, w, q.ea, x, A.v, dx, dz, vt);
                return A.z + dz - zs;
            };
            const double xv = -A.v / w, xtol = 1e-12 * std::max(1.0, l);
            if (above && xv > 0.0) {
                const double e = std::min(xv, l), ge = g(e);
                if (ge < 0.0) cross = root(g, 0.0, e, A.z - zs, ge, xtol);
            } else if (!above && w < 0.0) {
                // A floating piece rises while its vertical force is
                // positive and falls after: its highest point inside l.
                const double e = std::clamp(xv, 0.0, l), ge = g(e);
                if (ge > 0.0 && e > 0.0) cross = root(g, 0.0, e, A.z - zs, ge, xtol);
            } else if (!above) {
                const double b = std::max(xv, 0.0);
                if (b < l) {
                    const double gl = g(l), gb = g(b);
                    if (gl > 0.0 && gb <= 0.0) cross = root(g, b, l, gb, gl, xtol);
                }
            }
        }
        const bool crossed = cross > 0.0 && cross < l;
        const double step = crossed ? cross : l;
        double dx, dz, vt;
        piece(A.h, w, q.ea, step, A.v, dx, dz, vt);
        A.x += dx;
        A.z = crossed ? zs : A.z + dz;
        A.v = stop && !crossed ? vstop : vt;
        A.s += step;
        walked += step;
        if (stop && !crossed) {
            reached = true;
            return walked;
        }
    }
    return walked;
}

/// Lays line on the frictionless seabed from state A (on the seabed, with
/// the tension T along it) for the measure BUDGET; returns false when the
/// stretch would reach a buoy or the upper end, or its tension fall to zero
/// (USED then holds the measure at which it does).  On success A is the
/// lift-off (tangent, or a clump's kink with the reaction N).
inline bool lay(const std::vector<Piece>& p, const Seabed& bed, State& A, double T, double budget, double& used,
                double& material, double& N, Shape& s) {
    const double cb = std::cos(bed.slope), sb = std::sin(bed.slope);
    used = 0.0;
    material = 0.0;
    N = 0.0;
    for (;;) {
        const Piece& q = p[A.k];
        if (q.w <= 0.0) return false;  // a floating piece lifts off the seabed
        const double rem = q.length - A.s, r = q.w * sb;
        const double take = std::min(rem, budget - used);
        if (r < 0.0 && T + r * take <= 0.0) {
            used += -T / r;
            return false;
        }
        const double tend = T + r * take;
        const double st = take + 0.5 * (T + tend) * take / q.ea;
        A.x += st * cb;
        A.z += st * sb;
        A.s += take;
        used += take;
        material += take;
        T = tend;
        if (used >= budget) {
            A.h = T * cb;
            A.v = T * sb;
            return true;
        }
        s.xjoint[A.k + 1] = A.x;
        s.zjoint[A.k + 1] = A.z;
        if (A.k + 1 == p.size()) return false;  // the upper end on the seabed
        const double F = lift_at(p, A.k + 1, A.z);
        if (F > 0.0) return false;  // a buoy held down by nothing
        if (F < 0.0) {
            const double W = -F, wn = kink_scale(p[A.k + 1]), span = W * cb / wn;
            if (budget - used < span) {
                N = (budget - used) * wn;
                used = budget;
                A.k += 1;
                A.s = 0.0;
                A.h = T * cb + N * sb;
                A.v = T * sb + W - N * cb;
                return true;
            }
            used += span;
            T += W * sb;
            if (T <= 0.0) return false;
        }
        A.k += 1;
        A.s = 0.0;
    }
}

/// Tension along a piece of the anchor's stretch going down LEN from the
/// tension T, falling by R per length and cut at zero; returns the
/// stretched length.
inline double down(double& T, double len, double R, double ea) {
    const double tb = T - R * len;
    double integral;
    if (tb >= 0.0) integral = 0.5 * (T + tb) * len;
    else integral = 0.5 * T * (T / R);  // R > 0 here: zero from T / R below the top
    T = std::max(tb, 0.0);
    return len + integral / ea;
}

}  // namespace detail

/// The line from the anchor with the first suspended span's horizontal
/// force H1, the anchor's measure A and the further contacts CS (in the
/// order of their buoys).
inline Shape walk(const std::vector<Piece>& p, const Seabed& bed, double H1, double a,
                  const std::vector<Contact>& cs) {
    using detail::State;
    const double cb = std::cos(bed.slope), sb = std::sin(bed.slope), tb = std::tan(bed.slope);
    const std::size_t n = p.size();
    Shape s;
    s.h1 = H1;
    s.xjoint.assign(n + 1, 0.0);
    s.zjoint.assign(n + 1, 0.0);
    for (const Piece& q : p) s.length += q.length;
    auto fail = [&](const char* why) {
        s.valid = false;
        s.why = why;
        return s;
    };
    // The anchor's stretch: its limit, then its lift-off.
    {
        double m = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double F = detail::lift_at(p, j, detail::joint_at(p, j) * sb);
            if (F > 0.0) break;
            if (F < 0.0) m += -F * cb / detail::kink_scale(p[j]);
            if (p[j].w <= 0.0) break;
            m += p[j].length;
        }
        s.limit.push_back(m);
    }
    State A;
    A.h = H1;
    if (a <= 0.0) {
        A.v = H1 * tb - a * p[0].w;
        s.tanchor = std::hypot(A.h, A.v);
    } else {
        double m = 0.0, N = 0.0, W = 0.0;
        bool at_joint = false, found = false;
        std::size_t j = 0;
        double sl = 0.0;
        for (j = 0; j < n; ++j) {
            const double F = detail::lift_at(p, j, detail::joint_at(p, j) * sb);
            if (F > 0.0) return fail("the anchor's stretch reaches a buoy");
            if (F < 0.0) {
                const double span = -F * cb / detail::kink_scale(p[j]);
                if (a < m + span) {
                    at_joint = true;
                    W = -F;
                    N = (a - m) * detail::kink_scale(p[j]);
                    found = true;
                    break;
                }
                m += span;
            }
            if (p[j].w <= 0.0) return fail("the anchor's stretch reaches a floating piece");
            if (a < m + p[j].length) {
                sl = a - m;
                found = true;
                break;
            }
            m += p[j].length;
        }
        if (!found) return fail("the whole line on the seabed");
        double T;
        if (at_joint) {
            const double tsum = (H1 - N * sb) / cb;
            if (tsum < 0.0) return fail("a clump's reaction above the line's pull");
            T = std::max(0.0, tsum - bed.mu * N);
            const double f = tsum - T;
            A.v = T * sb + W - N * cb + f * sb;
        } else {
            T = H1 / cb;
            A.v = H1 * tb;
        }
        // Down to the anchor: the stretched lengths of the grounded parts.
        const double fr = sb + bed.mu * cb;
        std::vector<double> len(n, 0.0);
        if (!at_joint) len[j] = detail::down(T, sl, p[j].w * fr, p[j].ea);
        for (std::size_t i = j; i-- > 0;) {
            if (!(at_joint && i + 1 == j)) {
                const double F = detail::lift_at(p, i + 1, detail::joint_at(p, i + 1) * sb);
                if (F < 0.0) T = std::max(0.0, T - (-F) * fr);
            }
            len[i] = detail::down(T, p[i].length, p[i].w * fr, p[i].ea);
        }
        s.tanchor = T;
        double l = 0.0;
        for (std::size_t i = 0; i < j; ++i) {
            l += len[i];
            s.xjoint[i + 1] = l * cb;
            s.zjoint[i + 1] = l * sb;
        }
        l += len[j];
        A.k = j;
        A.s = sl;
        A.x = l * cb;
        A.z = l * sb;
        s.grounded += detail::joint_at(p, j) + sl;
        s.stretches.push_back({0.0, detail::joint_at(p, j) + sl, 0.0, 0.0, A.x, A.z, N});
    }
    // The free line, with the further contacts where their dips are.
    std::size_t ci = 0;
    bool in_region = false;  // after a buoy, not yet filled by a contact
    std::size_t region = 0;
    bool rdip = false;
    double rmin = 1e30;
    auto clear = [&](double x, double z) { return z - x * tb; };
    auto contact_here = [&]() { return in_region && ci < cs.size() && cs[ci].joint == region; };
    // A contact from the dip at A (tangent: NONE < 0, else the clump's weight
    // W at the joint A.k with the vertical force VB below it).
    auto place = [&](double W, double vb) -> bool {
        const double g = cs[ci].measure;
        Stretch st{detail::joint_at(p, A.k) + A.s, 0.0, A.x, A.z, 0.0, 0.0, 0.0};
        // Where the line lies tangent to the seabed: at once, or at a clump
        // past the reaction at which the line above it is tangent.
        State start = A;
        double limit = 0.0, span = 0.0, nmax = 0.0;
        if (W > 0.0) {
            nmax = cb * (vb + W - A.h * tb);
            span = nmax / detail::kink_scale(p[A.k]);
            start.h = A.h + nmax * sb;
            limit = span;
        }
        const double T = start.h / cb;
        {
            State probe = start;
            Shape scratch;
            scratch.xjoint = s.xjoint;
            scratch.zjoint = s.zjoint;
            double pu = 0.0, pm = 0.0, pn = 0.0;
            (void)detail::lay(p, bed, probe, T, 1e300, pu, pm, pn, scratch);
            limit += pu;
        }
        s.limit.push_back(limit);
        double material = 0.0, N = 0.0;
        if (W > 0.0 && g < span) {
            // A point contact at the clump.
            N = g * detail::kink_scale(p[A.k]);
            A.v = vb + W - N * cb;
            A.h += N * sb;
        } else {
            A = start;
            double used = 0.0;
            if (!detail::lay(p, bed, A, T, g - span, used, material, N, s)) return false;
            N += nmax;  // the clump at its lower end
        }
        s.grounded += material;
        st.s1 = st.s0 + material;
        st.x1 = A.x;
        st.z1 = A.z;
        st.reaction = N;
        s.stretches.push_back(st);
        ++ci;
        in_region = false;
        return true;
    };
    while (A.k < n) {
        const Piece& q = p[A.k];
        const double rem = q.length - A.s;
        if (rem > 0.0) {
            const double vtan = A.h * tb;
            bool reached = false;
            if (A.v < vtan) {
                (void)detail::advance(q, bed.surface, A, rem, vtan, reached);
                if (reached) {
                    // The lowest point relative to the seabed inside this piece.
                    const double c = clear(A.x, A.z);
                    s.clearance = std::min(s.clearance, c);
                    if (contact_here()) {
                        if (!place(-1.0, 0.0)) return fail("a further stretch reaches a buoy, the fairlead or slack");
                        continue;
                    }
                    rdip = true;
                    rmin = std::min(rmin, c);
                }
            }
            if (A.s < q.length)
                (void)detail::advance(q, bed.surface, A, q.length - A.s, -std::numeric_limits<double>::infinity(),
                                      reached);
            A.s = q.length;
            const double c = clear(A.x, A.z);
            s.clearance = std::min(s.clearance, c);
            rmin = std::min(rmin, c);
        }
        s.xjoint[A.k + 1] = A.x;
        s.zjoint[A.k + 1] = A.z;
        if (A.k + 1 == n) break;
        const double F = detail::lift_at(p, A.k + 1, A.z);
        if (q.w < 0.0 && F <= 0.0) {
            // Past a floating piece the vertical force grows again from
            // where its arch left it: a region of its own.
            if (contact_here()) return fail("a contact's dip lies at the end of a floating piece");
            if (in_region) s.regions.push_back({region, rdip, rmin});
            in_region = true;
            region = A.k + 1;
            rdip = false;
            rmin = clear(A.x, A.z);
        }
        if (F > 0.0) {
            if (contact_here()) return fail("a contact's dip lies at the next buoy");
            if (in_region) s.regions.push_back({region, rdip, rmin});
            in_region = true;
            region = A.k + 1;
            rdip = false;
            rmin = clear(A.x, A.z);
            A.v -= F;
        } else if (F < 0.0) {
            const double W = -F, vtan = A.h * tb;
            if (A.v < vtan && A.v + W >= vtan) {
                if (contact_here()) {
                    const double vb = A.v;
                    A.k += 1;
                    A.s = 0.0;
                    if (!place(W, vb)) return fail("a further stretch reaches a buoy, the fairlead or slack");
                    continue;
                }
                rdip = true;
            }
            A.v += W;
        }
        A.k += 1;
        A.s = 0.0;
    }
    if (contact_here()) return fail("a contact's dip lies at the upper end");
    if (in_region) s.regions.push_back({region, rdip, rmin});
    if (ci < cs.size()) return fail("a contact's buoy not reached");
    s.x = A.x;
    s.z = A.z;
    s.h = A.h;
    s.v = A.v;
    return s;
}

/// The configuration whose first suspended span has the horizontal force H1
/// and whose upper end stands HEIGHT above the anchor.  False when there is
/// none.
inline bool solve_at_force(const std::vector<Piece>& p, const Seabed& bed, double H1, double height, Shape& out) {
    const double wt = detail::weight_scale(p);
    std::vector<Contact> cs;
    double a = 0.0;
    double lo = -(50.0 * wt + 50.0 * H1) / p[0].w;
    double hi = walk(p, bed, H1, 0.0, cs).limit[0];
    hi -= 1e-9 * std::max(1.0, hi);
    const double tol = 1e-7;  // m of height
    for (std::size_t stage = 0; stage <= p.size(); ++stage) {
        auto set = [&](double v) {
            if (stage == 0) a = v;
            else cs.back().measure = v;
        };
        auto top = [&](double v) {
            set(v);
            const Shape t = walk(p, bed, H1, a, cs);
            return t.valid ? t.z - height : std::numeric_limits<double>::quiet_NaN();
        };
        const double flo = top(lo), fhi = top(hi);
        if (!(flo >= 0.0) || std::isnan(fhi)) return false;
        const double xtol = 1e-12 * std::max(1.0, hi - lo);
        const double ph = fhi > 0.0 ? hi : root_past_gaps(top, lo, hi, flo, fhi, xtol);
        if (std::isnan(ph)) return false;
        set(ph);
        const Shape s = walk(p, bed, H1, a, cs);
        if (!s.valid) return false;
        // The dip that can be lifted clear last fixes this measure.
        double best = std::numeric_limits<double>::infinity();
        std::size_t joint = 0;
        for (const Region& r : s.regions) {
            if (!r.dip || r.clear >= -tol) continue;
            auto dip = [&](double v) {
                set(v);
                const Shape t = walk(p, bed, H1, a, cs);
                if (!t.valid) return std::numeric_limits<double>::quiet_NaN();
                for (const Region& u : t.regions)
                    if (u.joint == r.joint) return u.clear;
                return 1.0;
            };
            const double dlo = dip(lo);
            if (!(dlo >= 0.0)) continue;
            const double pj = root(dip, lo, ph, dlo, r.clear, xtol);
            if (pj < best) {
                best = pj;
                joint = r.joint;
            }
        }
        if (joint == 0) {
            if (s.clearance < -tol || std::fabs(s.z - height) > 1e-6) return false;
            out = s;
            return true;
        }
        set(best);
        cs.push_back({joint, 0.0});
        const Shape t = walk(p, bed, H1, a, cs);
        if (!t.valid) return false;
        lo = 0.0;
        hi = t.limit.back();
        hi -= 1e-9 * std::max(1.0, hi);
    }
    return false;
}

/// The configuration whose upper end stands at the span X and HEIGHT above
/// the anchor.  False when there is none.
inline bool solve_at_span(const std::vector<Piece>& p, const Seabed& bed, double X, double height, Shape& out) {
    const double wt = detail::weight_scale(p);
    auto miss = [&](double h) {
        Shape s;
        return solve_at_force(p, bed, h, height, s) ? s.x - X : -1e9;
    };
    double hlo = 1e-3 * wt, flo = miss(hlo);
    while (flo > 0.0 && hlo > 1e-9 * wt) flo = miss(hlo *= 0.1);
    double hhi = wt, fhi = miss(hhi);
    for (int i = 0; i < 60 && fhi < 0.0; ++i) fhi = miss(hhi *= 2.0);
    if (!(flo < 0.0 && fhi > 0.0)) return false;
    const double h = root(miss, hlo, hhi, flo, fhi, 1e-12 * hhi);
    return !std::isnan(h) && solve_at_force(p, bed, h, height, out) && std::fabs(out.x - X) < 1e-4;
}

/// The slackest configuration with the upper end HEIGHT above the anchor:
/// the first suspended span's horizontal force vanishing (a line hanging
/// straight down from the anchor, or from a buoy above it).  Its span is
/// the least any configuration has.
inline bool slackest(const std::vector<Piece>& p, const Seabed& bed, double height, Shape& out) {
    const double wt = detail::weight_scale(p);
    return solve_at_force(p, bed, 1e-9 * wt, height, out);
}

/// The configuration as text: its end forces, its stretches on the seabed
/// and the places of its joints (for a test to print beside the program's).
inline std::string describe(const Shape& s) {
    char b[200];
    std::string t;
    std::snprintf(b, sizeof b, "span %.2f m, height %.2f m, H %.1f N, V %.1f N, T %.1f N, anchor %.1f N, ", s.x, s.z,
                  s.h, s.v, s.tension(), s.tanchor);
    t += b;
    std::snprintf(b, sizeof b, "suspended %.2f m, lowest clearance %.3f m\n", s.suspended(), s.clearance);
    t += b;
    for (const Stretch& r : s.stretches) {
        std::snprintf(b, sizeof b, "  on the seabed: line %.2f..%.2f m at x %.2f..%.2f, z %.2f..%.2f", r.s0, r.s1,
                      r.x0, r.x1, r.z0, r.z1);
        t += b;
        if (r.reaction > 0.0) {
            std::snprintf(b, sizeof b, ", clump reaction %.1f N", r.reaction);
            t += b;
        }
        t += "\n";
    }
    for (std::size_t j = 1; j + 1 < s.xjoint.size(); ++j) {
        std::snprintf(b, sizeof b, "  joint %zu at x %.2f, z %.2f\n", j, s.xjoint[j], s.zjoint[j]);
        t += b;
    }
    return t;
}

}  // namespace indep
