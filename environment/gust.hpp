// Wind gust spectra: the spectral density of the fluctuating wind speed per
// unit of angular frequency ((m/s)2 s/rad; the density per Hz divided by
// 2 pi), for the mean speed U (m/s) at the reference height Z (m).  All four
// give 0 for U <= 0.
//
//     float s = environment::HARSPEC(omega, WINDAT.WINSPD, z, WINDAT.WINCDR, WINDAT.WINSCL);
#pragma once

namespace environment {

/// API spectrum with the frequency parameter A (peak frequency A U / Z).
float APISPEC(float omega, float u, float z, float a);
/// ISO spectrum, written in the 10 m one-hour speed found from U at Z through
/// the logarithmic profile (the last speed, height and result are kept).
float ISOSPEC(float omega, float u, float z);
/// Harris spectrum with the surface drag coefficient KAPPA and the scale
/// length L; a Z of 0 or less is replaced by 0.001 (written back).
float HARSPEC(float omega, float u, float& z, float kappa, float l);
/// Davenport spectrum with the surface drag coefficient KAPPA and the scale length L.
float DAVSPEC(float omega, float u, float z, float kappa, float l);

/// Lowest reference height (m) admitted with the ISO spectrum for the mean
/// wind speed U: 10 exp(-sqrt(x) / 0.0573) for the root x of the profile
/// inversion when it is positive, else 0.
float ISOHMIN(float u);
/// The same height under its other name.
inline float ISOZMIN(float u) { return ISOHMIN(u); }

}  // namespace environment
