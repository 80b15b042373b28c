// Status and option switches of the model: which kinds of data are present
// and which statistical options are chosen, and the system's reference point.
#pragma once

#include <array>

#include "model/run.hpp"

namespace model {

/// SYSSTA: the quantile for maxima and 14 integer words, numbered 1 to 14.
///   4 motion transfer functions read (2) or not (0)
///   6 thruster data present (1/0)
///   7 mooring system present (1 after a successful read, 0 after a failed one)
///   8 line-tension transfer functions present (1/0)
///   9 copy of the DP/ATA switch: -1 not defined, 0 off, 1 on, 2 on with enough thrust components
///  10 static external forces valid (1) or to be evaluated again (0)
///  12 LF-motion Rayleigh switch, 13 WF-tension Rayleigh switch (1 Rayleigh peaks)
///  14 kind of maxima: 0 expected, 1 most probable, 2 at the quantile
struct SysstaArea {
    float quantile = 0.9f;
    std::array<int, 14> word{0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0};
    int& operator()(int i) { return word[static_cast<std::size_t>(i - 1)]; }
    int operator()(int i) const { return word[static_cast<std::size_t>(i - 1)]; }
    int* data() { return word.data(); }
};
inline SysstaArea SYSSTA;
inline const bool SYSSTA_kept = keep_for_run(SYSSTA);

/// Word numbers of SYSSTA.
inline constexpr int SS_WFM = 4, SS_THRUSTERS = 6, SS_MOORING = 7, SS_LTF = 8, SS_ATA = 9, SS_STATIC_VALID = 10,
                     SS_LF_RAYLEIGH = 12, SS_WF_RAYLEIGH = 13, SS_MAXKIND = 14;

/// REFPNT: the system's reference point, x, y, z in vessel axes (m).
struct RefpntArea {
    std::array<float, 3> x{0.0f, 0.0f, 0.0f};
};
inline RefpntArea REFPNT;
inline const bool REFPNT_kept = keep_for_run(REFPNT);

}  // namespace model
