// The shared small routines of the line model and its internal interfaces:
// the frame's label report ERRLAB, the frequency integration INTSP, and
// the routines of set-up, assembly, kinematics, solution and statistics that
// the driver FD_DVK calls (their tests call them directly).  DZERO is the one
// of the line statics (linestatics/cablefe/cablefe.hpp).
#pragma once

#include <cmath>
#include <span>
#include <string_view>

#include "fdlines/fdlines.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fmath.hpp"

namespace fdlines {

/// The warning and error blocks of routine NAME at LABEL: the frame's
/// label report.
using frame::ERRLAB;

/// Integral of the N values F over the abscissae XA: IOPT <= 1 the trapezoidal
/// rule on the true steps, IOPT >= 2 Simpson's rule on the uniform step of the
/// end abscissae (N odd, at least 3, else IERR = -1 after a message on IW).
void INTSP(std::span<const double> f, std::span<const double> xa, double& result, int iopt, int n, int iw, int& ierr);

// ---- element routines of the assembly
/// Bisection in an increasing or decreasing table: 0 below, NX at or beyond the end.
[[nodiscard]] int LOCINT(std::span<const float> x, int nx, float x0);
/// Linear interpolation with extrapolation from the end intervals.
void LINT1(std::span<const float> x, std::span<const float> y, int nx, float x0, float& y0, float& slope, int iw,
           int& ierr);
void AXIALSTIFF(double strain, std::span<const float> eatab, int iea, double& force, double& ea, int iw, int& ierr);
/// Element transformation T (3 x 3 column by column, rows the element axes).
void TRAMAT(double* t, const double* x1, const double* x2);
void TRVEC6(double* v, const double* t);
void TRANSQ(double* a, int n);
void TRMAT6(double* m, const double* t);
void WETFRAC(double z1, double z2, double z0, float& f1, float& f2, int& status);
void INTLIN_FD(int iw, int n, std::span<const float> x, std::span<const float> y, int m, std::span<const float> xi,
               std::span<float> yi, std::span<float> slope, int& ierr);
[[nodiscard]] float BUOYSTIFF(float depth, int n, std::span<const float> table, int iw, int& ierr);

// ---- kinematics
[[nodiscard]] double DPWAVN(double w, double g, double h, int iw);
void DEPATT(double k, double h, double z, double& fh, double& fv);
/// Linear interpolation Y(X) at XI (M points), extrapolating at the ends;
/// ICHECK 0 asks for the ordering checks and becomes 1 when they pass.
void DLINT(std::span<const double> y, std::span<double> yi, std::span<const float> x, std::span<const double> xi,
           int n, int m, int& icheck, int iw, int& ierr);

// ---- drag linearisation
/// The factors of the drag linearisation, sqrt(8/pi) and 1/sqrt(2 pi), of the
/// single-precision pi.
inline const double kK = std::sqrt(8.0 / static_cast<double>(plat::fm::pi_f));
inline const double kQ = 1.0 / std::sqrt(2.0 * static_cast<double>(plat::fm::pi_f));
/// Standard normal distribution function.
[[nodiscard]] double CUMNOR(double u);
void HYPERC(double a, double b, double x, int unit, int iprint, int nmax, double err, double& con, int& ierr);
void LINCUR(int iopt, int ncur, int icase, int unit, double s1, double s2, double rho, double u1, double u2,
            double theta, double& rl11, double& rl12, double& rl22, double& rl11c, double& rl22c, int& ierr);
void TRSYM3(double* a, const double* t);
/// Cases 2 to 4 of LINCUR (ICASE above 4 is an error).
void LINCUR_CORRELATED(int iopt, int ncur, int icase, int unit, double s1, double s2, double rho, double u1,
                       double u2, double theta, double& rl11, double& rl12, double& rl22, double& rl11c, double& rl22c,
                       int& ierr);
void HYPERG(double a, double b, double c, double x, int unit, int iprint, int nmax, double err, double& f, int& ierr);
/// Gauss-Hermite abscissae X (increasing) and weights W for exp(-x^2), N 12, 16 or 20.
void GAUHER(int n, std::span<double> w, std::span<double> x);
void LINCR1(int n, double theta, double u1, double u2, double s1, double s2, double& a11, double& a12, double& a22,
            double& c1, double& c2);
void LINCR2(int mode, int n, double u1, double u2, double s1, double s2, double rho, double gam, double eta,
            double l1, double l2, double& a11, double& a12, double& a22, double& c1, double& c2, int unit);

// ---- tension statistics
void SPMOM(std::span<const double> s, std::span<const double> w, int n, double& m0, double& m1, double& m2,
           double& m4);

}  // namespace fdlines
