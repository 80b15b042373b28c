// The items of the MOORING SYSTEM COMPUTATION menu whose actions stand in
// files of their own (restoring curves, moves, line tensions, optimum
// tensions and forces, transients).  The menu calls each directly.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace menus {

/// What the menu hands to an item's action.
struct MosycoContext {
    std::span<float, 6> position;          ///< X1, X2, X3, roll, pitch, heading (m, rad); actions may move it
    bool dof6 = false;                     ///< 6 degrees of freedom (else 3: X1, X2 and heading only)
    float& duration;                       ///< duration of the short-term statistics, s
    std::span<const float, 3> refpnt;      ///< reference point, vessel axes, m
    std::span<const int> units;            ///< the unit list (11 units)
    int& ierr;                             ///< error flag: negative on failure
    std::array<float, 6>& force;           ///< static external force record (words 1, 2, 6 in 3 DOF)
    std::string_view mode;                 ///< "MAX" or "MIN" for the line tension items
    int lmax = 0;                          ///< largest line number (of the last line listed), 0 without lines
    float fhor = 0.0f;                     ///< item 8: total horizontal static force, N
    float fdir = 0.0f;                     ///< item 8: its direction in vessel axes, rad
    float fyaw = 0.0f;                     ///< item 8: yaw moment, Nm
    std::array<float, 3>& optkeep;         ///< three values kept for the positioning-force optimisation
    std::vector<float>& rwork;             ///< real work array of the optimum line tensions (10 000)
    std::vector<int>& iwork;               ///< integer work array of the optimum line tensions (1000)
    std::string& heading;                  ///< the menu's 80-character heading buffer
};

// The actions of the items built in files of their own; the menu calls
// them directly.
void restoring_force(MosycoContext& c);    ///< 1 RESTORING FORCE/MOMENT (PDRES)
void move_vessel(MosycoContext& c);        ///< 4 MOVE VESSEL (MOVE)
void line_tensions(MosycoContext& c);      ///< 6, 7 MAXIMUM/MINIMUM LINE TENSIONS (MAXTEN)
void optimum_tensions(MosycoContext& c);   ///< 8 OPTIMUM LINE TENSIONS (TENOPT, after the static force)
void optimum_forces(MosycoContext& c);     ///< 9 OPTIMUM FORCES IN POSITIONING SYSTEM (OPTADM_WRAP)
void transient_motion(MosycoContext& c);   ///< 10 TRANSIENT MOTION (TRAADM)

}  // namespace menus
