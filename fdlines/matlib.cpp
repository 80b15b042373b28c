// The matrix-assembly library: pre-assembly (PRASS and its steps), the
// element adders (ADDEM, ADDEV), the complex symmetric skyline solver
// (COMSOL), DMSCAL, ZDOTRI and the numbered messages (SAMMSG).
#include "fdlines/matlib.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <vector>

#include "fdlines/cdiv.hpp"
#include "fdlines/v1.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace fdlines {

namespace fio = plat::fio;

namespace {

using CI = V1<const int>;
using CD = V1<const double>;

// Closing line of a SAMMSG message, naming the routine that found the error.
void detected(int iw, std::string_view text) {
    fio::write(iw, "()");
    fio::write(iw, "(5X,A)", text);
}

/// The equation numbers of element e into MELEQ (node by node, degree of
/// freedom by degree of freedom); returns the count, and the numbers of
/// prescribed and dependent entries.  A count beyond MELEQ is returned as it
/// is, with the entries that fit.
int ELEQNO(int e, CI MPNDOF, CI MPELND, CI MELND, CI MPMCEQ, CI MDOFEQ, V1<int> MELEQ, int& npres, int& ndep) {
    int n = 0;
    npres = 0;
    ndep = 0;
    for (int p = MPELND(e); p <= MPELND(e + 1) - 1; ++p) {
        const int node = MELND(p);
        for (int i = MPNDOF(node); i <= MPNDOF(node + 1) - 1; ++i) {
            ++n;
            const int q = MDOFEQ(i);
            if (static_cast<std::size_t>(n) <= MELEQ.n) MELEQ(n) = q;
            if (q < 0) {
                // Equation ce takes entries MPMCEQ(ce) to MPMCEQ(ce + 1) - 1, the constrained
                // degree of freedom first and its masters after it. With MPMCEQ = 1, 2, 5 equation
                // 1 has no master and counts as prescribed, and equation 2 has two and counts as
                // dependent.
                if (MPMCEQ(-q + 1) - MPMCEQ(-q) - 1 == 0) ++npres;
                else ++ndep;
            }
        }
    }
    return n;
}

/// Ordinal of the master-less constraint equation CE among equations 1..CE
/// without masters; 0 for an equation with masters.
int PRESOR(int ce, CI MPMCEQ) {
    // The ordinal picks the load column in ADDEM. If equations 1 and 3 have no masters and 2 has
    // some, the results are 1, 0 and 2.
    if (MPMCEQ(ce + 1) - MPMCEQ(ce) - 1 != 0) return 0;
    int k = 0;
    for (int c = 1; c <= ce; ++c)
        if (MPMCEQ(c + 1) - MPMCEQ(c) - 1 == 0) ++k;
    return k;
}

/// Adds V at entry (I, J), I <= J, of the skyline matrix.
inline void addsky(V1<double> K, CI MSKY, int i, int j, double v) {
    if (i > j) std::swap(i, j);
    K(MSKY(j) - (j - i)) += v;
}

}  // namespace

void SAMMSG(int icode, int v1, int v2, int iw, int& ierr) {
    // Each message lowers ierr by one, so its size counts the errors found. The count goes on even
    // when iw suppresses the printing.
    ierr -= 1;
    if (iw <= 0) return;
    fio::write(iw, "(//)");
    frame::error_banner(iw, frame::Banner::return_lower, "a matrix library routine", {.indent = 1});
    fio::write(iw, "()");
    switch (icode) {
    case 1: fio::write(iw, "(5X,A,I8)", "Illegal status code encountered for  d o f  no.", v1); break;
    case 2:
        fio::write(iw, "(5X,A,I8,A,I4,A)", "D o f  no.", v1, " is coupled to too many (=", v2, " master  d o f s");
        break;
    case 3: fio::write(iw, "(5X,A,I8,A)", "Illegal  d o f  (no.=", v1, " ) is constrained"); break;
    case 4:
        fio::write(iw, "(5X,A,I8,A,A)", "D o f  no.", v1, " is constrained but not specified", " (in MSC)");
        break;
    case 5: fio::write(iw, "(5X,A)", "Control matrix  MPMCEQ  in error"); break;
    case 6: fio::write(iw, "(5X,A,I8,A)", "D o f  no.", v1, " is coupled to a specified  d o f"); break;
    case 7: fio::write(iw, "(5X,A,I8,A)", "Illegal or inconsistent no. of  d o f s (=", v1, " )"); break;
    case 11:
    case 12:
        fio::write(iw, "(5X,A)", "Inconsistent control information encountered");
        fio::write(iw, "(5X,A,I8)", "during assembly of element no.", v1);
        break;
    case 17:
        fio::write(iw, "(5X,A,I8,A)", "Incorrect value of argument NSV (=", v2, ")");
        fio::write(iw, "(5X,A,I8)", "when calling  ADDEM  for element ", v1);
        break;
    default: return;  // codes of library routines this program does not hold: the header only
    }
    if (icode < 11) detected(iw, "Detected by subroutine PRASS, directly or indirectly");
    else if (icode == 11) detected(iw, "Detected by subroutine ADDEM");
    else if (icode == 12) detected(iw, "Detected by subroutine ADDEV");
}

// Checks the control data, numbers the equations and lays out the skyline. Errors are collected
// within a phase and end the routine after it, so one run can report several. ADDEM and ADDEV rely
// on the MDOFEQ, and ADDEM on the MSKY, made here.
void PRASS(std::span<const int> MPNDOF_, std::span<const int> MPELND_, std::span<const int> MELND_,
           std::span<const int> MSC_, std::span<const int> MPMCEQ_, std::span<const int> MCEQDF_, int iw,
           Msamp& MSAMP, std::span<int> MELEQ_, std::span<int> MDOFEQ_, std::span<int> MSKY_, int& ierr) {
    CI MPNDOF(MPNDOF_), MPELND(MPELND_), MELND(MELND_), MSC(MSC_), MPMCEQ(MPMCEQ_), MCEQDF(MCEQDF_);
    V1<int> MELEQ(MELEQ_), MDOFEQ(MDOFEQ_), MSKY(MSKY_);
    ierr = 0;
    const int nnod = MSAMP.nnod, nel = MSAMP.nel, ndof = MSAMP.ndof, nceq = MSAMP.nceq;
    MSAMP.nelnd = MPELND(nel + 1) - 1;
    const int nd = MPNDOF(nnod + 1) - 1;
    // The pointer table must agree with ndof, and ndof must fit the arrays, before any loop
    // indexes them.
    if (nd != ndof || ndof < 0 || static_cast<std::size_t>(ndof) > MSC.n || static_cast<std::size_t>(ndof) > MDOFEQ.n) {
        SAMMSG(7, nd, 0, iw, ierr);
        return;
    }

    // PRSTCE: status codes and constraint equations.
    int n0 = 0, n1 = 0, n2 = 0;
    // Status 0 is specified, 1 is free and 2 is retained. MDOFEQ is cleared for status 0 here; the
    // others get their numbers once the constraints have passed.
    for (int i = 1; i <= ndof; ++i) {
        const int s = MSC(i);
        if (s < 0 || s > 2) {
            SAMMSG(1, i, 0, iw, ierr);
            continue;
        }
        if (s == 0) {
            ++n0;
            MDOFEQ(i) = 0;
        } else if (s == 1) ++n1;
        else ++n2;
    }
    if (ierr != 0) return;
    MSAMP.nfree = n1;
    MSAMP.nretained = n2;
    MSAMP.nspec = n0;
    // Each constraint equation accounts for one specified degree of freedom; the rest are fixed
    // without an equation and keep MDOFEQ = 0.
    MSAMP.nspec_free = n0 - nceq;
    MSAMP.neq = n1 + n2;
    int npres = 0, ndep = 0;
    for (int ce = 1; ce <= nceq; ++ce) {
        const int p0 = MPMCEQ(ce);
        const int nm = MPMCEQ(ce + 1) - p0 - 1;
        const int s = MCEQDF(p0);
        // At most 20 masters are accepted. The entry is still examined further, so that its other
        // errors are reported too.
        if (nm >= 21) SAMMSG(2, s, nm, iw, ierr);
        if (s < 1 || s > ndof) {
            SAMMSG(3, s, 0, iw, ierr);
            continue;
        }
        // A constrained degree of freedom must have status 0. Its MDOFEQ then holds the negative
        // equation number, which is how ELEQNO, ADDEM and ADDEV recognise it.
        if (MSC(s) != 0) SAMMSG(4, s, 0, iw, ierr);
        else MDOFEQ(s) = -ce;
        if (nm == 0) ++npres;
        else if (nm < 0) SAMMSG(5, 0, 0, iw, ierr);
        else {
            ++ndep;
            for (int p = p0 + 1; p <= p0 + std::min(nm, 20); ++p) {
                const int m = MCEQDF(p);
                // A master needs an equation number of its own, so it must be free or retained.
                // This also rules out chains in which a master is itself constrained.
                if (m < 1 || m > ndof || MSC(m) < 1) SAMMSG(6, s, 0, iw, ierr);
            }
        }
    }
    if (ierr != 0) return;
    MSAMP.npres = npres;
    MSAMP.ndep = ndep;
    MSAMP.nceqdf = nceq > 0 ? MPMCEQ(nceq + 1) - 1 : 0;
    // Free equations are numbered first and retained ones after them, so the retained ones form
    // the last block. MSC = 1, 2, 0, 1 gives the numbers 1, 3, 0, 2.
    int neq = 0;
    for (int i = 1; i <= ndof; ++i)
        if (MSC(i) == 1) MDOFEQ(i) = ++neq;
    for (int i = 1; i <= ndof; ++i)
        if (MSC(i) == 2) MDOFEQ(i) = ++neq;

    // PRSKYP: the lowest row coupled to each column, then the pointers.
    const int NEQ = MSAMP.neq;
    if (static_cast<std::size_t>(NEQ) > MSKY.n) {
        SAMMSG(7, NEQ, 0, iw, ierr);
        return;
    }
    // Until the pointers are formed below, MSKY(k) holds the lowest row coupled to column k, at
    // first the diagonal itself.
    for (int k = 1; k <= NEQ; ++k) MSKY(k) = k;
    for (int e = 1; e <= nel; ++e) {
        int np = 0, nd2 = 0;
        const int n = ELEQNO(e, MPNDOF, MPELND, MELND, MPMCEQ, CI(MDOFEQ.span()), MELEQ, np, nd2);
        // ELEQNO returns the full count even when MELEQ was too short, so this test must come
        // before the entries are used.
        if (static_cast<std::size_t>(n) > MELEQ.n) {
            SAMMSG(11, e, 0, iw, ierr);
            return;
        }
        // An element couples its equations with one another, so its lowest number bounds the top
        // of each of their columns.
        int m = NEQ;
        for (int i = 1; i <= n; ++i)
            if (MELEQ(i) > 0) m = std::min(m, MELEQ(i));
        for (int i = 1; i <= n; ++i)
            if (MELEQ(i) > 0) MSKY(MELEQ(i)) = std::min(MSKY(MELEQ(i)), m);
        if (nd2 > 0) {
            auto masters = [&](int ce, auto&& f) {
                for (int p = MPMCEQ(ce) + 1; p <= MPMCEQ(ce + 1) - 1; ++p) f(MDOFEQ(MCEQDF(p)));
            };
            // A dependent degree of freedom brings its masters into the element's coupling. The
            // minimum over the masters must be complete before the next loop applies it to the
            // element's own equations and to the masters.
            for (int i = 1; i <= n; ++i)
                if (MELEQ(i) < 0) masters(-MELEQ(i), [&](int q) { m = std::min(m, q); });
            for (int i = 1; i <= n; ++i) {
                if (MELEQ(i) > 0) MSKY(MELEQ(i)) = std::min(MSKY(MELEQ(i)), m);
                else if (MELEQ(i) < 0) masters(-MELEQ(i), [&](int q) { MSKY(q) = std::min(MSKY(q), m); });
            }
        }
    }
    if (NEQ >= 1) MSKY(1) = 1;
    // Turns lowest rows into diagonal positions in place. The order must be ascending: MSKY(j - 1)
    // is already a pointer while MSKY(j) is still a row. Lowest rows 1, 1, 2 give heights 1, 2, 2
    // and pointers 1, 3, 5.
    for (int j = 2; j <= NEQ; ++j) MSKY(j) = MSKY(j - 1) + (j - MSKY(j) + 1);
    MSAMP.nsky = NEQ >= 1 ? MSKY(NEQ) : 0;

    // PRMXCH: the largest column height over the free equations, and its node.
    int hmax = 0, jmax = 0;
    for (int j = 1; j <= MSAMP.nfree; ++j) {
        const int h = j == 1 ? 1 : MSKY(j) - MSKY(j - 1);
        // On equal heights the first column is kept.
        if (h > hmax) {
            hmax = h;
            jmax = j;
        }
    }
    MSAMP.maxcol = hmax;
    MSAMP.maxcol_node = 0;
    if (jmax > 0) {
        // Goes back from the equation to its degree of freedom, and from there to the node whose
        // MPNDOF range holds it.
        for (int i = 1; i <= ndof && MSAMP.maxcol_node == 0; ++i) {
            if (MDOFEQ(i) != jmax) continue;
            for (int n = 1; n <= nnod; ++n)
                if (i >= MPNDOF(n) && i < MPNDOF(n + 1)) {
                    MSAMP.maxcol_node = n;
                    break;
                }
        }
    }
}

// Adds an element matrix to the skyline and moves the effect of the constraints to the right side.
// nsv = 0 adds the matrix only, a positive nsv also the load terms, a negative one the load terms
// only. A size of 1 gathers the loads in one column; a larger size gives each prescribed equation
// its own and must equal npres.
void ADDEM(std::span<const double> EM_, std::span<const double> CEQCOF_, const Msamp& MSAMP,
           std::span<const int> MPNDOF_, std::span<const int> MDOFEQ_, std::span<const int> MPELND_,
           std::span<const int> MELND_, std::span<const int> MPMCEQ_, std::span<const int> MCEQDF_,
           std::span<const int> MSKY_, int iel, int nedof, int iw, int nsv, std::span<double> SYSK_,
           std::span<double> SYSV_, std::span<int> MELEQ_, int& ierr) {
    CD CEQCOF(CEQCOF_);
    CI MPNDOF(MPNDOF_), MDOFEQ(MDOFEQ_), MPELND(MPELND_), MELND(MELND_), MPMCEQ(MPMCEQ_), MCEQDF(MCEQDF_),
        MSKY(MSKY_);
    V1<double> SYSK(SYSK_), SYSV(SYSV_);
    V1<int> MELEQ(MELEQ_);
    ierr = 0;
    if (iel < 1 || iel > MSAMP.nel) {
        SAMMSG(11, iel, 0, iw, ierr);
        return;
    }
    if (std::abs(nsv) >= 2 && std::abs(nsv) != MSAMP.npres) {
        SAMMSG(17, iel, nsv, iw, ierr);
        return;
    }
    int npres = 0, ndep = 0;
    const int n = ELEQNO(iel, MPNDOF, MPELND, MELND, MPMCEQ, MDOFEQ, MELEQ, npres, ndep);
    // A count that differs from nedof would misread EM, whose columns are nedof long.
    if (n != nedof || static_cast<std::size_t>(n) > MELEQ.n ||
        EM_.size() < static_cast<std::size_t>(nedof) * static_cast<std::size_t>(nedof)) {
        SAMMSG(11, iel, 0, iw, ierr);
        return;
    }
    auto EM = [&](int i, int j) { return EM_[static_cast<std::size_t>((j - 1) * nedof + (i - 1))]; };
    const int neq = MSAMP.neq;
    if (nsv >= 0) {
        for (int j = 1; j <= n; ++j) {
            const int q = MELEQ(j);
            if (q <= 0) continue;
            // The free part reads the upper triangle of EM. The constraint terms below read whole
            // columns, so EM must be filled in full.
            for (int i = 1; i <= j; ++i) {
                const int p = MELEQ(i);
                if (p > 0) addsky(SYSK, MSKY, p, q, EM(i, j));
            }
        }
    }
    if (npres + ndep == 0) return;
    // Separate columns exist for prescribed equations only; with none in the element, a load-only
    // call has nothing to add.
    if (nsv < -1 && npres == 0) return;
    for (int k = 1; k <= n; ++k) {
        if (MELEQ(k) >= 0) continue;
        const int ce = -MELEQ(k);
        const int p0 = MPMCEQ(ce);
        const int pe = MPMCEQ(ce + 1) - 1;
        // The first coefficient of an equation is its constant term and the others multiply the
        // masters.
        const double c0 = CEQCOF(p0);
        if (nsv != 0 && c0 != 0.0) {
            int off = 0;
            bool use = true;
            if (std::abs(nsv) != 1) {
                const int ps = PRESOR(ce, MPMCEQ);
                // With one column per prescribed value, an equation with masters has no column and
                // is passed over. For neq = 100 the third prescribed equation starts at offset
                // 200.
                if (ps == 0) use = false;
                else off = (ps - 1) * neq;
            }
            if (use) {
                for (int l = 1; l <= n; ++l) {
                    const int q = MELEQ(l);
                    // The known part moves to the right side with its sign changed: EM(l, k) = 200
                    // and c0 = 0.01 subtract 2. If row l is itself constrained, its share goes to
                    // its masters, times their coefficients.
                    if (q > 0) SYSV(off + q) -= EM(l, k) * c0;
                    else if (q < 0) {
                        for (int p = MPMCEQ(-q) + 1; p <= MPMCEQ(-q + 1) - 1; ++p)
                            SYSV(off + MDOFEQ(MCEQDF(p))) -= CEQCOF(p) * EM(l, k) * c0;
                    }
                }
            }
        }
        if (nsv < 0) continue;
        // The masters take over column k of the element matrix, each scaled by its coefficient.
        // For a prescribed equation the range is empty.
        for (int pm = p0 + 1; pm <= pe; ++pm) {
            const int q = MDOFEQ(MCEQDF(pm));
            const double a = CEQCOF(pm);
            for (int l = 1; l <= n; ++l) {
                const int r = MELEQ(l);
                if (r > 0) {
                    // Off the diagonal one stored entry stands for both halves of the symmetric
                    // matrix. On the diagonal both halves fall on the same entry, hence the factor
                    // 2.
                    addsky(SYSK, MSKY, r, q, r == q ? 2.0 * a * EM(l, k) : a * EM(l, k));
                } else if (r < 0) {
                    for (int p = MPMCEQ(-r) + 1; p <= MPMCEQ(-r + 1) - 1; ++p) {
                        const int rr = MDOFEQ(MCEQDF(p));
                        // The loops visit each pair of constrained entries in both orders, so
                        // adding only rr <= q fills the upper half once.
                        if (rr <= q) addsky(SYSK, MSKY, rr, q, a * EM(l, k) * CEQCOF(p));
                    }
                }
            }
        }
    }
}

// Adds an element vector to the system vector. A dependent entry is shared among its masters by
// their coefficients, while the constant term of the equation plays no part. Entries that are
// fixed or prescribed add nothing, since they have no equation and no masters.
void ADDEV(std::span<const double> EV_, std::span<const double> CEQCOF_, const Msamp& MSAMP,
           std::span<const int> MPNDOF_, std::span<const int> MDOFEQ_, std::span<const int> MPELND_,
           std::span<const int> MELND_, std::span<const int> MPMCEQ_, std::span<const int> MCEQDF_, int iel, int nedof,
           int iw, std::span<double> SYSV_, std::span<int> MELEQ_, int& ierr) {
    CD EV(EV_), CEQCOF(CEQCOF_);
    CI MPNDOF(MPNDOF_), MDOFEQ(MDOFEQ_), MPELND(MPELND_), MELND(MELND_), MPMCEQ(MPMCEQ_), MCEQDF(MCEQDF_);
    V1<double> SYSV(SYSV_);
    V1<int> MELEQ(MELEQ_);
    ierr = 0;
    if (iel < 1 || iel > MSAMP.nel) {
        SAMMSG(12, iel, 0, iw, ierr);
        return;
    }
    int npres = 0, ndep = 0;
    const int n = ELEQNO(iel, MPNDOF, MPELND, MELND, MPMCEQ, MDOFEQ, MELEQ, npres, ndep);
    if (n != nedof || static_cast<std::size_t>(n) > MELEQ.n) {
        SAMMSG(12, iel, 0, iw, ierr);
        return;
    }
    for (int k = 1; k <= n; ++k) {
        const int q = MELEQ(k);
        if (q > 0) SYSV(q) += EV(k);
        else if (q < 0) {
            for (int p = MPMCEQ(-q) + 1; p <= MPMCEQ(-q + 1) - 1; ++p) SYSV(MDOFEQ(MCEQDF(p))) += CEQCOF(p) * EV(k);
        }
    }
}

// Works entry by entry at the same index, so a and b may be the same array. A zero dimension
// writes nothing.
void DMSCAL(const double* a, double* b, int m, int n, double s) {
    const long mn = static_cast<long>(m) * n;
    for (long k = 0; k < mn; ++k) b[k] = a[k] * s;
}

// Sums x * y without conjugation and returns the imaginary part for ipart = 2, else the real part.
// The increments count complex numbers. For x = 1 + 2i and y = 3 + 4i the parts are -5 and 10.
double ZDOTRI(const double* x, const double* y, int incx, int incy, int n, int ipart) {
    double s = 0.0;
    for (int k = 0; k < n; ++k) {
        const double xr = x[2L * k * incx], xi = x[2L * k * incx + 1];
        const double yr = y[2L * k * incy], yi = y[2L * k * incy + 1];
        s += ipart == 2 ? xr * yi + xi * yr : xr * yr - xi * yi;
    }
    return s;
}

namespace {

using cplx = std::complex<double>;

void comsol_header(int iw) {
    fio::write(iw, "(//)");
    frame::error_banner(iw, frame::Banner::return_from_library, "S A M  LIBRARY ROUTINE COMSOL", {.indent = 1});
    fio::write(iw, "()");
}

/// |z| = 0, without forming the modulus (hypot is 0 exactly when both parts are).
bool is_zero(cplx z) { return z.real() == 0.0 && z.imag() == 0.0; }

/// |dj| < eps |ajj|, the pivot's stability test.  The moduli are formed
/// only when the bounds max(|re|, |im|) <= |z| <= |re| + |im| cannot settle it.
bool unstable(cplx dj, cplx ajj, double eps) {
    const double lower = std::max(std::fabs(dj.real()), std::fabs(dj.imag()));
    const double upper = std::fabs(ajj.real()) + std::fabs(ajj.imag());
    // lower bounds |dj| from below and upper bounds |ajj| from above, so passing settles the test;
    // the factor 2 leaves room for round-off. With ajj = 3 + 4i upper is 7. An eps of zero never
    // rejects a pivot.
    if (lower > 2.0 * eps * upper) return false;
    return std::abs(dj) < eps * std::abs(ajj);
}

/// The skyline matrix of COMSOL: column j holds rows top(j) .. j, the
/// diagonal at position MSKY(j).
struct Skyline {
    cplx* a;
    const int* sky;  // MSKY(1..NEQ)
    // With sky = 1, 3, 5 column 3 has height 2 and top row 2, and its entry (2, 3) is a[3].
    int height(int j) const { return sky[j - 1] - (j == 1 ? 0 : sky[j - 2]); }
    int top(int j) const { return j - height(j) + 1; }
    cplx& at(int i, int j) const { return a[sky[j - 1] - 1 - (j - i)]; }
    /// Rows top(j) .. j of column j, from its top.
    cplx* column(int j, int top) const { return &at(top, j); }
};

/// The update of the entries of column J above its diagonal by the columns
/// to its left (rows R + 1 .. J - 1): A(i, j) -= sum A(k, i) A(k, j) over the
/// rows the two columns share above row i.
void reduce_column(const Skyline& k, int j, int r, cplx* colj) {
    for (int i = r + 1; i <= j - 1; ++i) {
        // The shared rows start at the lower of the two column tops. With r = 2, i = 4 and a
        // column i of height 2, only row 3 counts.
        const int cnt = std::min(k.height(i) - 1, i - r);
        if (cnt <= 0) continue;
        const cplx* x = &k.at(i - cnt, i);
        const cplx* y = colj + (i - cnt - r);
        double sr = 0.0, si = 0.0;
        for (int n = 0; n < cnt; ++n) {
            const double xr = x[n].real(), xi = x[n].imag(), yr = y[n].real(), yi = y[n].imag();
            sr += xr * yr - xi * yi;
            si += xr * yi + xi * yr;
        }
        colj[i - r] -= cplx(sr, si);
    }
}

}  // namespace

// Factors A into L D L^T in place and solves for the columns of B, with real and imaginary parts
// alternating and neq2 counting both. iflag 1 factors; 2 factors, reduces forward and divides by
// the pivots; 3 also substitutes back; 4 and 5 do as 3 and 2 on a matrix already factored; 6 only
// substitutes back. ierr is -1 for arguments, -2 for MSKY, -3 for a zero pivot and -4 for an
// unstable one.
void COMSOL(std::span<double> A_, std::span<double> B_, std::span<const int> MSKY_, double eps, int neq2, int nrhs,
            int iw, int iflag, int& ierr) {
    CI MSKY(MSKY_);
    ierr = 0;
    const int neq = neq2 / 2;
    // The order of the tests matters: MSKY(neq) is read only after MSKY is known to reach that
    // far.
    if (neq2 < 2 || iflag < 1 || iflag > 6 || ((iflag >= 2 && iflag <= 5) && nrhs < 1) ||
        static_cast<std::size_t>(neq) > MSKY.n ||
        A_.size() < 2 * static_cast<std::size_t>(std::max(MSKY(neq), 0)) ||
        (nrhs > 0 && iflag >= 2 && B_.size() < static_cast<std::size_t>(neq2) * static_cast<std::size_t>(nrhs))) {
        ierr = -1;
        if (iw >= 0) {
            comsol_header(iw);
            fio::write(iw, "(5X,A)", "ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG");
            fio::write(iw, "(I33,I8,I8)", neq2, nrhs, iflag);
        }
        return;
    }
    const Skyline k{reinterpret_cast<cplx*>(A_.data()), MSKY_.data()};
    // The pivots d(j), each with what its divisions share.
    std::vector<Divisor> piv;
    piv.reserve(static_cast<std::size_t>(neq));

    if (iflag <= 3) {
        auto pivot_fail = [&](int j, int code, double aorig, double dj) {
            ierr = code;
            if (iw < 0) return;
            comsol_header(iw);
            if (code == -3) {
                fio::write(iw, "(5X,A,I6)", "ZERO PIVOT ELEMENT IN EQUATION", j);
            } else {
                fio::write(iw, "(5X,A,I6,A)", "EQUATION", j, "  FAILED THE STABILITY TEST");
                fio::write(iw, "(5X,A,1PE12.4,5X,A,1PE12.4,5X,A,1PE12.4)", "EPS =", eps, "ABS(A(I,I)) =", aorig,
                           "ABS(D(I,I)) =", dj);
            }
        };
        if (is_zero(k.at(1, 1))) {
            pivot_fail(1, -3, 0.0, 0.0);
            return;
        }
        piv.emplace_back(k.at(1, 1));
        for (int j = 2; j <= neq; ++j) {
            const int h = k.height(j);
            // A column holding just its diagonal needs no reduction, and its pivot is the original
            // entry, so the stability test is left out.
            if (h == 1) {
                if (is_zero(k.at(j, j))) {
                    pivot_fail(j, -3, 0.0, 0.0);
                    return;
                }
                piv.emplace_back(k.at(j, j));
                continue;
            }
            const int r = j - h + 1;
            if (h < 1 || r < 1) {
                ierr = -2;
                if (iw >= 0) {
                    comsol_header(iw);
                    fio::write(iw, "(5X,A)", "INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)");
                    fio::write(iw, "(I35,I11,I9)", j, MSKY(j - 1), MSKY(j));
                }
                return;
            }
            cplx* colj = k.column(j, r);
            // Afterwards the entries above the diagonal are those of L still multiplied by their
            // pivots; the loop below divides them. The diagonal is untouched, so it can still be
            // read as the original value.
            reduce_column(k, j, r, colj);
            const cplx ajj = colj[j - r];
            cplx s = 0.0;
            for (int i = r; i <= j - 1; ++i) {
                const cplx g = colj[i - r];
                colj[i - r] = piv[static_cast<std::size_t>(i - 1)].divide(g);
                // The undivided entry times the divided one is the pivot's reduction. For the
                // matrix 4, 2, 2, 3 the entry 2 becomes 0.5, s = 1 and the second pivot is 2.
                s += g * colj[i - r];
            }
            const cplx dj = ajj - s;
            colj[j - r] = dj;
            if (is_zero(dj)) {
                pivot_fail(j, -3, 0.0, 0.0);
                return;
            }
            if (unstable(dj, ajj, eps)) {
                // Compares the pivot with the diagonal it came from: a large drop means that the
                // subtraction cancelled most digits.
                pivot_fail(j, -4, std::abs(ajj), std::abs(dj));
                return;
            }
            piv.emplace_back(dj);
        }
        if (iflag == 1) return;
    }
    auto* B = reinterpret_cast<cplx*>(B_.data());
    if (iflag >= 2 && iflag <= 5) {
        // When this call did no factoring, the pivots are read back from the diagonal, where the
        // factorisation left them.
        if (piv.empty())
            for (int j = 1; j <= neq; ++j) piv.emplace_back(k.at(j, j));
        for (int c = 0; c < nrhs; ++c) {
            cplx* b = B + static_cast<std::size_t>(c) * neq;
            // Forward reduction, from the second equation on. Continuing the example with b = 8, 7
            // the second entry becomes 7 - 0.5 * 8 = 3.
            for (int j = 2; j <= neq; ++j) {
                const int r = k.top(j);
                const cplx* col = k.column(j, r);
                cplx s = 0.0;
                for (int i = r; i <= j - 1; ++i) s += col[i - r] * b[i - 1];
                b[j - 1] -= s;
            }
            // The division waits until the forward pass is done, since that pass needs the
            // undivided values. The example gives 2 and 1.5.
            for (int j = 1; j <= neq; ++j) b[j - 1] = piv[static_cast<std::size_t>(j - 1)].divide(b[j - 1]);
        }
        if (iflag == 2 || iflag == 5) return;
    }
    if (iflag == 3 || iflag == 4 || iflag == 6) {
        for (int c = 0; c < nrhs; ++c) {
            cplx* b = B + static_cast<std::size_t>(c) * neq;
            // Back substitution by columns from the last: b[j - 1] is final once column j is
            // reached and is then taken out of the rows above. The example ends with 2 - 0.5 * 1.5
            // = 1.25 and 1.5.
            for (int j = neq; j >= 2; --j) {
                const int r = k.top(j);
                const cplx* col = k.column(j, r);
                const cplx bj = b[j - 1];
                for (int i = r; i <= j - 1; ++i) b[i - 1] -= col[i - r] * bj;
            }
        }
    }
}

}  // namespace fdlines
