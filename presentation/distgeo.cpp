// The plane and space geometry of the distance calculations (LINFUN, ONLIN,
// ONELXY, PARAL, SOTLEQ, COLIN, VERDIS, HDIS2P, DIS2EL, DITOLA).
#include "presentation/distgeo.hpp"

#include <algorithm>
#include <cmath>

namespace presentation {

void LINFUN(const Vec3& p0, const Vec3& p1, float& a, float& b, float& h, int& ierr) {
    const float da = p1[1] - p0[1], db = p0[0] - p1[0];
    if (da == 0.0f && db == 0.0f) {
        ierr = -1;
        return;
    }
    a = da;
    b = db;
    h = a * p0[0] + b * p0[1];
    ierr = 0;
}

bool ONLIN(float a, float b, float h, const Vec3& p) { return a * p[0] + b * p[1] == h; }

bool ONELXY(const Vec3& p0, const Vec3& p1, const Vec3& q) {
    const Vec3 e0{p0[0], p0[1], 0.0f}, e1{p1[0], p1[1], 0.0f}, qq{q[0], q[1], 0.0f};
    return frame::ONELEM(e0, e1, qq);
}

bool PARAL(const Pair& u, const Pair& v) {
    const float lu = std::sqrt(u[0] * u[0] + u[1] * u[1]), lv = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    return std::fabs(u[0] * v[1] - u[1] * v[0]) < 0.0001f * std::min(lu, lv);
}

void SOTLEQ(const Pair& u, const Pair& v, const Pair& h, Pair& x) {
    const float det = u[0] * v[1] - u[1] * v[0];
    x[0] = (h[0] * v[1] - v[0] * h[1]) / det;
    x[1] = (u[0] * h[1] - u[1] * h[0]) / det;
}

bool COLIN(const Pair& u, const Pair& v, const Pair& h) {
    if (h[0] != 0.0f && h[1] != 0.0f) return u[0] / h[0] == u[1] / h[1] && v[0] / h[0] == v[1] / h[1];
    if (h[0] == 0.0f && h[1] == 0.0f) return u[0] * v[1] - u[1] * v[0] == 0.0f;
    return false;
}

namespace {

/// Height of the element P0-P1 above the plan point P; false for a vertical element.
bool height_at(const Vec3& p0, const Vec3& p1, const Vec3& p, float& z) {
    if (p0[0] != p1[0]) {
        z = p0[2] + (p1[2] - p0[2]) * (p[0] - p0[0]) / (p1[0] - p0[0]);
        return true;
    }
    if (p0[1] != p1[1]) {
        z = p0[2] + (p1[2] - p0[2]) * (p[1] - p0[1]) / (p1[1] - p0[1]);
        return true;
    }
    return false;
}

float distance(const Vec3& a, const Vec3& b) {
    Vec3 v{};
    frame::VECP12(a, b, v);
    return frame::VECLEN(v);
}

}  // namespace

void VERDIS(const Vec3& p10, const Vec3& p11, const Vec3& p20, const Vec3& p21, const Vec3& p, float& z1, float& z2,
            float& d) {
    if (!height_at(p10, p11, p, z1)) return;
    if (!height_at(p20, p21, p, z2))
        z2 = std::fabs(p20[2] - z1) < std::fabs(p21[2] - z1) ? p20[2] : p21[2];
    d = std::fabs(z2 - z1);
}

float HDIS2P(const Vec3& p, const Vec3& q) {
    const float dx = q[0] - p[0], dy = q[1] - p[1];
    return std::sqrt(dx * dx + dy * dy);
}

void DIS2EL(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1, float& d, Vec3& pa, Vec3& pb) {
    Vec3 va{}, vb{}, ua{}, ub{};
    frame::VECP12(a1, a0, va);
    frame::VECP12(b1, b0, vb);
    frame::UNIVEC(va, ua);
    frame::UNIVEC(vb, ub);
    d = 1.0e6f;
    const float la = frame::VECLEN(ua), lb = frame::VECLEN(ub);
    // An element of zero length has no direction: it is a point, which the
    // end-point tests below measure (the line through a point is the point).
    const bool parallel = la == 0.0f || lb == 0.0f || std::fabs(frame::SVECPR(ua, ub)) / (la * lb) > 0.9999f;
    if (!parallel) {
        // The common perpendicular of the two lines.
        const Vec3 n = frame::cross_product(ua, ub);
        const float ha = frame::SVECPR(n, a0), hb = frame::SVECPR(n, b0);
        const float dl = std::fabs(ha - hb) / frame::VECLEN(n);
        const Vec3 ma = frame::cross_product(ua, n), mb = frame::cross_product(ub, n);
        const Vec3 l = frame::cross_product(ma, mb);
        const float ca = frame::SVECPR(ma, a0), cb = frame::SVECPR(mb, b0);
        // A point on both planes: the coordinate of n's largest component set to 0.
        const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
        const int k0 = (ax >= ay && ax >= az) ? 0 : (ay > az ? 1 : 2);
        const int k1 = k0 == 0 ? 1 : 0, k2 = k0 == 2 ? 1 : 2;
        Pair x{};
        SOTLEQ({ma[k1], mb[k1]}, {ma[k2], mb[k2]}, {ca, cb}, x);
        Vec3 x0{0.0f, 0.0f, 0.0f};
        x0[k1] = x[0];
        x0[k2] = x[1];
        Vec3 fa{}, fb{};
        frame::PLALO2(x0, l, {n[0], n[1], n[2], ha}, hb, fa, fb);
        if (frame::ONELEM(a0, a1, fa) && frame::ONELEM(b0, b1, fb)) {
            d = dl;
            pa = fa;
            pb = fb;
            return;
        }
    }
    // End points against the other element.
    bool taken = false;
    auto end_against = [&](const Vec3& q, const Vec3& e0, const Vec3& e1, bool q_on_b) {
        float dist = 0.0f;
        Vec3 foot{};
        bool inside = false;
        frame::DITOL2(e0, e1, q, dist, foot, inside);
        if (inside && dist < d) {
            d = dist;
            pa = q_on_b ? foot : q;
            pb = q_on_b ? q : foot;
            taken = true;
        }
    };
    end_against(b0, a0, a1, true);
    end_against(b1, a0, a1, true);
    end_against(a0, b0, b1, false);
    end_against(a1, b0, b1, false);
    // The pairs of end points are compared too, whether or not an end point
    // had its foot on the other element: the nearest end pair may be nearer
    // than every perpendicular that lands inside an element.
    (void)taken;
    for (const auto& [p, q] : {std::pair{a0, b0}, std::pair{a0, b1}, std::pair{a1, b0}, std::pair{a1, b1}}) {
        const float dist = distance(p, q);
        if (dist < d) {
            d = dist;
            pa = p;
            pb = q;
        }
    }
}

void DITOLA(const Vec3& p, const Vec3& q0, const Vec3& q1, const Vec3& q2, int icode, float& d, Vec3& f,
            int& ishift, int& iflag) {
    d = 10000.0f;
    iflag = 0;
    bool taken = false, previous_beyond = false, corner = false;
    if (icode != 1) {
        float dd = 0.0f;
        Vec3 ff{};
        int pos = 0;
        bool on = false;
        frame::DITOLP(q0, q1, p, dd, ff, pos, on);
        if (on && dd < d) {
            d = dd;
            f = ff;
            ishift = -1;
            taken = true;
        } else if (pos == 2) {
            previous_beyond = true;
        }
    }
    if (icode != -1) {
        float dd = 0.0f;
        Vec3 ff{};
        int pos = 0;
        bool on = false;
        frame::DITOLP(q1, q2, p, dd, ff, pos, on);
        if (on && std::fabs(dd) < std::fabs(d)) {
            d = dd;
            f = ff;
            ishift = 0;
            taken = true;
        } else if (pos == 1 && previous_beyond) {
            // P lies outside the corner at Q1: the distance to the corner,
            // signed by the turn of the polyline there.
            Vec3 e1{}, e2{}, n{}, un{}, pq{};
            frame::VECP12(q0, q1, e1);
            frame::VECP12(q1, q2, e2);
            frame::XVECPR(e1, e2, n);
            frame::UNIVEC(n, un);
            frame::VECP12(q1, p, pq);
            d = frame::VECLEN(pq) * -un[2];
            f = q1;
            corner = true;
        }
    }
    if (!taken && !corner) {
        if (icode == 1) iflag = 1;
        else if (icode == -1) iflag = 2;
    }
}

}  // namespace presentation
