// The items of the MOORING SYSTEM COMPUTATION menu whose actions stand in
// files of their own (restoring curves, moves, line tensions, optimum
// tensions and forces, transients).  The menu calls each through the table
// of mosyco_items.cpp.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace computations {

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

/// An item's action.
using MosycoAction = void (*)(MosycoContext&);

/// The actions of the items built in files of their own.
struct MosycoItems {
    MosycoAction restoring_force;      ///< 1 RESTORING FORCE/MOMENT (PDRES)
    MosycoAction move_vessel;          ///< 4 MOVE VESSEL (MOVE)
    MosycoAction line_tensions;        ///< 6, 7 MAXIMUM/MINIMUM LINE TENSIONS (MAXTEN)
    MosycoAction optimum_tensions;     ///< 8 OPTIMUM LINE TENSIONS (TENOPT, after the static force)
    MosycoAction optimum_forces;       ///< 9 OPTIMUM FORCES IN POSITIONING SYSTEM (OPTADM_WRAP)
    MosycoAction transient_motion;     ///< 10 TRANSIENT MOTION (TRAADM)
};

/// The table of those actions.
const MosycoItems& mosyco_items();

/// Installs the action of MAXIMUM/MINIMUM LINE TENSIONS, which stands in a
/// subsystem below this one: the line tension statistics install it before
/// the menu runs.  Running the items without it is a fault of the program
/// (reported on standard error, then abort).
void set_line_tensions(MosycoAction action);

}  // namespace computations
