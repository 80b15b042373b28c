// The common segment table of the computed line characteristics: the
// segment questions (MODSEG), giving a characteristic a block of new entries
// (CRESEG) and taking a characteristic's block away (DELSEG).
//
// The entries of a characteristic form one block ISEG1(ic) .. ISEG1(ic) +
// NSEG(ic) - 1; the blocks fill the table from entry 1 without gaps, so
// NSEGUS entries are in use and new blocks go from NSEGUS + 1 on.
//
// ISEG1 and NSEG are the per-characteristic columns (element ic - 1 of the
// span is characteristic ic); SEGINT (5, mxseg) and SEGREAL (29, mxseg) are
// the segment tables of MOORSYS.  Error lines go to UNIT.
//
//     int nnew = 3, ist = 0;
//     sysdef::CRESEG(ic, nnew, iseg1, nseg, ncha, nsegus, 200, 6, ist);
//     for (int k = 1; k <= nseg[ic - 1]; ++k)
//         sysdef::MODSEG(k, ic, iflag, rflag, iseg1, 5, 29, segint, segreal, 20, 6, ist);
#pragma once

#include <span>

#include "platform/farray.hpp"

namespace sysdef {

/// Asks the items of segment ISEGC (1..nseg) of characteristic ICH that the
/// flags select and stores the answers in its entry ISEG1(ICH) + ISEGC - 1.
/// IFLAG: 1 number of elements, 2 buoy (a third flag has no effect); RFLAG:
/// 1 length, 2 diameter, 3 modulus, 4 factor of elasticity, 5 weight in
/// water, 6 ratio of weights, 7 normal drag, 8 longitudinal drag, 9
/// breaking load; a flag of 1 asks the item.  Forces in kN, stored in N.
/// ISTAT 0, the status of the questions (negative: batch failure), or -1
/// when the entry lies outside the segment table.
void MODSEG(int isegc, int ich, std::span<const int> iflag, std::span<const int> rflag, std::span<const int> iseg1,
            int ni, int nr, plat::Array2<int>& segint, plat::Array2<float>& segreal, int mxbuoy, int unit, int& istat);

/// Gives characteristic ICNEW a new block of NNEW entries from NSEGUS + 1 on.
/// NNEW (in/out) returns the number actually given: when the table has too
/// little room a warning names the shortfall and only what fits is given.
/// ICNEW 0 does nothing; NNEW 0 gives the characteristic no block (ISEG1 and
/// NSEG 0).  ICNEW outside 1..NCHA or NSEGUS outside 0..MXSEG: error lines
/// and ISTAT -1, no change.  The new entries keep what they held.
void CRESEG(int icnew, int& nnew, std::span<int> iseg1, std::span<int> nseg, int ncha, int& nsegus, int mxseg,
            int unit, int& istat);

/// Removes the block of characteristic ICDEL and closes the gap: every entry
/// above the block moves down by its size, and every characteristic 1..NCHA
/// whose block lay above it gets its ISEG1 lowered by the same amount, so
/// the table stays packed whatever order the blocks are in.  NSEGUS drops
/// by the block size; ISEG1 and NSEG of ICDEL are left for the caller to
/// reset.  ICDEL 0 does nothing; ICDEL outside 1..NCHA, or a block that does
/// not lie inside entries 1..NSEGUS: error lines and ISTAT -1, no change.
void DELSEG(int icdel, std::span<int> iseg1, std::span<const int> nseg, int ncha, int& nsegus, int ni, int nr,
            plat::Array2<int>& segint, plat::Array2<float>& segreal, int unit, int& istat);

/// True when characteristic IC's block lies inside entries 1..NSEGUS (an
/// empty block always does).
bool segment_block_ok(int ic, std::span<const int> iseg1, std::span<const int> nseg, int nsegus);

}  // namespace sysdef
