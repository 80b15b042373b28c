// The solver of the transfer-function pre-calculation: the vessel's motion
// per wave frequency and heading from its potential-flow data, with the
// quadratic drag of slender hull elements (pontoons, vertical cylinders,
// cylinders) linearised stochastically for one sea state and iterated until
// the standard deviations of the six motions settle.
//
//     motion::ElementData el;
//     int ist = 0;
//     motion::ELEMRD(10, el, 6, ist);                      // the element data file
//     motion::RAOVIS(omega, waveno, heads, el, 1025.0f, fexc, mass, damp, rest,
//                    ws, s, pot, vis, 6, 0, ist);          // 0, or -1 after a report
//
// Transfer functions use the time factor exp(-i w t); the equation of motion
// per frequency is (R - w^2 M - i w (B + Bv)) X = F + Fv (CMOT), solved as a
// real system of order 12 by Gauss-Jordan elimination (GJSOLV).
#pragma once

#include <complex>
#include <span>

#include "platform/farray.hpp"

namespace motion {

/// Capacities of the pre-calculation.
inline constexpr int MXFRE = 60, MXHEAD = 12, MXPONT = 20, MXVCYL = 16, MXCYL = 50, MXSPEC = 300;

/// The slender elements of the element data file "wam.inp": records by
/// columns (value, record).
struct ElementData {
    int npont = 0, nvcyl = 0, ncyl = 0;
    float zref = 0.0f;
    plat::Array2<float> pont{9, MXPONT};
    plat::Array2<float> vcyl{6, MXVCYL};
    plat::Array2<float> cyl{9, MXCYL};
};

using CTable = plat::Array3<std::complex<float>>;

/// Reads from the open UNIT, list-directed, each record from a new line: the
/// three counts, zref, then the pontoon (9 values), vertical-cylinder (6) and
/// cylinder (9) records.  ISTAT 0, or -1 after a report (DVKERR "ELEMRD" on
/// MSGUNIT) when a record cannot be read or a count exceeds its capacity (20,
/// 16, 50); EL then holds no elements.
void ELEMRD(int unit, ElementData& el, int msgunit, int& istat);

/// Gauss-Jordan elimination with complete pivoting: solves A x = Y for the
/// NRHS columns of Y (leading dimension NMAX, order N); A is overwritten.
/// IWORK holds NMAX x 3 integers.  Returns 1 when solved, 2 when singular.
[[nodiscard]] int GJSOLV(std::span<float> a, int nmax, int n, std::span<float> y, int nrhs, std::span<int> iwork);

/// Motion amplitudes X (6) at frequency W from the mass M, potential damping
/// B, viscous damping BV, restoring R (6 x 6 each) and the excitations F and
/// FV (F returns F + FV).  Returns 0, or -1 after the singular-matrix message
/// on MSGUNIT (X then holds no meaningful values).
[[nodiscard]] int CMOT(float w, const plat::Array2<float>& m, const plat::Array2<float>& b,
                       const plat::Array2<float>& bv, const plat::Array2<float>& r, std::span<std::complex<float>> f,
                       std::span<const std::complex<float>> fv, int msgunit, std::span<std::complex<float>> x);

/// Y2 at the abscissae X2 from the table (X1, Y1), linear inside, extended
/// along the first or last interval outside.  Returns 0, or -1 after a
/// message on unit 6 (fewer than 2 points, abscissae not increasing); Y2 is
/// then unchanged.
[[nodiscard]] int LININ(std::span<const float> x1, std::span<const float> y1, std::span<const float> x2,
                        std::span<float> y2);

/// Standard deviation SIGMA of the response whose transfer-function moduli H
/// are given at OMEGA, in the sea of densities S at the frequencies WS (at
/// most 300): sqrt of the trapezoid of H^2 S over WS.  Returns 0; -1 when the
/// tables are refused (SIGMA 0) or WS has more than 300 points.
[[nodiscard]] int RESSIG(std::span<const float> h, std::span<const float> omega, std::span<const float> s,
                         std::span<const float> ws, float& sigma);

/// Linearised drag loads of one element for heading index D (heading BETA):
/// excitation F (NFRE, 6) and damping B (NFRE, 6, 6) about (0, 0, ZREF), the
/// drag factors KH for the horizontal and KZ for the vertical components
/// (rho Cd h dl sqrt(2/pi) per unit standard deviation come from the caller
/// through the products given), midpoint rule over NSEG segments.
/// SLPOND7: pontoon ends P1, P2 (never cut), drag pairs (a6 a9) horizontal
/// and (a7 a8) vertical.  SLCYLD7: a cylinder, the ends reordered (lower
/// first) and cut at the still-water plane (written back), one pair.
void SLPOND7(std::span<const float, 3> p1, std::span<const float, 3> p2, float zref, float a8, float a9, float a6,
             float a7, float beta, std::span<const float> omega, float rho, int d, std::span<const float> waveno,
             int nseg, const CTable& x, std::span<const float> s, std::span<const float> ws, CTable& f,
             plat::Array3<float>& b);
void SLCYLD7(std::span<float, 3> p1, std::span<float, 3> p2, float zref, float c1, float c2, float beta,
             std::span<const float> omega, float rho, int d, std::span<const float> waveno, int nseg, const CTable& x,
             std::span<const float> s, std::span<const float> ws, CTable& f, plat::Array3<float>& b);

/// The change of the six motion standard deviations from one pass of the
/// viscous iteration (SOLD) to the next (SNEW): the largest of
/// |SNEW(j) - SOLD(j)| / max(SNEW(j), 0.01 x the largest SNEW of the same
/// kind, translations 1-3 or rotations 4-6), a motion whose reference is
/// 1e-9 or less counting 0.  A motion that is zero but for rounding noise
/// (the sway of a symmetric hull in a head sea) is thus measured against the
/// motions that matter, not against its own noise.
[[nodiscard]] float motion_change(std::span<const float, 6> sold, std::span<const float, 6> snew);

/// Transfer functions for the frequencies OMEGA (wave numbers WAVENO) and
/// headings HEAD: POT (NF, NH, 6) from the potential-flow data alone, VIS
/// with the viscous loads of the elements iterated (at most 50 passes, until
/// the change of the six standard deviations in the sea (WS, S) by
/// motion_change is at most 1e-4).  FEXC (NF, NH, 6) the excitation; MASS, DAMP,
/// REST (6, 6, NF).  TRACE: a unit for the pass-by-pass standard deviations,
/// or 0 for none.  ISTAT 0; -1 after a report on MSGUNIT: capacities
/// exceeded, a singular equation of motion, a refused spectrum table, or no
/// convergence in 50 passes (the warning; VIS holds the last pass).
void RAOVIS(std::span<const float> omega, std::span<const float> waveno, std::span<const float> head,
            const ElementData& el, float rho, const CTable& fexc, const plat::Array3<float>& mass,
            const plat::Array3<float>& damp, const plat::Array3<float>& rest, std::span<const float> ws,
            std::span<const float> s, CTable& pot, CTable& vis, int msgunit, int trace, int& istat);

}  // namespace motion
