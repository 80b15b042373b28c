// The four branch menus of the main program's top menu loop.  Each branch
// menu comes from its own subsystem target.
#pragma once

#include <array>
#include <string_view>

namespace app {

/// Branch codes of the top menu loop.
inline constexpr int BRANCH_SYSTEM = 1;
inline constexpr int BRANCH_VESSEL_RESPONSE = 2;
inline constexpr int BRANCH_SINGLE_LINE = 3;
inline constexpr int BRANCH_MOORING_COMPUTATION = 4;
inline constexpr int BRANCH_END = 5;

/// What the main program hands to its branch menus, and what they change.
struct BranchArgs {
    std::array<int, 11>& units;      ///< the unit list (words 4 to 14 of UNITNO)
    std::array<float, 6>& position;  ///< vessel position x, y, z, roll, pitch, heading
    float& duration;                 ///< short-term statistics duration, s
    std::array<float, 3>& refpnt;    ///< reference point X, Y, Z
    bool dof6;                       ///< 6 degrees of freedom (else 3)
    int& branch;                     ///< next branch code (out)
    int& status;                     ///< run status (out; negative: fatal error)
};

/// The menu name of branch CODE (1-4): "SYSTEM", "VESSEL RESPONSE
/// COMPUTATION", "SINGLE LINE COMPUTATIONS", "MOORING SYSTEM COMPUTATION".
std::string_view branch_name(int code);

/// Runs the menu of branch CODE (1-4) with A; any other CODE does nothing.
void run_branch(int code, BranchArgs& a);

}  // namespace app
