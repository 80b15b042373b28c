// An elastic catenary of several segments with point forces at the joints,
// resting on a flat frictionless seabed, written from the equilibrium of the
// line alone (no part of the program's statics): each suspended piece of
// segment is the closed-form elastic catenary of its horizontal force H and
// vertical forces at its ends, a buoy (or clump weight) at a joint lowers
// the vertical force of the line above it by its net upward force, and a
// piece on the seabed carries H and stretches by H / EA.  The seabed is
// touched only tangentially: at the anchor's side (a grounded stretch from
// the anchor, or the anchor lifted) and, where a strong buoy makes the line
// above it sag below the seabed, along a second stretch whose ends are
// tangent points.
//
// This is the first, flat-seabed form of the reference; indep_catenary.hpp
// holds the general one (a sloped seabed, friction, any number of contacts),
// which is checked against this one on a flat seabed.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "indep_catenary.hpp"

namespace indep::flat {

using indep::Piece;
using indep::bisect;

struct Shape {
    double x = 0.0, z = 0.0, vtop = 0.0;  ///< the upper end: span, height above the seabed, vertical force
    double zmin = 0.0;                    ///< the lowest point of the suspended parts above the first grounded one
    int dip = 0;                          ///< the piece holding that lowest point (0: none below the seabed)
    double grounded = 0.0;                ///< length on the seabed, m
    bool valid = true;                    ///< false: a buoy would lie on the seabed
    std::vector<double> zjoint;           ///< heights of the lower ends of the pieces
};

/// Span and height of a suspended elastic catenary piece of length L from
/// the vertical force vb at its lower end (upward component of the tension
/// the part above exerts), with the height of its lowest point when it has a
/// vertex inside.
inline void piece(double H, double w, double ea, double L, double vb, double& dx, double& dz, double& vt,
                  double& zlow) {
    vt = vb + w * L;
    dx = (H / w) * (std::asinh(vt / H) - std::asinh(vb / H)) + H * L / ea;
    auto rise = [&](double v) { return (H / w) * std::sqrt(1.0 + (v / H) * (v / H)) + v * v / (2.0 * w * ea); };
    dz = rise(vt) - rise(vb);
    zlow = vb < 0.0 && vt > 0.0 ? rise(0.0) - rise(vb) : std::min(0.0, dz);
}

/// The line from the anchor with horizontal force H: U >= 0 lifts the anchor
/// with the vertical force U, U < 0 lays the first -U / w of line (as
/// weight) on the seabed.  DIP > 0 and GROUND: the line lies on the seabed
/// for GROUND metres from the vertex in piece DIP.
inline Shape walk(const std::vector<Piece>& p, double H, double U, int dip = 0, double ground = 0.0) {
    Shape s;
    s.zmin = 1e30;
    double v = U, x = 0.0, z = 0.0;
    bool on_seabed = U < 0.0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Piece& q = p[k];
        s.zjoint.push_back(z);
        if (k > 0 && q.lift) {
            const double f = q.lift(z);
            if (on_seabed && f > 0.0) s.valid = false;  // a buoy held down by nothing
            if (!on_seabed) v -= f;
        }
        double left = q.length;
        if (on_seabed) {
            // Grounded until the line's weight has taken up the anchor's deficit.
            const double need = -v / q.w;
            const double g = std::min(need, left);
            x += g * (1.0 + H / q.ea);
            s.grounded += g;
            left -= g;
            v += g * q.w;
            if (left <= 0.0) continue;
            on_seabed = false;
            v = 0.0;
        }
        if (static_cast<int>(k) + 1 == dip && v < 0.0 && v + q.w * left > 0.0) {
            // Down to the vertex, along the seabed, and up again.
            const double l1 = -v / q.w;
            double dx, dz, vt, zl;
            piece(H, q.w, q.ea, l1, v, dx, dz, vt, zl);
            x += dx;
            z += dz;
            s.zmin = std::min(s.zmin, z);
            const double g = std::min(ground, left - l1);
            x += g * (1.0 + H / q.ea);
            s.grounded += g;
            left -= l1 + g;
            v = 0.0;
            if (left <= 0.0) continue;
        }
        double dx, dz, vt, zl;
        piece(H, q.w, q.ea, left, v, dx, dz, vt, zl);
        if (z + zl < s.zmin) {
            s.zmin = z + zl;
            if (s.zmin < 0.0) s.dip = static_cast<int>(k) + 1;
        }
        x += dx;
        z += dz;
        v = vt;
    }
    s.x = x;
    s.z = z;
    s.vtop = v;
    return s;
}

/// The configuration with horizontal force H whose upper end stands HEIGHT
/// above the seabed.  False when none of the two forms (one grounded
/// stretch at the anchor, or a second one under a dip) fits.
inline bool solve(const std::vector<Piece>& p, double H, double height, Shape& out) {
    double wtot = 0.0;
    for (const Piece& q : p) wtot += q.w * q.length;
    // U from the whole line on the seabed to a lift far above the line's weight.
    const double ulo = -wtot, uhi = 50.0 * wtot + 50.0 * H;
    auto top = [&](double u) { return walk(p, H, u).z - height; };
    if (top(uhi) < 0.0) return false;
    // The lowest U at which no buoy lies on the seabed.
    double ustart = ulo;
    if (!walk(p, H, ustart).valid)
        ustart = bisect([&](double u) { return walk(p, H, u).valid ? 1.0 : -1.0; }, ulo, uhi, true) + 1e-9 * wtot;
    // With the most line grounded that leaves every buoy afloat, the line
    // may already reach too high: then only a second grounded stretch fits.
    const bool too_long = top(ustart) > 0.0;
    const double u = too_long ? ustart : bisect(top, ustart, uhi, true);
    out = walk(p, H, u);
    if (out.valid && out.dip == 0 && !too_long) return true;
    // A dip below the seabed: the vertex touches it, and the line lies on the
    // seabed there for the length that brings the upper end to its height.
    const int dip = out.dip;
    if (dip == 0) return false;
    auto vertex = [&](double uu) {
        const Shape s = walk(p, H, uu);
        return s.dip == dip ? s.zmin : (s.zmin < 1e29 ? s.zmin : 1.0);
    };
    const double u2 = bisect(vertex, u, uhi, true);
    auto top2 = [&](double g) { return walk(p, H, u2, dip, g).z - height; };
    double gmax = p[static_cast<std::size_t>(dip - 1)].length;
    if (top2(0.0) < 0.0 || top2(gmax) > 0.0) return false;
    const double g = bisect(top2, 0.0, gmax, false);
    out = walk(p, H, u2, dip, g);
    return out.valid;
}

}  // namespace indep::flat
