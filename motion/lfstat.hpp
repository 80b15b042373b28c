// Statistics of the low-frequency (slow-drift) motion of the moored vessel at
// a point and along a direction, on a linearised LF model driven by the
// slow-drift wave-force and wind-gust force spectra:
//
//     std::array<float, 6> sd{}, sig{}, xmax{}, tz{}, bw{}, fp{};
//     bool newmodel = true, stable = false;
//     int ist = 0;
//     motion::LFSTAT(units, 6, newmodel, true, 10800.0f, state, point, angles,
//                    sd, sig, xmax, tz, bw, fp, stable, ist);
//
// The model (force spectra, linear matrices, eigen system, covariances at the
// vessel origin) is kept in LFMODEL between calls: a call with NEWMODEL false
// only moves the stored covariances to another point.  The chain below it:
// FOSPLF (force spectra), LFLINRZ (linearisation), COVTRF (the point), and
// RAYMAX, or EXTCTS when the LF peaks are not taken as Rayleigh-distributed.
#pragma once

#include <span>

#include "frame/dialogue_port.hpp"
#include "motion/modal.hpp"
#include "platform/farray.hpp"

namespace motion {

/// LFMODEL: the last LF model of the run (n degrees of freedom, NF LF frequencies).
struct LfmodelArea {
    plat::Array1<float> omlf;    ///< LF frequencies, rad/s (NF)
    plat::Array3<float> sfwave;  ///< slow-drift wave-force cross-spectra (NF, n, n)
    plat::Array3<float> sfwind;  ///< wind-gust force cross-spectra (NF, n, n)
    plat::Array3<float> sftot;   ///< their sum (NF, n, n)
    plat::Array2<float> covpos;  ///< LF displacement covariance at the vessel origin (n, n)
    plat::Array2<float> covvel;  ///< LF velocity covariance (n, n)
    plat::Array2<float> damplin; ///< linearised damping (n, n)
    plat::Array2<float> stiflin; ///< linearised stiffness (n, n)
    CVector eigval;              ///< eigenvalues of the first-order system (2n)
    CMatrix eigvec;              ///< eigenvectors by columns (2n, 2n)
    CMatrix modinp;              ///< modal force matrix (2n, n)
};
inline LfmodelArea LFMODEL;

/// LF force spectra at the vessel HEADING: OMLF (NF) and the slow-drift
/// spectra SFWAVE from WAVFOR, the wind-gust spectra SFWIND
/// = 4 U^2 S_u(w) cw_j cw_k (cw the wind coefficients at the relative wind
/// direction, S_u the gust spectrum of WINDAT), and SFTOT their sum; all
/// (NF, n, n).  ISTAT 0; WAVFOR's negative status; -2 for an unknown gust
/// spectrum letter (ERRTXT "FOSPLF", then USER's pause).
void FOSPLF(float heading, std::span<float> omlf, plat::Array3<float>& sftot, plat::Array3<float>& sfwave,
            plat::Array3<float>& sfwind, int msgunit, int& istat, frame::DialoguePort& user);

/// UNITS: entry 2 the print unit, 4 the report-file unit, 11 the message
/// unit.  NC components wanted (1, 2, 3 or 6, at most n = length of STATE).
/// NEWMODEL: true builds the model again (set false once a stable model is
/// built); PRINT allows the model printouts and their questions.  Out, per
/// component at POINT along ANGLES: standard deviation SD, significant value
/// SIG, extreme XMAX over DURATION, zero-crossing period TZ (all n long when
/// NC > 1), and, only with non-Rayleigh peaks, the response bandwidth BW and
/// the peak frequency FP (NC long).  STABLE: every eigenvalue of the model
/// with a negative real part (the statistics are zero otherwise).  ISTAT 0,
/// negative after a report, or LFLINRZ's last status after an unstable model.
void LFSTAT(std::span<const int> units, int nc, bool& newmodel, bool print, float duration,
            std::span<const float> state, std::span<const float> point, std::span<const float> angles,
            std::span<float> sd, std::span<float> sig, std::span<float> xmax, std::span<float> tz,
            std::span<float> bw, std::span<float> fp, bool& stable, int& istat);

/// The linear LF model at the vessel origin as the extremes take it: mass,
/// linear damping and stiffness, the eigen system and modal force matrix of
/// the first-order system, and the slow-drift and wind-gust force spectra
/// over the LF frequencies OMLF.
struct LfSystem {
    const plat::Array2<float>& mass;
    const plat::Array2<float>& damp;
    const plat::Array2<float>& stif;
    const CVector& eigval;
    const CMatrix& eigvec;
    const CMatrix& modinp;
    const plat::Array3<float>& sfwave;
    const plat::Array3<float>& sfwind;
    std::span<const float> omlf;
};

/// Non-Rayleigh extremes of the NC components of the model M at POINT along
/// ANGLES: the wind response (Gaussian, RAYMAX) combined by root-sum-square
/// with the slow-drift response (NRAYMX with the ratio of force to response
/// bandwidth).  SDTOT the total standard deviations, DURATION the sea state,
/// BETA the direction of the mean wave-drift force (rad), STATE only for n.
/// Out: XMAX (combined extremes), BW (response bandwidths), FP (peak
/// frequencies).  ISTAT 0, or -1 after a report (DVKERR "EXTCTS").  The
/// file print level is read through USER (at 3 or more the extremes'
/// details are written on the report unit).
void EXTCTS(int msgunit, int nc, const LfSystem& m, std::span<const float> point, std::span<const float> angles,
            std::span<const float> sdtot, float duration, float beta, std::span<const float> state,
            std::span<float> xmax, std::span<float> bw, std::span<float> fp, int& istat,
            const frame::DialoguePort& user);

/// Response bandwidth BR and peak frequency FP of the first NC components of
/// the response of M x'' + B x' + K x = F to the force spectra S at OMLF,
/// from a sweep that is geometric (20 points a decade) away from the
/// resonances of EIGVAL and takes ten steps across each band of a mode
/// damped below 10 % of critical.  PEAK holds the largest spectral values so
/// far (the caller clears it).  Returns 0, or the nonzero code of the complex
/// solve at a singular point (BR not written).
[[nodiscard]] int RSPBND(const plat::Array2<float>& m, const plat::Array2<float>& b, const plat::Array2<float>& k,
                         const plat::Array3<float>& s, std::span<const float> omlf, const CVector& eigval, int nc,
                         std::span<float> br, std::span<float> fp, std::span<float> peak);

}  // namespace motion
