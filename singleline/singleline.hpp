// SINGLE LINE COMPUTATIONS: the branch menu for work on one mooring line at a
// time (SILICO), the characteristic printout and plot (PRTCHA, PLTCHA), the
// computation of line data for a given tension or distance to the anchor
// (COLIDA), and the line profile printout and plot (PRTPRO, PLTPRO).
//
// Units inside: N, m, rad; printouts show kN, m and degrees.  Per-line data
// are indexed by the line number.  Unit tables (IUNIT) are UNITNO from its
// fourth word on: element 1 the input unit, 2 the screen, 4 the report file,
// 5 the default file plot device, 10 the screen plot device.
//
//     std::array<float, 6> pos{x, y, z, roll, pitch, heading};
//     int branch = 3;
//     singleline::SILICO(pos, branch);     // branch: 1, 2, 4 or 5 after a jump or Terminate
//
// The plots are drawn on a page of the plot frame (presentation/): PLTCHA
// with the drawing DCHAR, PLTPRO by the frame's line profile plot.
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/ftext.hpp"

namespace singleline {

/// The SINGLE LINE COMPUTATIONS menu.  POS: the vessel position (x, y, z,
/// roll, pitch, heading), read only.  IBRANCH (out): the next branch of the
/// main loop, set only on leaving by a jump (1 SYSTEM, 2 VESSEL RESPONSE,
/// 4 MOORING SYSTEM COMPUTATION) or Terminate (5); after a failure it keeps
/// the caller's value.  On entry every line's stored tension is refreshed to
/// its tension at POS.  The mooring system is left as it was found.
void SILICO(std::span<const float, 6> POS, int& IBRANCH);

/// COMPUTATION OF LINE DATA for line IL (its characteristic computed by the
/// catenary or the finite-element method): the user gives the fairlead
/// tension or the horizontal distance to the anchor; the configuration is
/// computed, reported (screen, report file), offered to the long-term store,
/// and its profile printed and plotted on request, until the menu's Return.
/// NCUR current levels with in-plane components VCURP, normal components
/// VCURN and depths ZCUR; TENS, XHOR the line's present tension (N) and
/// distance (m), shown as present values; POS the vessel position (3 or 6
/// components).  IERR: 0, or -1 after an error exit.
void COLIDA(int IL, int NCUR, std::span<const float> VCURP, std::span<const float> VCURN,
            std::span<const float> ZCUR, float TENS, float XHOR, std::span<const float> POS, int& IERR);

/// Prints the characteristic of line IL: NP rows of distance XL (m), tension
/// TENS, horizontal components TX, TY, vertical TZ, suspended length SUSP
/// (m) and anchor tension TENANC, forces in kN; on the screen with a pause
/// every 15 rows, then "Results to file ?" copies it to the report file.
void PRTCHA(int IL, std::span<const float> TX, std::span<const float> TY, std::span<const float> TZ,
            std::span<const float> SUSP, std::span<const float> TENS, std::span<const float> TENANC,
            std::span<const float> XL, std::span<const int> IUNIT, int NP);

/// Plot of the characteristic of line IL: total tension TENS and horizontal
/// tension TH against the distance XL, NP points; IFLAG 1 (a direct-input
/// table) shows no water depth, else WDEPTH (m).  SCREEN: on the screen
/// (true) or to a plot file.  TEXT is the prompt buffer, WORK a work array
/// of at least NP reals.
void PLTCHA(std::span<const int> IUNIT, std::string& TEXT, int IL, int IFLAG, float WDEPTH, std::span<const float> TENS,
            std::span<const float> TH, std::span<const float> XL, int NP, std::span<float> WORK, bool SCREEN);

/// Prints the line profile of N nodes (node 1 at the anchor): distance from
/// the fairlead X, lateral displacement LAT, depth DEPTH (m), tension T (N)
/// and angle from the vertical ANG (rad), from the fairlead down, with the
/// fairlead tension TENS (N) in the heading.  NSEG segments with LD integer
/// words each in SEG (word 2: number of elements) mark the segment
/// connections; ITD the touch-down node.  On the screen with pauses, then
/// "Results to file ?" copies it to the report file.
void PRTPRO(std::span<const float> X, std::span<const float> LAT, std::span<const float> DEPTH,
            std::span<const float> T, std::span<const float> ANG, int N, float TENS, int NSEG, int LD,
            std::span<const int> SEG, int ITD, std::span<const int> IUNIT);

/// Plot of the line profile: X as for PRTPRO, ELEV = -depth, the seabed at
/// the angle ANBOT; SCREEN as for PLTCHA.
void PLTPRO(std::span<const int> IUNIT, std::string& TEXT, int LINENO, std::span<const float> X,
            std::span<const float> ELEV, int N, int NSEG, int LD, std::span<const int> SEG, int ITD, float TENS,
            float ANBOT, bool SCREEN);

/// The title (50 characters) and the four figure texts (64 characters, each
/// ended by "*.") of a plot, as the plot frame takes them.
struct PlotTexts {
    plat::Text<50> title;
    std::array<plat::Text<64>, 4> figure;
};
/// Texts of the characteristic plot of line IL (IFLAG and WDEPTH as for PLTCHA).
PlotTexts characteristic_plot_texts(int IL, int IFLAG, float WDEPTH);
/// Texts of the profile plot of line LINENO for tension TENS (N), anchor
/// distance X1 and anchor depth DEPTH1 (m).
PlotTexts profile_plot_texts(int LINENO, float TENS, float X1, float DEPTH1);

}  // namespace singleline
