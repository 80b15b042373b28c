// The wind and the current of the present environment.
//
// WINDAT holds the mean wind and the parameters of its gust spectrum; CURDAT
// the current acting on the vessel and the current profile acting on the
// mooring lines.  Directions are directions of propagation (towards which the
// air or water moves), from North towards East, in radians; speeds in m/s,
// heights and depths in m (depths positive downward).  One instance of each
// lasts for the whole run; the environment menu writes them, the force models,
// the line statics and the printouts read them.
//
//     using namespace model;
//     if (CURDAT.NLCUR > 1)                           // a depth profile
//         for (int k = 1; k <= CURDAT.NLCUR; ++k) use(CURDAT.ZLEV(k), CURDAT.CURVEL(k), CURDAT.CURDIR(k));
//     float u = WINDAT.WINSPD;
#pragma once

#include "platform/farray.hpp"
#include "model/run.hpp"

namespace model {

/// Capacity of the current-profile table (also word 12 of MOORDIM).
inline constexpr int MXCUR = 30;

/// WINDAT: the mean wind and its gust spectrum.
struct WindatArea {
    float WINSPD = 0.0f;    ///< mean wind speed at the reference height, m/s
    float WINHGT = 10.0f;   ///< reference height of WINSPD above the mean water level, m
    float WINDRN = 0.0f;    ///< propagation direction of the wind, rad
    float WINSCL = 1200.0f; ///< scale length of the Davenport and Harris spectra, m
    float WINCDR = 0.0025f; ///< surface drag coefficient of the Davenport and Harris spectra
    float WINFRQ = 0.025f;  ///< frequency parameter of the API spectrum
    char WINSPC = 'H';      ///< gust spectrum: D Davenport, H Harris, I ISO, A API
};
inline WindatArea WINDAT;
inline const bool WINDAT_kept = keep_for_run(WINDAT);

/// CURDAT: the current on the vessel and the current profile on the lines.
///
/// NLCUR = 0: no current on the mooring lines (the vessel current CURSPD,
/// CURDRN acts whatever NLCUR is); 1: one constant profile, CURVEL(1) and
/// CURDIR(1) at every depth (ZLEV(1) is a dummy); n > 1: n levels from the
/// upper one down (depths not decreasing), components interpolated linearly in
/// depth and scaled to the interpolated speed, and no current outside the
/// range of the given depths.
struct CurdatArea {
    plat::Array1<float> ZLEV{MXCUR};    ///< depth of level i, m (positive downward)
    plat::Array1<float> CURVEL{MXCUR};  ///< current speed at level i, m/s
    plat::Array1<float> CURDIR{MXCUR};  ///< propagation direction at level i, rad
    plat::Array1<float> CURVLP{MXCUR};  ///< work: component in the vertical plane of the line computed last
    plat::Array1<float> CURVLN{MXCUR};  ///< work: component normal to that plane
    float CURSPD = 0.0f;                ///< speed of the current acting on the vessel, m/s
    float CURDRN = 0.0f;                ///< its propagation direction, rad
    int ICURCH = 0;                     ///< 1: the line current changed since the characteristics were computed
    int NLCUR = 0;                      ///< number of current depths for the mooring lines (0..30)
};
inline CurdatArea CURDAT;
inline const bool CURDAT_kept = keep_for_run(CURDAT);

}  // namespace model
