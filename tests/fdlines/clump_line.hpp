// The statics of a line with a clump weight at its touch-down, written from
// the equilibrium of the line alone (no part of the program's statics): the
// first piece from the anchor lies on a straight seabed through the anchor
// (rising towards the fairlead at SLOPE) where the clump, at its upper end,
// holds it down; above the clump the line hangs to the fairlead as elastic
// catenaries of the horizontal force H.  Two states:
//
// - the clump resting at a kink: the first piece lies wholly on the seabed,
//   the line above leaves at a kink with the vertical force V0, and the
//   seabed takes the normal reaction N = (W - V0 + H tan(slope)) cos(slope)
//   of the clump's weight W, between 0 and W cos(slope);
// - the clump hanging: the first piece leaves the seabed tangentially at a
//   touch-down point S below the clump and hangs up to it as an elastic
//   catenary; the vertical force above the clump is that below it plus W.
//
// One measure covers both: U = V0 - H tan(slope), the vertical force above
// the clump less the one of the line tangent to the seabed: U <= W resting
// (N = (W - U) cos(slope)), U > W hanging (S = (U - W) / w of the first
// piece).  The stretch grounded from the anchor carries friction: the tension
// falls from its top towards the anchor by w (sin(slope) + mu cos(slope)) per
// length, cut at zero, and the chain stretches by T / EA there as in the air.
// For a fairlead at the span X and the height Z above the anchor, the height
// fixes U for each H (the fairlead rises with U) and the span fixes H (it
// grows with H): two nested bisections.
//
// The result gives the nodes of the line cut into its pieces' elements (equal
// unstretched lengths), the tension of each element at its middle, which
// nodes rest on the seabed (those of the grounded stretch, and the clump's
// while the seabed bears it) and the clump's height above the seabed.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace clumpline {

struct Piece {
    double length = 0.0;  ///< unstretched, m
    double w = 0.0;       ///< weight in water, N/m
    double ea = 0.0;      ///< axial stiffness, N
    int nel = 1;          ///< elements
};

struct Line {
    std::vector<Piece> pieces;  ///< from the anchor; the clump at the upper end of the first
    double clump = 0.0;         ///< the clump's weight in water, N
    double slope = 0.0;         ///< the seabed's angle, rad, rising towards the fairlead
    double mu = 0.0;            ///< friction of the stretch grounded from the anchor
};

/// A point of the line: position (x from the anchor along the line's
/// plane, z up from the anchor) and the tension there.
struct Point {
    double x = 0.0, z = 0.0, t = 0.0;
};

/// The elastic catenary of horizontal force H and weight w per length from
/// the vertical force VB at its lower end, walked the unstretched length S.
inline Point hang(double h, double w, double ea, double vb, double s) {
    const double vt = vb + w * s;
    return {h / w * (std::asinh(vt / h) - std::asinh(vb / h)) + h * s / ea,
            h / w * (std::sqrt(1.0 + (vt / h) * (vt / h)) - std::sqrt(1.0 + (vb / h) * (vb / h))) +
                (vt * vt - vb * vb) / (2.0 * w * ea),
            std::hypot(h, vt)};
}

class Statics {
public:
    explicit Statics(Line l) : l_(std::move(l)) {}

    double h = 0.0, u = 0.0;  ///< the solution: horizontal force, and the measure U

    /// The state for the span X and the height Z of the fairlead above the
    /// anchor.  False when the line has none there.
    bool solve(double x, double z) {
        // Below the horizontal forces at which the line above the clump
        // would have to lie on the seabed too, the span is short; above those
        // at which the anchor would lift, long.
        auto span_miss = [&](double hh) {
            if (walk(hh, 0.0).z > z) return -1e30;
            if (!rise(hh, z)) return 1e30;
            return walk(hh, u).x - x;
        };
        double lo = 1.0, hi = 1.0e8;
        if (!(span_miss(lo) < 0.0) || !(span_miss(hi) > 0.0)) return false;
        for (int i = 0; i < 200; ++i) {
            const double m = 0.5 * (lo + hi);
            (span_miss(m) > 0.0 ? hi : lo) = m;
        }
        h = 0.5 * (lo + hi);
        return rise(h, z);
    }

    const Line& line() const { return l_; }
    /// Whether the seabed bears the clump.
    bool resting() const { return u <= l_.clump; }
    /// The seabed's normal reaction on the clump, N.
    double reaction() const { return std::max(l_.clump - u, 0.0) * std::cos(l_.slope); }
    /// Unstretched length of the first piece hanging below the clump.
    double hanging() const { return std::max(u - l_.clump, 0.0) / l_.pieces.front().w; }
    /// Unstretched length grounded from the anchor.
    double grounded() const { return l_.pieces.front().length - hanging(); }
    /// The clump's height above the seabed, m.
    double clump_height() const {
        const Point p = at(0, l_.pieces.front().length);
        return (p.z - p.x * std::tan(l_.slope)) * std::cos(l_.slope);
    }
    /// The fairlead's tension.
    double tension() const { return walk(h, u).t; }

    /// The point at the unstretched length S along piece K (from its lower end).
    Point at(std::size_t k, double s) const {
        const double c = std::cos(l_.slope), sn = std::sin(l_.slope), tn = std::tan(l_.slope);
        const Piece& p0 = l_.pieces.front();
        const double lg = grounded();
        if (k == 0 && s <= lg) {
            const double e = s + stretch_to(s);
            return {e * c, e * sn, grounded_tension(s)};
        }
        const double e = lg + stretch_to(lg);
        Point b{e * c, e * sn, 0.0};
        if (k == 0) {
            const Point q = hang(h, p0.w, p0.ea, h * tn, s - lg);
            return {b.x + q.x, b.z + q.z, q.t};
        }
        const Point q0 = hang(h, p0.w, p0.ea, h * tn, p0.length - lg);
        b.x += q0.x, b.z += q0.z;
        double v = h * tn + u;
        for (std::size_t j = 1; j < k; ++j) {
            const Piece& p = l_.pieces[j];
            const Point q = hang(h, p.w, p.ea, v, p.length);
            b.x += q.x, b.z += q.z;
            v += p.w * p.length;
        }
        const Piece& p = l_.pieces[k];
        const Point q = hang(h, p.w, p.ea, v, s);
        return {b.x + q.x, b.z + q.z, q.t};
    }

    /// The nodes of the line: each piece cut into its elements.
    struct Nodes {
        std::vector<Point> x;          ///< from the anchor to the fairlead
        std::vector<double> tension;   ///< of each element, at its middle
        std::vector<std::size_t> piece;  ///< of each element
        std::vector<bool> resting;     ///< nodes the seabed bears
        std::size_t clump = 0;         ///< the clump's node
    };
    Nodes nodes() const {
        Nodes n;
        const double lg = grounded();
        for (std::size_t k = 0; k < l_.pieces.size(); ++k) {
            const Piece& p = l_.pieces[k];
            for (int e = 0; e < p.nel; ++e) {
                const double s0 = p.length * e / p.nel, s1 = p.length * (e + 1) / p.nel;
                n.x.push_back(at(k, s0));
                n.resting.push_back(k == 0 && s0 <= lg * (1.0 + 1e-12));
                n.tension.push_back(at(k, 0.5 * (s0 + s1)).t);
                n.piece.push_back(k);
            }
            if (k == 0) n.clump = n.x.size();
        }
        const Piece& last = l_.pieces.back();
        n.x.push_back(at(l_.pieces.size() - 1, last.length));
        n.resting.push_back(false);
        n.resting[n.clump] = resting();
        return n;
    }

private:
    /// The tension along the grounded stretch at S from the anchor: its top
    /// value falling towards the anchor, cut at zero.
    double grounded_tension(double s) const {
        const double r = l_.pieces.front().w * (std::sin(l_.slope) + l_.mu * std::cos(l_.slope));
        return std::max(top_tension() - r * (grounded() - s), 0.0);
    }
    /// The tension at the top of the grounded stretch: the tangent line's
    /// H / cos(slope), or at a resting clump what the kink leaves along the
    /// seabed, (H - N sin(slope)) / cos(slope).
    double top_tension() const {
        return (h - reaction() * std::sin(l_.slope)) / std::cos(l_.slope);
    }
    /// The stretch of the grounded stretch from the anchor up to S.
    double stretch_to(double s) const {
        const Piece& p = l_.pieces.front();
        const double r = p.w * (std::sin(l_.slope) + l_.mu * std::cos(l_.slope)), lg = grounded(), tt = top_tension();
        const double m0 = r > 0.0 ? std::max(lg - tt / r, 0.0) : 0.0;  // below it the tension is cut at zero
        if (s <= m0) return 0.0;
        const double ta = tt - r * (lg - m0), tb = tt - r * (lg - s);
        return 0.5 * (ta + tb) * (s - m0) / p.ea;
    }
    /// The fairlead for H and U.
    Point walk(double hh, double uu) const {
        Statics t = *this;
        t.h = hh, t.u = uu;
        return t.at(l_.pieces.size() - 1, l_.pieces.back().length);
    }
    /// The measure U that lifts the fairlead to Z at the horizontal force H
    /// (into u); false when none does.
    bool rise(double hh, double z) {
        const double top = l_.clump + l_.pieces.front().w * l_.pieces.front().length;
        double lo = 0.0, hi = top * (1.0 - 1e-12);
        if (walk(hh, lo).z > z || walk(hh, hi).z < z) return false;
        for (int i = 0; i < 200; ++i) {
            const double m = 0.5 * (lo + hi);
            (walk(hh, m).z > z ? hi : lo) = m;
        }
        u = 0.5 * (lo + hi);
        return true;
    }

    Line l_;
};

}  // namespace clumpline
