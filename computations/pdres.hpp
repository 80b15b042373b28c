// RESTORING FORCE/MOMENT of the MOORING SYSTEM COMPUTATION menu: the
// restoring curve of the mooring system (optionally with the thrusters) for
// an offset along a global direction or a rotation about the vertical axis,
// its table, its curve files "restor.npl" and "ten_res.npl", its plots and,
// at a raised result level, the 6 x 6 stiffness matrix of the lines.
//
//     computations::PDRES(dof6, position);      // position: X1, X2, X3, roll, pitch, heading
//
// Units: forces N, moments N m inside; tables and files show kN and kNm.
// Angles in the dialogue, tables and files are degrees.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace computations {

/// Number of points of a restoring curve.
inline constexpr int NRES = 11;

/// The restoring curve of the last PDRES call.  Columns (per point): 1 the
/// abscissa (m or deg), 2 and 3 the force in and across the offset direction
/// (N) or, rotating, the magnitude (N) and direction (deg rel. North) of the
/// horizontal force, 4 the moment about the vertical axis (N m), 5 the
/// largest line tension (N), 6 its line number.
struct RestoringCurve {
    std::array<std::array<float, 6>, NRES> res{};  ///< res[i][c]: point i+1, column c+1
    bool rotation = false;                          ///< rotation mode
    int thrusters = 0;                              ///< thruster forces included (1)
    float direction = 0.0f;                         ///< offset direction, deg
    std::array<float, 3> thrust{};                  ///< thrust magnitude, direction (rad, vessel), yaw component
    std::vector<float> tension;                     ///< line tensions, point fastest, lines in iline order
};

/// The curve of the last call (read by the files, plots and tests).
const RestoringCurve& restoring_curve();

/// RESTORING FORCE/MOMENT at POS (6 reals) in a run of 6 (DOF6) or 3 degrees
/// of freedom.  POS is only read.  A failure of the mooring or thruster
/// force is reported and ends the action (no table, file or matrix).
void PDRES(bool DOF6, std::span<const float, 6> POS);

/// Writes the curve files "restor.npl" and "ten_res.npl" of CURVE (lines in
/// iline order, ILINE their numbers) on UNIT, notices and warnings on IPRINT.
/// An existing file is kept as ".bak"; open and write failures are reported
/// with a warning.  Returns 0, or -1 after a failure.
[[nodiscard]] int write_restoring_files(const RestoringCurve& curve, std::span<const int> ILINE, int UNIT,
                                        int IPRINT);

/// Prints the restoring table of CURVE on UNIT.
void print_restoring_table(const RestoringCurve& curve, int UNIT);

/// Mooring stiffness matrix K (6 x 6 by columns: K[j][i] is K(i, j)) at POS
/// (6 reals) by central differences of the mooring force, 2 m and 2 deg
/// steps, compared in the vessel axes of POS.  ISTAT 0; -1 when the mooring
/// force fails (reported under "PDRES" on IUNIT; K then not valid).
void MOORING_STIFFNESS(std::span<const float, 6> POS, std::array<std::array<float, 6>, 6>& K, int IUNIT, int& ISTAT);

/// The restoring-curve plot on a page of the plot frame (presentation's
/// PLTRES with the kind 1 for a rotation, 0 for an offset).
void PLTRES(std::span<const int> IUNIT, std::string& TEXT, bool ROTATION, int ITHR, float DIRECTION, float X1,
            float X2, float HEAD, std::span<const float> XRES, std::span<const float> FRES, std::span<const float> MRES,
            std::span<const float> TRES, bool SCREEN);

}  // namespace computations
