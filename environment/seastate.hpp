// Wave spectra: the discretised directional sea of a sea-state definition,
// the point spectra it is made of, the cosine-power spreading, and the
// JONSWAP peak-enhancement factor.
//
// Every density is per unit of angular frequency (m2 s/rad); g is the
// program's (plat::fm::gravity_f).  A short-crested sea is stored as 11
// direction columns whose densities are the point spectrum times spreading
// weights that add up to 1, so the densities of all columns together make up
// the spectrum.
//
//     environment::SeaState s = environment::get_wave_parameters();
//     int nf, nd, ist = 0;
//     environment::SPEC(1, 0, s, 500, 36, nf, nd, environment::SPECTAB.tab, 0, 6, 20, ist);
#pragma once

#include <array>
#include <span>

#include "environment/wavepar.hpp"
#include "platform/farray.hpp"

namespace environment {

/// Evaluates the sea SEA into TAB (rows 0..MXF, columns 0..MXD; row 0 the
/// directions, column 0 the frequencies): the wind sea of SEA's type and
/// shape when IWIND is non-zero (up to 200 frequencies, spread over 11
/// directions for n > 0), and a Gaussian swell in a column of its own when
/// ISWELL is 1.  Type 4 (NUM) returns at once and leaves TAB, NF and ND
/// alone.  A JONSWAP sea's shape receives its alfa; the swell's TPS and SIGS
/// are raised to 1.0 and 0.001 when smaller.  With IPRINT > 3 the parameters
/// are written on IPRUNIT.  Errors (unknown type, a JONSWAP peak period below
/// 0.01 s with Hs of 0.01 m or more, too few direction columns, a swell
/// deviation not below its peak period) are reported through DVKERR on
/// IMSUNIT and set ISTAT to -1; ISTAT is otherwise left as it was.
void SPEC(int iwind, int iswell, SeaState& sea, int mxf, int mxd, int& nf, int& nd, plat::Array2<float>& tab,
          int iprint, int imsunit, int iprunit, int& istat);

/// Pierson-Moskowitz density at OMEGA for Hs and the zero-crossing period Tz;
/// an OMEGA of 0.0001 or less is replaced by 0.0001 (written back).
float PMSPEC(float hs, float tz, float& omega);

/// JONSWAP density at OMEGA: alfa g2 / omega^5 exp(-beta (wp/omega)^4)
/// gamma^exp(-(omega-wp)^2 / (2 sigma^2 wp^2)), sigma = SIGA up to wp and
/// SIGB above; densities below 1e-10 are 0.  A zero width gives the factor
/// gamma exactly at wp and 1 elsewhere; a gamma of 0 gives 0 where the
/// exponent is positive.
float JOSPEC(float wp, float alfa, float beta, float gamma, float siga, float sigb, float omega, float g);

/// The JONSWAP Phillips constant for Hs, the peak frequency and gamma:
/// (Hs wp^2 / 39.24)^2 / (0.065 gamma^0.803 + 0.135).
float JONALF(float hs, float wp, float gamma);

/// The gamma function (double precision inside): the power series of 1/Gamma
/// below 2.5, Stirling's series from 2.5 on.
float GAMMA(float x);
/// The same in double precision.
double GAMMA_D(double x);

/// JONSWAP gamma for Hs and Tp: exp(5.75 - 1.15 Tp / sqrt(Hs)) clamped to
/// 1..5; for Hs <= 0 the value of the previous call (initially 0, so 1)
/// clamped the same way.  Remembers its result.
float GAMJON(float hs, float tp);

/// The two Ochi-Hubble components at the frequencies W into S1 and S2.
void OHSPEC(std::span<const float> w, float hs1, float tp1, float rl1, float hs2, float tp2, float rl2, int n,
            std::span<float> s1, std::span<float> s2);

/// The double-peaked spectrum at the N frequencies W0, W0 + DW, ... (rad/s)
/// into S.
void DPSPEC(float g, int n, float w0, float dw, std::span<float> s, float hs, float tp);

/// Cosine-power spreading about PAR(1) with the exponent PAR(2) over ND
/// directions pi/(ND+1) apart, from -pi/2 + pi/(ND+1) on: the directions
/// into DIRS and the weights |cos|^n, divided by their sum when INORM is 1,
/// into WGT.
void DIRFAC(std::array<float, 2> par, int nd, std::span<float> dirs, std::span<float> wgt, int inorm);

}  // namespace environment
