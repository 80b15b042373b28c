// MAXIMUM and MINIMUM LINE TENSIONS: the choice of lines, motion type,
// options and method, the dynamic line tension of every chosen line, the
// result tables with their footnotes and the anchor table, the long-term
// items, the column plot and the tensions along the lines (MAXTEN); the
// applicability of a method to a line (TENAPP).
//
//     int ierr = 0;
//     tension::MAXTEN(units, "MAX", position, dof6, 10800.0f, ierr);
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "linestatics/line_definition.hpp"

namespace tension {

/// IOPT the unit list (2 screen, 4 report, 5 plot-file device, 10 screen
/// device), CMODE "MAX" or "MIN", POSVES the vessel position, DOF6, DUR the
/// duration (s).  IERR negative after a failure.
void MAXTEN(std::span<const int> IOPT, std::string_view CMODE, std::span<const float, 6> POSVES, bool DOF6, float DUR,
            int& IERR);

/// True when METHOD ("QS ", "SAM", "FEM") can be used for the line LINE:
/// never without a characteristic; only "QS" for a characteristic given as
/// a table; any method when ITRFIL is at least the characteristic number;
/// otherwise only for computed characteristics, and "SAM" not on a line with
/// a buoy on one of its segments.
[[nodiscard]] bool TENAPP(const linestatics::LineDefinition& LINE, std::string_view METHOD, int ITRFIL = 0);
/// The same for line LINENO, its definition read from the store.
[[nodiscard]] bool TENAPP(int LINENO, std::string_view METHOD, int ITRFIL = 0);

/// The per-line result store of the maximum and minimum tensions, indexed
/// by line number (element L-1 for line L), N and s.
struct TensionStore {
    static constexpr int N = 100;
    std::array<float, N> stat{}, sdlf{}, siglf{}, maxlf{}, tzlf{}, wfbase{}, sdwf{}, sigwf{}, maxwf{}, tzwf{},
        maxtot{}, sfac{};
    std::array<int, N> segno{};
    std::array<float, N> astat{}, asdlf{}, amaxlf{}, awfbase{}, asdwf{}, amaxwf{}, amaxtot{};
    std::array<float, N> extmot{}, dirrel{}, vang{};
    std::array<bool, N> failed{};  ///< by position in the selection
};

/// The store as the last run left it (for the tests and the presentation).
const TensionStore& tension_store();

}  // namespace tension
