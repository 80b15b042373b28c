// The line model's assembly: topology and equation numbering (BUILDFEM), the
// element matrices (ELEMENTMAT with BARSTIFF, AXIALSTIFF, TRAMAT, the buoy
// stiffness, the wet fractions and the lumped or consistent mass) and the
// system stiffness, mass and prescribed-motion right-hand sides (BUILDSYS)
// with the seabed springs (BOTSTIFF).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "fdlines/matlib.hpp"
#include "fdlines/util.hpp"
#include "fdlines/v1.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/interp.hpp"
#include "platform/fmath.hpp"

namespace fdlines {

namespace fio = plat::fio;

namespace {

void error_return(int iw, std::string_view name) {
    frame::error_banner(iw, frame::Banner::return_from_routine_open, name, {.indent = 3});
}

}  // namespace

int LOCINT(std::span<const float> x, int nx, float x0) { return plat::interp::bisect(x, nx, x0); }

void LINT1(std::span<const float> x, std::span<const float> y, int nx, float x0, float& y0, float& slope, int iw,
           int& ierr) {
    if (nx == 1) {
        y0 = y[0];
        if (x[0] != 0.0f) slope = y[0] / x[0];
        return;
    }
    if (nx < 1) {
        ierr = -1;
        fio::write(iw, "(7X,A)", "ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR");
        fio::write(iw, "(7X,A,I5)", "INTERPOLATION,  NX1 = ", nx);
        ERRLAB("LINT1", 7000, iw, ierr);
        return;
    }
    int i = LOCINT(x, nx, x0);
    i = std::clamp(i, 1, nx - 1);
    // An interval of zero width has the slope 0: the form the kernel would
    // take divides by its width.
    slope = x[i] - x[i - 1] != 0.0f ? plat::interp::slope(x[i - 1], x[i], y[i - 1], y[i]) : 0.0f;
    y0 = y[i - 1] + slope * (x0 - x[i - 1]);
}

void AXIALSTIFF(double strain, std::span<const float> eatab, int iea, double& force, double& ea, int iw, int& ierr) {
    if (iea == 1 && !eatab.empty()) {
        ea = eatab[0];
        force = ea * strain;
        return;
    }
    if (iea < 1 || eatab.size() < static_cast<std::size_t>(2 * iea)) {
        frame::error_banner(iw, frame::Banner::plain, {}, {.indent = 3},
                            fio::format("(A,I5)", ",IEA OUT OF RANGE, IEA = ", iea));
        error_return(iw, "AXIALSTIFF");
        ierr = -2;
        return;
    }
    float y0 = 0.0f, sl = 0.0f;
    int ie = 0;
    LINT1(eatab.subspan(0, iea), eatab.subspan(iea, iea), iea, static_cast<float>(strain), y0, sl, iw, ie);
    if (ie != 0) {
        error_return(iw, "AXIALSTIFF");
        ierr = -1;
        return;
    }
    force = y0;
    ea = sl;
}

void TRAMAT(double* t, const double* x1, const double* x2) {
    double e1[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
    const double l = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (double& v : e1) v = l > 0.0 ? v / l : 0.0;
    double v[3];
    if (std::acos(std::clamp(e1[2], -1.0, 1.0)) <= static_cast<double>(0.1f) || e1[1] == 0.0) {
        v[0] = 0.0;
        v[1] = e1[0] < 0.0 ? -1.0 : 1.0;
        v[2] = 0.0;
    } else {
        const double h = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1]);
        v[0] = -e1[1] / h;
        v[1] = e1[0] / h;
        v[2] = 0.0;
    }
    auto cross = [](const double* a, const double* b, double* c) {
        c[0] = a[1] * b[2] - a[2] * b[1];
        c[1] = a[2] * b[0] - a[0] * b[2];
        c[2] = a[0] * b[1] - a[1] * b[0];
        const double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        if (n > 0.0)
            for (int k = 0; k < 3; ++k) c[k] /= n;
    };
    double e3[3], e2[3];
    cross(e1, v, e3);
    cross(e3, e1, e2);
    for (int j = 0; j < 3; ++j) {
        t[3 * j + 0] = e1[j];
        t[3 * j + 1] = e2[j];
        t[3 * j + 2] = e3[j];
    }
}

void TRVEC6(double* v, const double* t) {
    for (int h = 0; h < 2; ++h) {
        double* w = v + 3 * h;
        double r[3];
        for (int i = 0; i < 3; ++i) r[i] = t[i] * w[0] + t[3 + i] * w[1] + t[6 + i] * w[2];
        for (int i = 0; i < 3; ++i) w[i] = r[i];
    }
}

void TRANSQ(double* a, int n) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < j; ++i) std::swap(a[j * n + i], a[i * n + j]);
}

void TRMAT6(double* m, const double* t) {
    // M := diag(T,T)^T M diag(T,T), from the upper triangle of M.
    double full[36], big[36] = {}, w[36];
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) full[j * 6 + i] = i <= j ? m[j * 6 + i] : m[i * 6 + j];
    for (int h = 0; h < 2; ++h)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) big[(3 * h + j) * 6 + 3 * h + i] = t[3 * j + i];
    for (int j = 0; j < 6; ++j)  // w = M R
        for (int i = 0; i < 6; ++i) {
            double s = 0.0;
            for (int k = 0; k < 6; ++k) s += full[k * 6 + i] * big[j * 6 + k];
            w[j * 6 + i] = s;
        }
    for (int j = 0; j < 6; ++j)  // m = R^T w, upper triangle mirrored
        for (int i = 0; i <= j; ++i) {
            double s = 0.0;
            for (int k = 0; k < 6; ++k) s += big[i * 6 + k] * w[j * 6 + k];
            m[j * 6 + i] = s;
            m[i * 6 + j] = s;
        }
}

void WETFRAC(double z1, double z2, double z0, float& f1, float& f2, int& status) {
    const double zmin = std::min(z1, z2), zmax = std::max(z1, z2), zmid = 0.5 * (z1 + z2);
    float fl = 0.0f, fu = 0.0f;
    if (z0 >= zmax) {
        status = 2;
        fl = fu = 1.0f;
    } else if (z0 < zmin) {
        status = 0;
    } else if (zmid <= z0) {
        status = 1;
        fl = 1.0f;
        fu = static_cast<float>((z0 - zmid) / (zmax - zmid));
    } else if (zmin < z0) {
        status = 1;
        fl = static_cast<float>((z0 - zmin) / (zmid - zmin));
    } else {
        status = 0;
    }
    if (z1 <= z2) {
        f1 = fl;
        f2 = fu;
    } else {
        f1 = fu;
        f2 = fl;
        if (status == 1) status = -1;
    }
}

void INTLIN_FD(int iw, int n, std::span<const float> x, std::span<const float> y, int m, std::span<const float> xi,
               std::span<float> yi, std::span<float> slope, int& ierr) {
    if (n < 2) {
        std::string line(80, ' ');
        fio::write_str(line, "(A,I3)", "Number of arguments in array :", n);
        ierr = -1;
        frame::DVKERR("INTLIN", 1, line, 1, iw);
        return;
    }
    bool bad = false;
    for (int i = 1; i < n; ++i) bad = bad || x[i] - x[i - 1] <= 1.0e-12f;
    if (m != 1)
        for (int j = 1; j < m; ++j) bad = bad || xi[j] - xi[j - 1] <= 1.0e-12f;
    if (bad) {
        ierr = -1;
        frame::DVKERR("INTLIN", 2, "Arguments not in increasing order", 1, iw);
        return;
    }
    int k = 2;
    for (int j = 0; j < m; ++j) {
        int kk;
        if (xi[j] < x[0]) kk = 2;
        else if (xi[j] > x[n - 1]) kk = n;
        else {
            k = plat::interp::scan_above(x, n, xi[j], k, plat::interp::OnNaN::end);
            kk = std::min(k, n);
        }
        const float s = plat::interp::slope(x[kk - 2], x[kk - 1], y[kk - 2], y[kk - 1]);
        slope[j] = s;
        yi[j] = y[kk - 2] + s * (xi[j] - x[kk - 2]);
    }
}

// The buoy's vertical spring at DEPTH from its table of net upward force
// against depth (positive down): a buoy pushed deeper that gains lift is
// pushed back up, so the restoring stiffness (force per metre of upward
// displacement, against the motion) is the table's slope itself.
float BUOYSTIFF(float depth, int n, std::span<const float> table, int iw, int& ierr) {
    if (n == 1) return 0.0f;
    float yi[1], sl[1] = {0.0f};
    const float xi[1] = {depth};
    if (n < 0 || table.size() < static_cast<std::size_t>(2 * std::max(n, 0))) n = std::min(n, 0);
    INTLIN_FD(iw, n, table.subspan(0, std::max(n, 0)), table.subspan(std::max(n, 0), std::max(n, 0)), 1, xi, yi, sl,
              ierr);
    if (ierr < 0) {
        fio::write(iw, "()");
        fio::write(iw, "(A)", "**** Calculating buoy stiffness failed ****");
        fio::write(iw, "()");
        return 0.0f;
    }
    return sl[0];
}

namespace {

/// The consistent (SWITCH 1) or lumped (0) element mass, local added masses
/// by the wet fractions, buoys at the element's nodes (0 for none).
void element_mass(FdModel& m, int e, int ib1, int ib2, int seg, double ratio, int status, float f1, float f2,
                  const double* t, double* em, int mswitch) {
    const Segment& g = m.seg(seg);
    const double l = m.l0(e);
    const double mass = g.mass;
    const double ak[3] = {g.added[0], g.added[1], g.added[2]};
    auto kind = [&](int b) { return m.buoy(b).kind; };
    auto bmass = [&](int b) { return static_cast<double>(m.buoy(b).mass); };
    auto badded = [&](int b, int k) { return static_cast<double>(m.buoy(b).added[static_cast<std::size_t>(k)]); };
    std::fill(em, em + 36, 0.0);
    auto E = [&](int i, int j) -> double& { return em[(j - 1) * 6 + (i - 1)]; };
    if (mswitch == 1) {
        const double s = mass * l / 6.0;
        double a[3];
        for (int k = 0; k < 3; ++k) a[k] = ak[k] * l / 6.0;
        for (int k = 1; k <= 3; ++k) {
            double d1 = 2 * s, d2 = 2 * s, c = s;
            if (status == 2) {
                d1 += 2 * a[k - 1];
                d2 += 2 * a[k - 1];
                c += a[k - 1];
            } else if (status == 1 || status == -1) {
                const double r = status == 1 ? (f1 + f2) / 2.0 : 1.0 - (f1 + f2) / 2.0;
                const double F1 = 6 * (r - r * r) + 2 * r * r * r, F2 = 2 * r * r * r, F3 = 3 * r * r - 2 * r * r * r;
                if (status == 1) {
                    d1 += F1 * a[k - 1];
                    d2 += F2 * a[k - 1];
                    c += F3 * a[k - 1];
                } else {
                    d1 += (2 - F1) * a[k - 1];
                    d2 += (2 - F2) * a[k - 1];
                    c += (1 - F3) * a[k - 1];
                }
            }
            E(k, k) = d1;
            E(k + 3, k + 3) = d2;
            E(k, k + 3) = c;
        }
        auto local_buoy = [&](int b, int off, bool wet) {
            if (b == 0 || kind(b) != 2) return;
            for (int k = 1; k <= 3; ++k) E(off + k, off + k) += bmass(b) + (wet ? badded(b, k - 1) : 0.0);
        };
        local_buoy(ib1, 0, status == 2 || status == 1);
        local_buoy(ib2, 3, status == 2 || status == -1);
        TRMAT6(em, t);
        auto global_buoy = [&](int b, int off, bool wet) {
            if (b == 0 || kind(b) != 1) return;
            for (int k = 1; k <= 3; ++k) E(off + k, off + k) += bmass(b) + (wet ? badded(b, k - 1) : 0.0);
        };
        global_buoy(ib1, 0, status == 2 || status == 1);
        global_buoy(ib2, 3, status == 2 || status == -1);
        if (ratio != 1.0) DMSCAL(em, em, 6, 6, ratio);
        return;
    }
    // Lumped masses.
    const double h = l / 2.0;
    double lm[6];
    for (int k = 0; k < 3; ++k) {
        lm[k] = mass * h + ak[k] * f1 * h;
        lm[3 + k] = mass * h + ak[k] * f2 * h;
    }
    auto lump_buoy = [&](int b, int off, bool wet, int want) {
        if (b == 0) return;
        for (int k = 0; k < 3; ++k) {
            if (want == 0) lm[off + k] += bmass(b);
            if (kind(b) == 2 && wet && want == 0) lm[off + k] += badded(b, k);
        }
    };
    lump_buoy(ib1, 0, status == 2 || status == 1, 0);
    lump_buoy(ib2, 3, status == 2 || status == -1, 0);
    for (int node = 0; node < 2; ++node) {
        double* mm = lm + 3 * node;
        if (mm[0] == mm[1] && mm[1] == mm[2]) continue;
        double g[3];
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int i = 0; i < 3; ++i) {
                const double si = t[i] + t[3 + i] + t[6 + i];
                s += t[3 * j + i] * si * mm[i];
            }
            g[j] = std::abs(s);
        }
        for (int j = 0; j < 3; ++j) mm[j] = g[j];
    }
    auto glob_buoy = [&](int b, int off, bool wet) {
        if (b == 0 || kind(b) != 1 || !wet) return;
        for (int k = 0; k < 3; ++k) lm[off + k] += badded(b, k);
    };
    glob_buoy(ib1, 0, status == 2 || status == 1);
    glob_buoy(ib2, 3, status == 2 || status == -1);
    for (int k = 0; k < 6; ++k) em[k] = ratio != 1.0 ? lm[k] * ratio : lm[k];
}

}  // namespace

int BUILDFEM(FdModel& m, int iw) {
    const int nel = m.IFDCTL.nel;
    if (nel < 1 || nel != m.nel || m.IFDCTL.nseg > m.nseg || m.IFDCTL.nbuoy > m.nbuoy) {
        error_return(iw, "BUILDFEM");
        return -1;
    }
    const int nnod = nel + 1, ndof = 3 * nel + 3;
    m.MSAMP = Msamp{};
    m.MSAMP.nnod = nnod;
    m.MSAMP.nel = nel;
    m.MSAMP.ndof = ndof;
    m.MSAMP.nceq = 6;
    for (int e = 1; e <= nel; ++e) {
        m.MELND(2 * e - 1) = e;
        m.MELND(2 * e) = e + 1;
    }
    for (int e = 1; e <= nel + 1; ++e) m.MPELND(e) = 2 * e - 1;
    for (int n = 1; n <= nel + 2; ++n) m.MPNDOF(n) = 3 * (n - 1) + 1;
    for (int i = 1; i <= ndof; ++i) m.MSC(i) = (i > 3 && i <= 3 * nel) ? 1 : 0;
    const int fixed[6] = {1, 2, 3, 3 * nel + 1, 3 * nel + 2, 3 * nel + 3};
    for (int k = 1; k <= 7; ++k) m.MPMCEQ(k) = k;
    for (int k = 1; k <= 6; ++k) {
        m.MCEQDF(k) = fixed[k - 1];
        m.CEQCOF(k) = -1.0;
    }
    std::array<int, 6> meleq{};
    int ierr = 0;
    PRASS(m.MPNDOF.all(), m.MPELND.all(), m.MELND.all(), m.MSC.all(), m.MPMCEQ.all(), m.MCEQDF.all(), iw,
          m.MSAMP, meleq, m.MDOFEQ.all(), m.MSKY.all(), ierr);
    if (ierr != 0) {
        error_return(iw, "BUILDFEM");
        return -1;
    }
    const int nsky = std::max(m.MSAMP.nsky, 1), neq = std::max(m.MSAMP.neq, 1), npres = std::max(m.MSAMP.npres, 1);
    m.sysk.allocate(nsky);
    m.sysm.allocate(nsky > neq ? nsky : neq);
    m.rhs.allocate(static_cast<long>(neq) * npres);
    return 0;
}

namespace {

/// Element matrices of element E (a step of BUILDSYS): 0, or negative.
int ELEMENTMAT(FdModel& m, int e, double ratio, int mswitch, int iw) {
    const int seg = m.elseg(e);
    if (seg < 1 || seg > m.IFDCTL.nseg) {
        error_return(iw, "ELEMENTMAT");
        return -1;
    }
    const Segment& sg = m.seg(seg);
    const int ib1 = (e == sg.first) ? sg.buoy_lower : 0;
    const int ib2 = (e == sg.last) ? sg.buoy_upper : 0;
    const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e) + 1);
    const double* x1 = &m.xnod(1, na);
    const double* x2 = &m.xnod(1, nb);
    double* ek = &m.ekm(1, e);
    double* t = &m.tmat(1, e);

    // BARSTIFF
    int ierr = 0;
    {
        double d[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (l > 999999995904.0) {
            fio::write(iw, "(3X,A,A)", "*** OVERFLOW DETECTED DURING ANALYSIS, ", "DEFORMED ELEMENT LENGTH IS TOO LARGE ***");
            fio::write(iw, "(3X,A,E14.6)", "ELDEF = ", l);
            error_return(iw, "BARSTIFF");
            ierr = -2;
        } else {
            const double l0 = m.l0(e);
            const double eps = l0 != 0.0 ? (l - l0) / l0 : 0.0;
            double n = 0.0, ea = 0.0;
            AXIALSTIFF(eps, sg.ea, sg.nea, n, ea, iw, ierr);
            if (ierr != 0 || l <= 0.0) {
                error_return(iw, "BARSTIFF");
                ierr = -2;
            } else {
                m.axial(e) = n;
                m.strain(e) = eps;
                const double q = ea / (l * l * l), g = n / l;
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        const double b = q * d[i] * d[j] + (i == j ? g : 0.0);
                        ek[j * 6 + i] = b;
                        ek[(j + 3) * 6 + i + 3] = b;
                        ek[(j + 3) * 6 + i] = -b;
                        ek[j * 6 + i + 3] = -b;
                    }
            }
        }
    }
    if (ierr != 0) {
        error_return(iw, "ELEMENTMAT");
        return -1;
    }
    TRAMAT(t, x1, x2);
    double* ekt = &m.ektr(1, e);
    std::copy(ek, ek + 36, ekt);
    for (int j = 0; j < 6; ++j) TRVEC6(ekt + 6 * j, t);
    TRANSQ(ekt, 6);
    if (ib1 != 0) {
        const float k = BUOYSTIFF(static_cast<float>(-x1[2]), m.buoy(ib1).nfz, m.buoy(ib1).table, iw, ierr);
        ek[2 * 6 + 2] += k;
    }
    if (ib2 != 0) {
        const float k = BUOYSTIFF(static_cast<float>(-x2[2]), m.buoy(ib2).nfz, m.buoy(ib2).table, iw, ierr);
        ek[5 * 6 + 5] += k;
    }
    if (ierr < 0) return ierr;
    float f1 = 0.0f, f2 = 0.0f;
    int status = 0;
    WETFRAC(x1[2], x2[2], 0.0, f1, f2, status);
    if (status == 1 && f1 < 0.001f) {
        status = 0;
        f1 = f2 = 0.0f;
    }
    if (status == -1 && f2 > 0.999f) {
        status = 2;
        f1 = f2 = 1.0f;
    }
    element_mass(m, e, ib1, ib2, seg, ratio, status, f1, f2, t, &m.emm(1, e), mswitch);
    return 0;
}

/// The seabed level under node N: the plane through the level ZBOT under
/// the anchor (node 1) that rises by SLOPE per metre of horizontal run
/// towards the fairlead (the last node).  A flat seabed is ZBOT everywhere.
double seabed_level(const FdModel& m, int n, double zbot, double slope) {
    if (slope == 0.0) return zbot;
    const int last = m.nnod();
    const double ux = m.xnod(1, last) - m.xnod(1, 1), uy = m.xnod(2, last) - m.xnod(2, 1);
    const double reach = std::sqrt(ux * ux + uy * uy);
    if (!(reach > 0.0)) return zbot;
    const double run = ((m.xnod(1, n) - m.xnod(1, 1)) * ux + (m.xnod(2, n) - m.xnod(2, 1)) * uy) / reach;
    return zbot + slope * run;
}

/// How far above the seabed the catenary lays the line on a node that
/// carries a buoy or a clump may lie and still rest on it: the statics' own
/// precision.
constexpr double kBuoyResting = 0.005;

/// Whether node N rests on the seabed: a node of the line when it lies less
/// than DIA/2 above the seabed level under it (or below it); a node that
/// carries a buoy or a clump (BUOY) only where the statics' seabed bears it,
/// for the seabed holds a clump only while it bears its weight.  The
/// catenary lays a resting clump on the seabed (at most kBuoyResting above
/// it); the cable elements rest the line on a spring of the stiffness
/// RFDCTL.kstatics under each node, which their clump sinks into while the
/// spring bears more than the half of the element below it (SHARE, N) that
/// lies on the seabed with it.  A clump that the line lifts by centimetres
/// hangs: the cable elements' line lies some centimetres deep in its springs,
/// and a distance of the order of the line's radius would take such a clump
/// as hanging by one table method and resting by the other.
bool resting(const FdModel& m, int n, bool buoy, double share, double zbot, double slope, double dia) {
    const double level = seabed_level(m, n, zbot, slope);
    if (!buoy) return m.xnod(3, n) < dia / 2.0 + level;
    const double bed = level - m.RFDCTL.rbot;  // the plane the statics lay the line on
    const double k = m.RFDCTL.kstatics;
    return k > 0.0 ? m.xnod(3, n) < bed - share / k : m.xnod(3, n) < bed + kBuoyResting;
}

/// The weight in water of half of element E (0 for none).
double half_weight(const FdModel& m, int e) {
    if (e < 1 || e > m.IFDCTL.nel) return 0.0;
    const int s = m.elseg(e);
    if (s < 1 || s > m.IFDCTL.nseg) return 0.0;
    const Segment& g = m.seg(s);
    return 0.5 * (static_cast<double>(g.weight_air) - g.buoyancy) * m.l0(e);
}

/// The seabed springs of element E: the vertical spring KV, and KL along and
/// KT across its horizontal direction, per unit length, half of the
/// element's under each node that rests on the seabed (BUOY1, BUOY2: the
/// node carries a buoy).
int BOTSTIFF(FdModel& m, int e, double kv, double kl, double kt, double zbot, double slope, double dia, bool buoy1,
             bool buoy2, int iw) {
    const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e) + 1);
    const double* x1 = &m.xnod(1, na);
    const double* x2 = &m.xnod(1, nb);
    // The element below a node: E - 1 below its first node, E below its last.
    const bool b1 = resting(m, na, buoy1, half_weight(m, e - 1), zbot, slope, dia);
    const bool b2 = resting(m, nb, buoy2, half_weight(m, e), zbot, slope, dia);
    if (!b1 && !b2) return 0;
    const double dx = x2[0] - x1[0], dy = x2[1] - x1[1], dz = x2[2] - x1[2];
    const double lh = std::sqrt(dx * dx + dy * dy), l = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (l <= 0.0 || lh <= 0.0) return 0;
    double em[36] = {};
    const double ch = dx / lh, sh = dy / lh;
    auto block = [&](int off) {
        auto E = [&](int i, int j) -> double& { return em[(off + j - 1) * 6 + off + i - 1]; };
        E(3, 3) = kv * l / 2.0;
        E(1, 1) = (lh / 2.0) * (ch * ch * kl + sh * sh * kt);
        E(2, 2) = (lh / 2.0) * (sh * sh * kl + ch * ch * kt);
        E(1, 2) = E(2, 1) = (lh / 2.0) * ch * sh * (kl - kt);
    };
    if (b1) block(0);
    if (b2) block(3);
    std::array<int, 6> meleq{};
    int ierr = 0;
    ADDEM(em, m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(), m.MELND.all(),
          m.MPMCEQ.all(), m.MCEQDF.all(), m.MSKY.all(), e, 6, iw, m.MSAMP.npres, m.sysk.all(), m.rhs.all(), meleq, ierr);
    if (ierr != 0) {
        error_return(iw, "BOTSTIFF");
        return -1;
    }
    return 0;
}

}  // namespace

int BUILDSYS(FdModel& m, int iw) {
    const int nel = m.IFDCTL.nel;
    const int mswitch = m.IFDCTL.mass_switch;
    const double ratio = static_cast<double>(m.RFDCTL.g) / m.RFDCTL.g_model;
    std::array<int, 6> meleq{};
    auto fail = [&]() {
        error_return(iw, "BUILDSYS");
        return -1;
    };
    if (!m.sysk.allocated()) return fail();
    for (int e = 1; e <= nel; ++e) {
        if (ELEMENTMAT(m, e, ratio, mswitch, iw) < 0) return fail();
        int ierr = 0;
        const std::span<const double> ek = m.ekm.span_at(36, 1, e);
        ADDEM(ek, m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(), m.MELND.all(),
              m.MPMCEQ.all(), m.MCEQDF.all(), m.MSKY.all(), e, 6, iw, m.MSAMP.npres, m.sysk.all(), m.rhs.all(), meleq,
              ierr);
        if (ierr < 0) return fail();
        const std::span<const double> em = m.emm.span_at(36, 1, e);
        if (mswitch == 1) {
            std::array<double, 1> none{};
            ADDEM(em, m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(), m.MELND.all(),
                  m.MPMCEQ.all(), m.MCEQDF.all(), m.MSKY.all(), e, 6, iw, 0, m.sysm.all(), none, meleq, ierr);
        } else {
            ADDEV(em.subspan(0, 6), m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(),
                  m.MELND.all(), m.MPMCEQ.all(), m.MCEQDF.all(), e, 6, iw, m.sysm.all(), meleq, ierr);
        }
        if (ierr < 0) return fail();
        if (m.IFDCTL.bottom_contact == 1 && m.IFDCTL.no_seabed == 0) {
            const int seg = m.elseg(e);
            const float area = m.seg(seg).area;
            const float dia = std::sqrt(4.0f * std::max(area, 0.0f) / plat::fm::pi_f);
            const FdLineReal& r = m.RFDCTL;
            // The buoy of a segment sits at its lower end: the first node of
            // its first element and the last node of the segment below's
            // last element.
            const Segment& sg = m.seg(seg);
            const bool buoy1 = e == sg.first && sg.buoy_lower != 0;
            const bool buoy2 = e == sg.last && seg < m.IFDCTL.nseg && m.seg(seg + 1).buoy_lower != 0 &&
                                    m.seg(seg + 1).first <= m.seg(seg + 1).last;
            if (BOTSTIFF(m, e, r.kv, r.kl, r.kt, r.zbot, r.slope, dia, buoy1, buoy2, iw) < 0) return fail();
        }
    }
    return 0;
}

}  // namespace fdlines
