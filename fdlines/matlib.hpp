// The matrix-assembly library of the line model: equation numbers and the
// skyline profile from nodes, elements, degree-of-freedom status codes and
// linear constraint equations (PRASS); element matrices and vectors added
// into skyline matrices and system vectors with the constraints resolved
// (ADDEM, ADDEV); the complex symmetric skyline solver U^T D U without
// conjugation (COMSOL); scaling (DMSCAL), a complex dot product (ZDOTRI) and
// the numbered messages (SAMMSG).  It keeps no state: everything lives in the
// caller's arrays, all 1-based.
//
//   MSAMP    the library's parameters (Msamp): nnod, nel, ndof and nceq set
//            by the caller, the counts, NEQ and the skyline length by PRASS
//   MPNDOF   first degree of freedom of each node (NNOD + 1 words)
//   MPELND, MELND   nodes of element e: MELND(MPELND(e) .. MPELND(e+1)-1)
//   MSC      status: 0 specified, 1 free, 2 retained
//   MPMCEQ, MCEQDF, CEQCOF   constraint equations: slave, masters (at most
//            20); constant term, coefficients: u(s) = c0 + sum a u(m)
//   MDOFEQ   equation number (> 0), -constraint equation, or 0
//   MSKY     diagonal positions of the skyline columns (upper triangle)
//
//     fdlines::PRASS(mpndof, mpelnd, melnd, msc, mpmceq, mceqdf, iw, msamp, meleq, mdofeq, msky, ierr);
//     fdlines::ADDEM(em, ceqcof, msamp, ..., iel, 6, iw, nsv, sysk, sysv, meleq, ierr);
//     fdlines::COMSOL(a, b, msky, 1.0e-6, 2 * neq, nrhs, iw, 3, ierr);
#pragma once

#include <span>

namespace fdlines {

/// MSAMP: the parameters of the matrix library, set by the caller (nnod,
/// nel, ndof, nceq) and by the pre-assembly PRASS (the rest).
struct Msamp {
    int nnod = 0;         ///< nodes
    int nel = 0;          ///< elements
    int ndof = 0;         ///< degrees of freedom
    int nfree = 0;        ///< free degrees of freedom (status 1)
    int nretained = 0;    ///< retained degrees of freedom (status 2), numbered after the free ones
    int nspec = 0;        ///< specified degrees of freedom (status 0)
    int nceq = 0;         ///< constraint equations
    int nspec_free = 0;   ///< specified degrees of freedom without a constraint equation
    int npres = 0;        ///< prescribed: constraint equations without masters
    int ndep = 0;         ///< dependent: constraint equations with masters
    int neq = 0;          ///< equations: the free and retained degrees of freedom
    int nsky = 0;         ///< length of the skyline storage
    int maxcol = 0;       ///< largest column height over the free equations
    int maxcol_node = 0;  ///< the node of the first column of that height
    int nelnd = 0;        ///< length of the element-node list
    int nceqdf = 0;       ///< length of the constraint-equation list
};

/// Writes the library message ICODE with the integers V1, V2 on IW (only
/// when IW > 0) and decrements IERR by one.
void SAMMSG(int icode, int v1, int v2, int iw, int& ierr);

/// Pre-assembly: status counts, equation numbers, skyline pointers and
/// column statistics.  IERR 0, or minus the number of errors found.
void PRASS(std::span<const int> MPNDOF, std::span<const int> MPELND, std::span<const int> MELND,
           std::span<const int> MSC, std::span<const int> MPMCEQ, std::span<const int> MCEQDF, int iw,
           Msamp& MSAMP, std::span<int> MELEQ, std::span<int> MDOFEQ, std::span<int> MSKY, int& ierr);

/// Adds the NEDOF x NEDOF element matrix EM of element IEL into SYSK and, as
/// NSV says, the loads of the constrained degrees of freedom into SYSV:
/// 0 matrix only, > 0 matrix and right-hand sides, < 0 right-hand sides
/// only; |NSV| = 1 one right-hand side, |NSV| = MSAMP.npres one per
/// prescribed degree of freedom.
void ADDEM(std::span<const double> EM, std::span<const double> CEQCOF, const Msamp& MSAMP,
           std::span<const int> MPNDOF, std::span<const int> MDOFEQ, std::span<const int> MPELND,
           std::span<const int> MELND, std::span<const int> MPMCEQ, std::span<const int> MCEQDF,
           std::span<const int> MSKY, int iel, int nedof, int iw, int nsv, std::span<double> SYSK,
           std::span<double> SYSV, std::span<int> MELEQ, int& ierr);

/// Adds the element vector EV of element IEL into SYSV.
void ADDEV(std::span<const double> EV, std::span<const double> CEQCOF, const Msamp& MSAMP,
           std::span<const int> MPNDOF, std::span<const int> MDOFEQ, std::span<const int> MPELND,
           std::span<const int> MELND, std::span<const int> MPMCEQ, std::span<const int> MCEQDF, int iel, int nedof,
           int iw, std::span<double> SYSV, std::span<int> MELEQ, int& ierr);

/// Complex symmetric skyline solver.  A: MSKY(NEQ) complex values (pairs of
/// doubles), replaced by the factors; B: NRHS columns of NEQ2 = 2 NEQ
/// doubles, replaced by the solutions.  IFLAG 1 factorise; 2 factorise and
/// reduce; 3 factorise, reduce and back-substitute; 4 reduce and
/// back-substitute; 5 reduce; 6 back-substitute.  IERR 0; -1 bad arguments;
/// -2 bad MSKY; -3 zero pivot; -4 stability test |d| < EPS |a| failed.
/// Messages on IW when IW >= 0.
void COMSOL(std::span<double> A, std::span<double> B, std::span<const int> MSKY, double eps, int neq2, int nrhs,
            int iw, int iflag, int& ierr);

/// B(k) = A(k) S for the M x N values (A and B may be the same array).
void DMSCAL(const double* a, double* b, int m, int n, double s);

/// Sum of x(k) y(k) over N complex values taken with strides INCX, INCY
/// (complex elements), without conjugation: its real part (IPART not 2) or
/// imaginary part (IPART 2).
[[nodiscard]] double ZDOTRI(const double* x, const double* y, int incx, int incy, int n, int ipart);

}  // namespace fdlines
