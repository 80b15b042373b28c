// The line characteristic store: every mooring line's tabulated static
// characteristic (for a set of horizontal distances between fairlead and
// anchor: the fairlead tension, its components, the suspended length and the
// anchor tension, at one or two vertical levels) and the look-ups the rest of
// the system makes in it.
//
// The tables live in MOORSYS, one slot per line (index = line number); the
// dimensions and levels per characteristic (npocha, nvl, zllc).  A line's
// table holds npocha points per level, or more (up to 40) where its
// tabulation put rows between the rows of its tension grid: the points the
// slot holds are MOORSYS.npoint(il), which every look-up reads.  Distances in
// m, forces in N.  A level coordinate ZL is the vertical distance from the
// fairlead down to the anchor.
//
// Failures are reported through ERRLST under the routine's report name; the
// two look-ups also set the application error flag, which callers test:
//
//     frame::ERRCLR();
//     float t = 0;  std::array<float, 3> f{};
//     linestatics::GET_LINESTATIC_FROM_DISTANCE(il, xl - MOORSYS.xwinch(il), zl, &t, &f, nullptr, nullptr);
//     if (frame::ERRGET()) return;
//
// Optional arguments are pointers; nullptr means absent.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace linestatics {

/// Stores a table for line IL: ZL (optional) the level coordinates; XL
/// (points, levels) the distances, whose extents govern all arrays; TENS, TX,
/// TY, TZ, TENANC, SUSP (optional, at least as large as XL) the other columns.
/// The slot then holds that many points (MOORSYS.npoint).  Returns 0, or -1
/// after a report (nothing stored) when the number of points is below npocha
/// or above 40, there are more levels than nvl, an array is smaller
/// than XL, the distances XL (or the tensions TENS) of a level do not ascend
/// strictly, or IL or its characteristic is out of range.
[[nodiscard]] int set_characteristic(int IL, const plat::Array1<float>* ZL, const plat::Array2<float>& XL,
                       const plat::Array2<float>* TENS, const plat::Array2<float>* TX, const plat::Array2<float>* TY,
                       const plat::Array2<float>* TZ, const plat::Array2<float>* TENANC,
                       const plat::Array2<float>* SUSP);

/// Checks the stored table of line IL (its points, nvl levels): its
/// distances and its tensions must ascend strictly along every level.
/// Returns 0, or -1 after a report naming the line, the level and the point
/// (a table given in the system file is checked so before it is used).
[[nodiscard]] int check_characteristic(int IL);

/// Copies the stored table of line IL into the arrays present, each up to its
/// own extents (at most the table's 40 points and 2 levels).
void get_characteristic(int IL, plat::Array1<float>* ZL, plat::Array2<float>* XL, plat::Array2<float>* TENS,
                        plat::Array2<float>* TX, plat::Array2<float>* TY, plat::Array2<float>* TZ,
                        plat::Array2<float>* TENANC, plat::Array2<float>* SUSP);

/// Copies the table (its points and the level coordinates) of line ILFROM to
/// line ILTO.  Returns 0, or -1 after a report when their characteristics differ in
/// npocha or nvl (or a number is out of range); nothing is copied then.
[[nodiscard]] int copy_characteristic(int ILTO, int ILFROM);

/// Line state of line IL at horizontal distance XL and level ZL: fairlead
/// tension, force components (in the line plane, normal to it, vertical),
/// anchor tension and suspended length, each only when asked for.  On failure
/// the application error flag is set and the outputs keep their values.
void GET_LINESTATIC_FROM_DISTANCE(int IL, float XL, float ZL, float* TENS, std::array<float, 3>* FORCE,
                                  float* TENANC, float* SUSP);

/// The inverse look-up: for fairlead tension T and level ZL the horizontal
/// distance XL and the same optional results.  Below the table the first
/// point; above it a linear extrapolation.
void GET_LINESTATICS_FROM_TENSION(int IL, float T, float ZL, float* XL, std::array<float, 3>* FORCE, float* TENANC,
                                  float* SUSP);

/// Whether the horizontal distance XL lies outside the table of line IL at
/// level ZL (below its first point or beyond its last), as the look-up by
/// distance judges it at the level it evaluates last.  False, without a
/// word, for a line out of range or a table of fewer than 3 points.
[[nodiscard]] bool distance_outside_characteristic(int IL, float XL, float ZL);

/// The warning for line IL whose distance D (less its winch run) lies
/// outside its table, with the table's range at its first level, through
/// DVKERR under NAME with NUMBER (severity 3) on IUNIT:
///     "Line  3: Horizontal distance (   721 m ) to anchor outside tabulated range"
///     "[   786,  1119]"
void warn_distance_outside(std::string_view name, int number, int IL, float D, int IUNIT);

/// FAIRGL of line IL of the mooring system at the vessel position POS: its
/// fairlead and anchor from the system's store (the depths those of its
/// characteristic, whose number the caller has checked), at the depth of
/// the vessel's reference point that the initialisation keeps.
void FAIRGL_LINE(int IL, std::span<const float> POS, float& XHOR, float& DIR, float& ZL, int& ISTAT);

/// The module's state: the error code of the last failure (1 or 2, never
/// reset) and its message.
struct LineCharacteristicState {
    int ierr = 0;
    std::string message;
};
const LineCharacteristicState& line_characteristic_state();

}  // namespace linestatics
