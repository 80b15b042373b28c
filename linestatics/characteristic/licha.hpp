// Tabulation of one vertical level of a line characteristic: by the catenary
// method (LICHA1, stepping the fairlead tension) or by the cable
// finite-element method (LICHA2, stepping the horizontal force), with the
// estimate of the current force normal to the line plane at the fairlead.
// Both take the line's definition (with the current acting on it) and ask
// their questions through the dialogue the caller hands in.
#pragma once

#include <span>

#include "frame/dialogue_port.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace linestatics {

/// Catenary characteristic of LINE at the fairlead depth offset DZFL (0 or
/// 2 m): for npocha tensions between a minimum and the characteristic's tmax
/// the span XL, tension TENS, its components TX (in plane), TY (normal, from
/// the line's current), TZ, suspended length SUSP, anchor tension TENANC and
/// the friction excess at the anchor AUX.  ZVES: the vessel's reference
/// depth.  IFLAG 1 asks for the tension range ("Min. Tension ( kN )", "Max.
/// Tension ( kN )"), 0 uses the estimate, -1 the range of the previous call.
/// IUNITS: the unit list (word 2 the screen, word 11 the error unit).  ISTAT
/// >= 0 success.  Where a buoy or part of the line lies above the water
/// surface in some rows (the model has no surface), a warning names the
/// line, the LEVEL (1 or 2) and those rows.
/// The rows lie on the grid of npocha tensions; for a line that a buoy or a
/// floating segment lifts, rows are put between rows of the grid that lie
/// far apart in distance.  NROWS: absent, the table holds npocha rows;
/// given as 0, it holds as many as it needs, up to the columns' room (the
/// store's 40), and NROWS gives back how many; given as N > 0, it holds N
/// (the second level of a characteristic holds as many as the first).
/// Where fewer rows are held than found, the rows kept are chosen by the
/// look-up's error.
void LICHA1(const LineDefinition& line, float DZFL, float ZVES, std::span<float> XL, std::span<float> TENS,
            std::span<float> TX, std::span<float> TY, std::span<float> TZ, std::span<float> SUSP,
            std::span<float> TENANC, std::span<float> AUX, int IFLAG, std::span<const int> IUNITS,
            frame::DialoguePort& user, int& ISTAT, int level = 1, int* NROWS = nullptr);

/// Finite-element characteristic of LINE at the level coordinate ZL (the
/// vertical distance from fairlead down to anchor); columns as for LICHA1, N
/// points = the extent of XL.  IFLAG 1 asks for the range ("Min. Horizontal
/// Tension (kN)", "Max. Tension (kN)"), 0 uses the estimate, -1 the range of
/// the previous call.  ISTAT 0, 1 with dummy entries at the slack end (after
/// a pause and a warning naming the point, its force and the reason),
/// negative failure.  Where the slack end holds no configuration of the line
/// (it would fold back behind its anchor) or does not rise, the table starts
/// at the lowest horizontal force from which it does, and a warning names
/// the line, the LEVEL (1 or 2) and that force.  The table of a line that a
/// buoy or a floating segment lifts starts at its own first configuration
/// below the estimated least force, where it has one (not below the force at
/// which the elements lying on the seabed sag through it), unless the user
/// gave that force.  Where a buoy or part of the line lies above the water
/// surface in some rows, a warning names the line, the level and those rows.
/// The rows lie on the grid of horizontal forces; for a line that a buoy or
/// a floating segment lifts, rows are put between rows of the grid that lie
/// far apart in distance, as for LICHA1.  NROWS: absent, the grid has as
/// many rows as the columns and the table holds as many; given, the grid
/// has the characteristic's npocha rows and the columns are the room for
/// the table, which holds as NROWS asks as for LICHA1 (given as 0, as many
/// as it needs; as N > 0, N), and NROWS gives back how many.  A table with
/// dummy entries holds its grid's rows.
void LICHA2(const LineDefinition& line, float ZL, std::span<float> XL, std::span<float> TENS, std::span<float> TX,
            std::span<float> TY, std::span<float> TZ, std::span<float> SUSP, std::span<float> TENANC,
            std::span<float> AUX, int IFLAG, frame::DialoguePort& user, int& ISTAT, int level = 1,
            int* NROWS = nullptr);

/// Of the last LICHA2: the largest distance below its table's rows at which
/// the search below them solved the line, under its current, folded back
/// past its anchor (no state of the line, so no row); 0 where it solved
/// none so.
float LICHA2_folded();

/// How CURFONO came by the fairlead's share of the current force across the
/// line's plane: SHORT_ARM where the fairlead lies within 1 m of the point
/// the line is taken as supported at (the moment is divided by 1 m);
/// CAPPED where the share from the moment (ESTIMATE, N) came out larger
/// than the whole force across the line (WHOLE, N), and the fairlead is
/// given half the whole force.
struct FairleadShare {
    bool short_arm = false, capped = false;
    float estimate = 0.0f, whole = 0.0f;
};

/// Current force normal to the line plane of LINE (its current) for a solved
/// configuration XNODE (fairlead frame, node 1 at the anchor): the total FTOT
/// and its share FY at the fairlead (the line taken as supported at the
/// fairlead and at the touch-down node IBTEL, else the anchor), and HOW
/// that share was come by.  It writes nothing itself: its caller says once
/// per table where the share is rough (warn_fairlead_share).  IUNIT takes
/// the messages of the current's look-up.
void CURFONO(float RHO, const LineDefinition& line, int IBTEL, const plat::Array2<float>& XNODE, float& FTOT,
             float& FY, int IUNIT, FairleadShare& how);

/// Warns on IUNIT when the normal force FY turns the fairlead force FL by more
/// than 10 degrees.
void CURANG(float FY, float FL, int IUNIT);

}  // namespace linestatics
