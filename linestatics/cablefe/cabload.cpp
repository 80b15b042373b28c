// Loads and supports of the cable model, computed anew in every equilibrium
// iteration: distributed element loads from weight, buoyancy and current
// drag, the load transfer of elements lying on the bottom, seabed springs,
// nonlinear springs on single degrees of freedom and point bodies.
#include <algorithm>
#include <array>
#include <cmath>

#include "frame/numutil.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "model/run.hpp"

namespace linestatics::fe {

namespace {
// Turns a 1-based index, as the model arrays count, into a 0-based offset for spans; i must be at
// least 1, since 0 would wrap round to a huge unsigned value.
inline std::size_t u(int i) { return static_cast<std::size_t>(i - 1); }

std::span<const float> lev(const CableModel& M) { return std::span<const float>(M.curlev.data(), M.curlev.size()); }
std::span<const float> col(const plat::Array1<float>& a) { return std::span<const float>(a.data(), a.size()); }

// The equation numbers of the three freedoms of node n.
std::array<int, 3> node_eqs(const CableModel& M, int n) {
    // A freedom without an equation carries a number of zero or less, which is why callers that
    // write straight to RESVEC test for a positive number first.
    return {M.IEQDOF(3 * n - 2), M.IEQDOF(3 * n - 1), M.IEQDOF(3 * n)};
}

// What BODFOR keeps from one call to the next: the direction of the last
// non-zero current it saw, for a body in still water (its drag is zero then
// anyway).
struct CabloadState {
    std::array<float, 3> body_current_dir{0.0f, 0.0f, 0.0f};
};
CabloadState g_cabload;
// The initializer is there for its call: it hands the state to keep_for_run during static
// initialization. The bool itself is not read.
const bool g_cabload_kept = model::keep_for_run(g_cabload);
}  // namespace

void PRFIN2(std::span<const float> lev_, std::span<const float> c1, std::span<const float> c2, int n, float z,
            float below, float above, int rule_below, int rule_above, float& o1, float& o2) {
    float o3 = 0.0f;
    // The second column also stands in for the third, whose result lands in o3 and is dropped, so
    // both routines share one set of end rules.
    PRFIN3(lev_, c1, c2, c2, n, z, below, above, rule_below, rule_above, o1, o2, o3);
}

// Interpolates three columns over one level table at z. Beyond either end, rule 1 extends the line
// through the two end levels, rule 2 holds the end value, and any other rule gives the constant
// below or above. With no levels the result is zero; with one level it is that level's values at
// every z, whatever the rules.
void PRFIN3(std::span<const float> lv, std::span<const float> c1, std::span<const float> c2,
            std::span<const float> c3, int n, float z, float below, float above, int rule_below, int rule_above,
            float& o1, float& o2, float& o3) {
    if (n < 1) {
        o1 = o2 = o3 = 0.0f;
        return;
    }
    if (n == 1) {
        o1 = c1[0];
        o2 = c2[0];
        o3 = c3[0];
        return;
    }
    const int k = frame::BINSRC(lv, n, z);
    auto along = [&](int i, int j) {
        o1 = LINIP2(lv[u(i)], c1[u(i)], lv[u(j)], c1[u(j)], z);
        o2 = LINIP2(lv[u(i)], c2[u(i)], lv[u(j)], c2[u(j)], z);
        o3 = LINIP2(lv[u(i)], c3[u(i)], lv[u(j)], c3[u(j)], z);
    };
    if (k == 0) {
        if (rule_below == 1) along(1, 2);
        else if (rule_below == 2) {
            o1 = c1[0];
            o2 = c2[0];
            o3 = c3[0];
        } else o1 = o2 = o3 = below;
    } else if (k >= n) {
        if (rule_above == 1) along(n - 1, n);
        else if (rule_above == 2) {
            o1 = c1[u(n)];
            o2 = c2[u(n)];
            o3 = c3[u(n)];
        } else o1 = o2 = o3 = above;
    } else if (lv[u(k)] == lv[u(k + 1)]) {
        o1 = c1[u(k + 1)];
        o2 = c2[u(k + 1)];
        o3 = c3[u(k + 1)];
    } else {
        along(k, k + 1);
    }
}

// The current of a depth profile is zero above the surface and outside the
// range of its levels (the meaning of the current data, the same as in the
// catenary method); between levels it is interpolated linearly.
void CURPR2(const CableModel& M, float z, float& ux, float& uy) {
    ux = uy = 0.0f;
    if (z > 0.0f || M.ncur < 1) return;
    // Rule 3 with the constants 0 makes the current vanish outside the table. A table with a
    // single level bypasses the rules, so its velocity holds at every depth from the surface down.
    PRFIN2(lev(M), col(M.cuxvel), col(M.cuyvel), M.ncur, z, 0.0f, 0.0f, 3, 3, ux, uy);
    // The end level itself belongs to the table.
    if (M.ncur > 1 && z == M.curlev(M.ncur)) {
        ux = M.cuxvel(M.ncur);
        uy = M.cuyvel(M.ncur);
    }
}

// Same rules as CURPR2 with the vertical component added; the end level is again read directly,
// since the search may count it as lying past the table.
void CURPR3(const CableModel& M, float z, float& ux, float& uy, float& uz) {
    ux = uy = uz = 0.0f;
    if (z > 0.0f || M.ncur < 1) return;
    PRFIN3(lev(M), col(M.cuxvel), col(M.cuyvel), col(M.CUZVEL), M.ncur, z, 0.0f, 0.0f, 3, 3, ux, uy, uz);
    if (M.ncur > 1 && z == M.curlev(M.ncur)) {
        ux = M.cuxvel(M.ncur);
        uy = M.cuyvel(M.ncur);
        uz = M.CUZVEL(M.ncur);
    }
}

// Load per length on one straight element: quadratic drag split into parts normal and tangential
// to the chord, plus buoyancy on the wet fraction, less the full weight. The coefficients cdn and
// cdt multiply speed squared directly, so they must already contain every other factor of the
// drag.
void ELQLOD(float x1, float x2, float y1, float y2, float z1, float z2, float w, float b, float cdn, float cdt,
            float ux, float uy, float uz, float& qx, float& qy, float& qz) {
    const float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;
    // A chord of zero length keeps a zero tangent, so the whole current then counts as normal flow
    // instead of dividing by zero.
    if (l > 0.0f) {
        tx = dx / l;
        ty = dy / l;
        tz = dz / l;
    }
    const float ut = ux * tx + uy * ty + uz * tz;
    // What remains of the current after removing its tangential part; it is scaled to a unit
    // vector below, unless the current runs exactly along the element.
    float nx = ux - ut * tx, ny = uy - ut * ty, nz = uz - ut * tz;
    const float un = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (un > 0.0f) {
        nx /= un;
        ny /= un;
        nz /= un;
    }
    // Submerged fraction of the chord.
    float s;
    // For a chord crossing the surface, the wet end's depth over the total height: z1 = -3 and z2
    // = 1 give -3 / -4 = 0.75.
    if (z1 * z2 < 0.0f) s = z1 < 0.0f ? z1 / (z1 - z2) : z2 / (z2 - z1);
    else s = z1 < 0.0f ? 1.0f : 0.0f;
    const float fn = cdn * s * un * un;
    const float ft = cdt * s * ut * std::fabs(ut);  // tangential drag acts along the tangential current
    qx = fn * nx + ft * tx;
    qy = fn * ny + ft * ty;
    // Buoyancy and both drags scale with the wet fraction s, while weight acts on the whole
    // element, wet or dry.
    qz = fn * nz + ft * tz + s * b - w;
}

namespace {

// The drag on element E lying on the seabed, its load per length Q, less
// what the seabed's friction holds along the seabed, HELD per length: the
// drag is Q less the element's load in still water Q0; its part along the
// seabed (normal to the bottom plane's normal) is held up to HELD and only
// the rest loads the element, its part normal to the seabed stays.  True
// where the drag along the seabed exceeds HELD (the element slides).
// LEFT: the friction per length left after the drag.
bool hold_drag(const CableModel& M, std::array<float, 3>& q, const std::array<float, 3>& q0, double held,
               float& left) {
    const double nx = M.BOTDAT[3], ny = M.BOTDAT[4], nz = M.BOTDAT[5];
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Without a usable normal the load stays as it is and left is not written; it keeps the zero
    // CABLOD filled in beforehand.
    if (!(nl > 0.0)) return false;
    const std::array<double, 3> n{nx / nl, ny / nl, nz / nl};
    std::array<double, 3> d{};
    double dn = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        d[k] = static_cast<double>(q[k]) - static_cast<double>(q0[k]);
        dn += d[k] * n[k];
    }
    double along = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        d[k] -= dn * n[k];
        along += d[k] * d[k];
    }
    along = std::sqrt(along);
    // The factor on the drag along the seabed that remains as load. With a drag of 5 and held = 2,
    // kept is 0.6, so 3 remains and left is 0; with held = 8, nothing remains and left is 3.
    // Testing along > held first also avoids dividing by a zero drag.
    const double kept = along > held ? 1.0 - held / along : 0.0;
    left = static_cast<float>(std::max(held - along, 0.0));
    for (std::size_t k = 0; k < 3; ++k)
        q[k] = static_cast<float>(static_cast<double>(q0[k]) + dn * n[k] + kept * d[k]);
    return along > held;
}

}  // namespace

// Sets FRCEL, the friction per length available to each element with both end nodes within contact
// distance of the bottom plane; other elements get 0, which CABLOD takes as no holding. It must
// run before CABLOD, which compares the drag with these values.
void BOTFRC(CableModel& M, double nx, double ny, double nz, double d, double contact) {
    if (!(M.FRICTN > 0.0f)) return;
    if (!M.FRCEL.allocated() || M.FRCEL.extent(1) != M.nel) M.FRCEL.allocate(M.nel);
    M.FRCEL.fill(0.0f);
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(nl > 0.0)) return;
    // The share of the weight the seabed bears normal to itself; the share
    // it already holds along its slope (HLDFAC) is friction spent.
    const double normal = std::fabs(nz) / nl;
    const auto on = [&](int n) { return PLNDST(nx, ny, nz, d, M.COORD(1, n), M.COORD(2, n), M.COORD(3, n)) <= contact; };
    for (int e = 1; e <= M.nel; ++e) {
        if (!on(M.INODE(1, e)) || !on(M.INODE(2, e))) continue;
        const int ic = M.icrsmt(e);
        const double w = std::max(static_cast<double>(M.CRSDAT(1, ic) - M.CRSDAT(2, ic)), 0.0);
        // With FRICTN 0.5, a level bottom (normal = 1), HLDFAC 0.1 and a net weight of 100, the
        // element gets 50 - 10 = 40. The lower limit of 0 applies when the slope holding has used
        // up all the friction.
        M.FRCEL(e) = static_cast<float>(std::max(M.FRICTN * normal * w - static_cast<double>(M.HLDFAC) * w, 0.0));
    }
}

// Ties nodes resting on the seabed to y = 0 with a sideways spring where friction exceeds the
// drag. LATFRC sums the spring forces and LATCAP the friction left over the element lengths, so
// the two can be compared. Must follow CABLOD, which fills FRCLFT.
void BOTLAT(CableModel& M) {
    M.LATFRC = 0.0;
    M.LATCAP = 0.0;
    // These conditions include the ones under which CABLOD refills FRCLFT, so values left from an
    // earlier state are not used here.
    if (!(M.FRICTN > 0.0f) || M.ncur < 1 || !M.FRCEL.allocated() || M.FRCEL.extent(1) != M.nel ||
        !M.FRCLFT.allocated() || M.FRCLFT.extent(1) != M.nel)
        return;
    const double k = M.BOTDAT[6];
    if (!(k > 0.0)) return;
    for (int e = 1; e <= M.nel; ++e) M.LATCAP += static_cast<double>(M.eleng(e)) * M.FRCLFT(e);
    for (int n = 1; n <= M.nnod; ++n) {
        const int eq = M.IEQDOF(3 * n - 1);
        if (eq <= 0) continue;
        // Held where an element of the node lies on the seabed and its
        // friction holds its drag.
        bool held = false;
        // Elements n - 1 and n are taken as those meeting at node n, which relies on nodes and
        // elements being numbered in order along the line. The range test covers the two line
        // ends, which have one neighbour.
        for (int e = n - 1; e <= n; ++e)
            held = held || (e >= 1 && e <= M.nel && M.FRCEL(e) > 0.0f && M.FRCLFT(e) > 0.0f);
        if (!held) continue;
        // The spring pulls back towards y = 0: with k = 100 and y = 0.2 the force is -20. Its
        // stiffness joins the same equation below, so the next iteration sees the restraint.
        const double f = -k * M.COORD(2, n);
        M.LATFRC += std::fabs(f);
        M.RESVEC(eq) += f;
        M.BANDK(eq) += k;
    }
}

// Fills ELLOAD for every element from the present coordinates, overwriting earlier values. BOTRED
// scales these loads in place, so this must run again before each BOTRED, or the reduction would
// be applied twice.
void CABLOD(CableModel& M) {
    float ux = 0.0f, uy = 0.0f, uz = 0.0f;
    // The drag on the elements lying on the seabed, where its friction holds
    // some (FRCEL, set with the contact flags).
    const bool held = M.ncur >= 1 && M.FRICTN > 0.0f && M.FRCEL.allocated() && M.FRCEL.extent(1) == M.nel;
    M.NSLIDE = 0;
    if (held) {
        if (!M.FRCLFT.allocated() || M.FRCLFT.extent(1) != M.nel) M.FRCLFT.allocate(M.nel);
        M.FRCLFT.fill(0.0f);
    }
    for (int e = 1; e <= M.nel; ++e) {
        const int ic = M.icrsmt(e);
        const float w = M.CRSDAT(1, ic), b = M.CRSDAT(2, ic), cdn = M.CRSDAT(3, ic), cdt = M.CRSDAT(4, ic);
        const int n1 = M.INODE(1, e), n2 = M.INODE(2, e);
        const float x1 = static_cast<float>(M.COORD(1, n1)), y1 = static_cast<float>(M.COORD(2, n1)),
                    z1 = static_cast<float>(M.COORD(3, n1));
        const float x2 = static_cast<float>(M.COORD(1, n2)), y2 = static_cast<float>(M.COORD(2, n2)),
                    z2 = static_cast<float>(M.COORD(3, n2));
        if (M.ncur >= 1) {
            float zm = 0.5f * (z1 + z2);
            // A chord can cross the surface with its middle in the air: z1 = -1 and z2 = 3 give zm
            // = 1, where the current is zero. Sampling just below the surface instead keeps the
            // drag on the wet part.
            if (zm > 0.0f && z1 * z2 < 0.0f) zm = -0.001f;
            if (M.LCUR == 1) {
                CURPR2(M, zm, ux, uy);
                uz = 0.0f;
            } else if (M.LCUR == 2) {
                // LCUR selects the source of the current: 1 is a depth profile with horizontal
                // components, 2 a profile with all three, and -1 velocities stored per node,
                // averaged here over the two ends.
                CURPR3(M, zm, ux, uy, uz);
            } else if (M.LCUR == -1) {
                if (zm < 0.0f) {
                    ux = 0.5f * (M.cuxvel(n1) + M.cuxvel(n2));
                    uy = 0.5f * (M.cuyvel(n1) + M.cuyvel(n2));
                    uz = 0.5f * (M.CUZVEL(n1) + M.CUZVEL(n2));
                } else {
                    ux = uy = uz = 0.0f;
                }
            }
        }
        ELQLOD(x1, x2, y1, y2, z1, z2, w, b, cdn, cdt, ux, uy, uz, M.ELLOAD(1, e), M.ELLOAD(2, e), M.ELLOAD(3, e));
        if (held && M.FRCEL(e) > 0.0f) {
            std::array<float, 3> q{M.ELLOAD(1, e), M.ELLOAD(2, e), M.ELLOAD(3, e)}, q0{};
            // The same call with zero current gives the load in still water, so that hold_drag can
            // separate the drag from weight and buoyancy, which friction must not cancel.
            ELQLOD(x1, x2, y1, y2, z1, z2, w, b, cdn, cdt, 0.0f, 0.0f, 0.0f, q0[0], q0[1], q0[2]);
            if (hold_drag(M, q, q0, M.FRCEL(e), M.FRCLFT(e))) ++M.NSLIDE;
            for (int k = 1; k <= 3; ++k) M.ELLOAD(k, e) = q[static_cast<std::size_t>(k - 1)];
        }
    }
}

// Moves the share 1 - BOTFAC of each load on a bottom element to its two end nodes, leaving the
// total unchanged. With q = -10, length 4 and BOTFAC 0.25, the element keeps -2.5 per length (-10
// in all) and each node receives -15, together -40.
void BOTRED(CableModel& M) {
    const double f = M.BOTFAC;
    std::array<int, 6> lm{};
    std::array<double, 6> p{};
    for (int e = 1; e <= M.nel; ++e) {
        if (M.IBCEL(e) <= 0) continue;
        const double l = M.eleng(e);
        for (int k = 1; k <= 3; ++k) {
            const double q = M.ELLOAD(k, e);
            M.ELLOAD(k, e) = static_cast<float>(f * q);
            p[u(k)] = p[u(k + 3)] = q * l * 0.5 * (1.0 - f);
        }
        const auto a = node_eqs(M, M.INODE(1, e)), b = node_eqs(M, M.INODE(2, e));
        lm = {a[0], a[1], a[2], b[0], b[1], b[2]};
        ADDER(lm, 6, p, std::span<double>(M.RESVEC.data(), M.RESVEC.size()));
    }
}

// Stiffness of a spring acting along one direction, stored by columns: k times the products of the
// direction's components. The vector must have unit length for k to be the true stiffness. Size 3
// ties a node to ground; size 6 joins two nodes, hence the minus sign in the blocks coupling them.
// Any other n leaves the matrix untouched.
void SPRMAT(double k, double ux, double uy, double uz, int n, std::span<double> matrix) {
    const std::array<double, 3> v{ux, uy, uz};
    if (n == 3) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) matrix[static_cast<std::size_t>(i + 3 * j)] = k * v[u(i + 1)] * v[u(j + 1)];
    } else if (n == 6) {
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i) {
                const double s = ((i < 3) == (j < 3)) ? 1.0 : -1.0;
                matrix[static_cast<std::size_t>(i + 6 * j)] = s * k * v[static_cast<std::size_t>(i % 3)] * v[static_cast<std::size_t>(j % 3)];
            }
    }
}

void BOTSPR(CableModel& M, double nx, double ny, double nz, double d, double bostif) {
    if (bostif <= 0.0) return;
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (nl <= 0.0) return;
    const double ux = nx / nl, uy = ny / nl, uz = nz / nl;
    // The bottom is one plane with one stiffness, so a single matrix serves every node in contact.
    std::array<double, 9> kb{};
    SPRMAT(bostif, ux, uy, uz, 3, kb);
    for (int n = 1; n <= M.nnod; ++n) {
        const double delta = PLNDST(nx, ny, nz, d, M.COORD(1, n), M.COORD(2, n), M.COORD(3, n));
        if (delta > 0.0) continue;
        // Delta is zero or negative here, so the force pushes out along the normal: a stiffness of
        // 1000 and delta = -0.02 give 20. A node exactly on the plane gets no force but still
        // receives the stiffness.
        const double f = -bostif * delta;
        const std::array<double, 3> fr{f * ux, f * uy, f * uz};
        const auto lm = node_eqs(M, n);
        ADDEKR(lm, 3, M.NEQ, kb, std::span<double>(M.BANDK.data(), M.BANDK.size()), fr,
               std::span<double>(M.RESVEC.data(), M.RESVEC.size()));
    }
}

void TABIN8(std::span<const double> coords, std::span<const double> forces, int n, double x, double& value,
            double& slope) {
    const int k = BINSR8(coords, n, x);
    // Beyond the table the nearest end segment is used, so force and slope continue linearly. This
    // needs at least two points; with fewer, the index i + 1 would run off the table.
    const int i = k == 0 ? 1 : k >= n ? n - 1 : k;
    const double x1 = coords[u(i)], x2 = coords[u(i + 1)], y1 = forces[u(i)], y2 = forces[u(i + 1)];
    // A vertical step in the table has no finite slope, so the later force is returned with slope
    // 0.
    if (x1 == x2) {
        value = y2;
        slope = 0.0;
        return;
    }
    value = LINIP8(x1, y1, x2, y2, x);
    slope = SLOPE8(x1, y1, x2, y2);
}

void SPRDOF(CableModel& M, int g, int n, std::span<const double> coords, std::span<const double> forces) {
    const int eq = M.IEQDOF(g);
    if (eq <= 0) return;
    // Freedom g counts through the coordinates node by node, three to a node, so it indexes the
    // coordinate storage directly.
    const double x = M.COORD.data()[u(g)];
    double f = 0.0, k = 0.0;
    // A single point is a linear spring: forces[0] is its rate and coords[0] its zero position. A
    // rate of -50 with zero at 2 gives -5 at x = 2.1, a pull back.
    if (n == 1) {
        f = forces[0] * (x - coords[0]);
        k = forces[0];
    } else if (n >= 2) {
        TABIN8(coords, forces, n, x, f, k);
    }
    M.RESVEC(eq) += f;
    // A restoring spring has a force that falls with the coordinate, so its slope is negative. The
    // absolute value makes the spring add to the diagonal and never reduce it.
    M.BANDK(eq) += std::fabs(k);
}

void SPRASM(CableModel& M) {
    for (int s = 1; s <= M.nspri; ++s) {
        const int g = M.ISPR(1, s), t = M.ISPR(2, s);
        if (t < 1 || t > M.nsprit) continue;
        const int n = M.ISPRTD(1, t), pos = M.ISPRTD(2, t);
        // A table takes 2n entries from pos on, the n forces first and then the n coordinates:
        // with pos = 5 and n = 3, forces are entries 5 to 7 and coordinates 8 to 10. A table
        // reaching past the data is skipped.
        if (n < 1 || pos < 1 || static_cast<std::size_t>(pos - 1 + 2 * n) > M.SPRDAT.size()) continue;
        const std::span<const double> all(M.SPRDAT.data(), M.SPRDAT.size());
        SPRDOF(M, g, n, all.subspan(u(pos + n), static_cast<std::size_t>(n)), all.subspan(u(pos), static_cast<std::size_t>(n)));
    }
}

// Sum of the spring forces on the vertical freedom of node n, positive upwards. Single-point
// linear springs are left out; only tables of two or more points count. BOTHLD uses the result as
// extra weight on the bottom.
double node_spring_force(const CableModel& M, int n) {
    double total = 0.0;
    for (int s = 1; s <= M.nspri; ++s) {
        const int g = M.ISPR(1, s), t = M.ISPR(2, s);
        if (g != 3 * n || t < 1 || t > M.nsprit) continue;
        const int np = M.ISPRTD(1, t), pos = M.ISPRTD(2, t);
        if (np < 2 || pos < 1 || static_cast<std::size_t>(pos - 1 + 2 * np) > M.SPRDAT.size()) continue;
        const std::span<const double> all(M.SPRDAT.data(), M.SPRDAT.size());
        double f = 0.0, k = 0.0;
        TABIN8(all.subspan(u(pos + np), static_cast<std::size_t>(np)), all.subspan(u(pos), static_cast<std::size_t>(np)),
               np, M.COORD(3, n), f, k);
        total += f;
    }
    return total;
}

void BOTHLD(CableModel& M, double nx, double ny, double nz, double d, double contact) {
    if (!(M.HLDFAC > 0.0f)) return;
    if (!M.HLDNOD.allocated() || M.HLDNOD.extent(1) != M.nnod) M.HLDNOD.allocate(M.nnod);
    M.HLDNOD.fill(0.0);
    for (int n = 1; n <= M.nnod; ++n) {
        // Holding applies to the unbroken stretch on the bottom that starts at node 1; the first
        // node clear of it ends the loop, and all later nodes keep zero even if they touch down
        // again.
        if (PLNDST(nx, ny, nz, d, M.COORD(1, n), M.COORD(2, n), M.COORD(3, n)) > contact) break;
        double w = 0.0;
        for (int e = n - 1; e <= n; ++e) {
            if (e < 1 || e > M.nel || M.IBCEL(e) != 1) continue;
            const int ic = M.icrsmt(e);
            // Each bottom element gives half its net weight to either end, so IBCEL must be set
            // before this runs. An element that would float adds nothing rather than reducing the
            // hold.
            w += std::max(static_cast<double>(M.CRSDAT(1, ic) - M.CRSDAT(2, ic)), 0.0) * M.eleng(e) * 0.5;
        }
        // Springs pressing the node down have a negative force and add to the weight carried;
        // those lifting it are ignored.
        w += std::max(-node_spring_force(M, n), 0.0);
        M.HLDNOD(n) = static_cast<double>(M.HLDFAC) * w;
    }
}

void HLDLOD(CableModel& M) {
    if (!(M.HLDFAC > 0.0f) || !M.HLDNOD.allocated()) return;
    // Up the slope: the bottom plane's normal (an, 0, cn) turned a quarter
    // in the vertical plane of the line.
    const double an = M.BOTDAT[3], cn = M.BOTDAT[5];
    const double l = std::sqrt(an * an + cn * cn);
    if (!(l > 0.0)) return;
    // For a bottom rising towards +x with normal (-0.1, 0, 1), this gives about (0.995, 0.0995),
    // which points forward and up.
    const double tx = cn / l, tz = -an / l;
    for (int n = 1; n <= M.nnod; ++n) {
        const double h = M.HLDNOD(n);
        if (h == 0.0) continue;
        const auto eq = node_eqs(M, n);
        if (eq[0] > 0) M.RESVEC(eq[0]) += h * tx;
        if (eq[2] > 0) M.RESVEC(eq[2]) += h * tz;
    }
}

// Force on a point body: quadratic drag along the current plus buoyancy less weight when below the
// surface, and weight alone at or above it. Unlike an element, a body is either wholly wet or
// wholly dry.
void BODFOR(float ux, float uy, float uz, float w, float b, float cd, float z, float& fx, float& fy, float& fz) {
    auto& dir = g_cabload.body_current_dir;
    if (z < 0.0f) {
        const float s = std::sqrt(ux * ux + uy * uy + uz * uz);
        // Skipping the division in still water avoids 0 / 0, which would put NaN into the forces
        // even though the drag is zero.
        if (s > 0.0f) dir = {ux / s, uy / s, uz / s};
        const float f = cd * s * s;
        fx = f * dir[0];
        fy = f * dir[1];
        fz = f * dir[2] + b - w;
    } else {
        fx = fy = 0.0f;
        fz = -w;
    }
}

// Adds each body's force straight to the residual at its node, using the current at the node's own
// depth. Bodies with a node or type number out of range are skipped.
void BODLOD(CableModel& M) {
    float ux = 0.0f, uy = 0.0f, uz = 0.0f;
    for (int ib = 1; ib <= M.nbody; ++ib) {
        const int m = M.IBODY(1, ib), j = M.IBODY(2, ib);
        if (m < 1 || m > M.nnod || j < 1 || j > M.nbtyp) continue;
        const float w = M.BTYDAT(1, j), b = M.BTYDAT(2, j), cd = M.BTYDAT(3, j);
        const float z = static_cast<float>(M.COORD(3, m));
        if (M.ncur > 0) {
            if (M.LCUR == 1) {
                CURPR2(M, z, ux, uy);
                uz = 0.0f;
            } else if (M.LCUR == 2) {
                CURPR3(M, z, ux, uy, uz);
            } else if (M.LCUR == -1) {
                if (z < 0.0f) {
                    // In this mode the velocity arrays are indexed by node, not by profile level,
                    // so the body takes its node's value without interpolation.
                    ux = M.cuxvel(m);
                    uy = M.cuyvel(m);
                    uz = M.CUZVEL(m);
                } else {
                    ux = uy = uz = 0.0f;
                }
            }
        }
        float fx, fy, fz;
        BODFOR(ux, uy, uz, w, b, cd, z, fx, fy, fz);
        const auto eq = node_eqs(M, m);
        const std::array<float, 3> f{fx, fy, fz};
        for (int k = 0; k < 3; ++k)
            if (eq[static_cast<std::size_t>(k)] > 0) M.RESVEC(eq[static_cast<std::size_t>(k)]) += f[static_cast<std::size_t>(k)];
    }
}

}  // namespace linestatics::fe
