// Thrusters, the automatic thruster assistance (DP/ATA) system, predefined
// curves and line-tension transfer functions: the data areas filled by the
// THRUSTER DATA, DP/ATA, CURVE DATA and "RAO - LINE" groups of the system
// input file and by the modification dialogues.
#pragma once

#include <array>

#include "platform/farray.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace model {

inline constexpr int MXTHR = 16;        ///< room of the thruster arrays
inline constexpr int MXTHR_READ = 12;   ///< thrusters admitted by SYSTEM READ and the dialogue

/// THRDAT, indexed by thruster number.
struct ThrdatArea {
    int nthr = 0;                               ///< number of thrusters
    plat::Array1<float> ttpx1{MXTHR};           ///< position x in vessel axes, m
    plat::Array1<float> ttpx2{MXTHR};           ///< position y, m
    plat::Array1<float> ttpx3{MXTHR};           ///< position z, m
    plat::Array1<float> tforce{MXTHR};          ///< thruster force, N
    plat::Array1<float> tdir{MXTHR};            ///< direction of thrust relative to the vessel, rad
    plat::Array1<float> ftmax{MXTHR};           ///< thrust capacity, N
    plat::Array1<int> ithrty{MXTHR};            ///< 1 azimuth, 2 fixed
    plat::Array1<int> ithrdp{MXTHR};            ///< 2 controlled by the DP/ATA system, 1 not
    plat::Array1<float> twght{MXTHR};           ///< weight factors of the positioning-force optimisation
};
inline ThrdatArea THRDAT;
inline const bool THRDAT_kept = keep_for_run(THRDAT);

/// ATADAT: the automatic thruster assistance system.  Matrices are 3x3 over
/// surge, sway and yaw, stored by columns.
struct AtadatArea {
    plat::Array2<float> atastf{3, 3};           ///< stiffness (N/m, N/rad, Nm/rad)
    plat::Array2<float> atadmp{3, 3};           ///< damping
    std::array<float, 3> atagrf{};              ///< global reference x, y (m) and heading (rad)
    std::array<float, 2> atavrf{};              ///< reference position on the vessel x, y (m)
    std::array<float, 3> atafst{};              ///< static force surge, sway (N) and yaw moment (Nm)
    std::array<int, 3> dpmask{1, 1, 1};         ///< control mask surge, sway, yaw: 1 controlled
    int hdprio = 1;                             ///< heading priority, 1 or 0
    int ataswi = -1;                            ///< -1 not defined, 0 off, 1 on, 2 on with enough thrust components
};
inline AtadatArea ATADAT;
inline const bool ATADAT_kept = keep_for_run(ATADAT);

inline constexpr int MXCURV = 10, MXCUPT = 500, NCURTI = 4;

/// CURVDAT: predefined curves, global or local coordinates.
struct CurvdatArea {
    int ncurv = 0;
    plat::Array2<int> icurv{NCURTI, MXCURV};    ///< (1) nptcur (2) loccur (3) ifpcur (4) nrpcur
    plat::Array2<float> xyzcur{3, MXCUPT};      ///< x, y, z of every point, m
    std::array<plat::Text<72>, MXCURV> txtcur{};
    int& nptcur(int k) { return icurv(1, k); }  ///< number of points
    int& loccur(int k) { return icurv(2, k); }  ///< 0 global, 1 local (vessel) coordinates
    int& ifpcur(int k) { return icurv(3, k); }  ///< index of the first point in xyzcur
    int& nrpcur(int k) { return icurv(4, k); }  ///< number given to the first point
};
inline CurvdatArea CURVDAT;
inline const bool CURVDAT_kept = keep_for_run(CURVDAT);

inline constexpr int MXTENLT = 8, MXSDLT = 6, MXDEPLT = 3, MXFRLT = 10;

/// LTFDAT: line-tension transfer functions of the "RAO - LINE" group, kN/m.
struct LtfdatArea {
    int ntenlt = 0, nsdlt = 0, ndeplt = 0, nfrlt = 0;
    plat::Array1<float> tenlt{MXTENLT};         ///< tension levels, kN
    plat::Array1<float> sdlt{MXSDLT};           ///< standard deviations of motion, m
    plat::Array1<float> deplt{MXDEPLT};         ///< water depths, m
    plat::Array1<float> frlt{MXFRLT};           ///< frequencies, rad/s
    plat::Array4<float> raolt{MXTENLT, MXSDLT, MXDEPLT, MXFRLT};
    plat::Text<80> text;                        ///< description record
};
inline LtfdatArea LTFDAT;
inline const bool LTFDAT_kept = keep_for_run(LTFDAT);

}  // namespace model
