// Readers of the text output of the wave-diffraction program WAMIT.
//
//   WAMPAR   gravity, length scale L, water depth and water density from the
//            run log (the ".out" file), read from the unit's current position.
//   RWFMWAM  the motion transfer-function table (numeric file 4): blocks of 6
//            lines (period, heading, mode, modulus, phase, Re, Im) per period
//            and heading.  Mode 1 scans (counts, order, title), mode 2 reads
//            into tf(6, nfre, ndir), rotations divided by L.
//   RWDCWAM  the mean-drift table (numeric files 8 and 9): blocks of up to 12
//            lines (period, heading, heading, mode, modulus, phase, ...); mode
//            2 stores modulus * rho g L^k with the sign of the phase into
//            coef(ndir, nfre, ndof).
//   SORTIX   an index list ordering a real array.
//
// A table is an optional title line followed by the data lines; the order of
// periods and headings is taken from their first change.  The read call gets
// ndir = scanned count + 1 and fills directions 1..ndir-1, leaving the last
// one to the caller to close the circle.  Directions come back in radians,
// frequencies as 2 pi / period.  The read call checks every line against the
// block it is read into: the headings are those of the first period and the
// periods follow the scan's order, so a table with a block missing, doubled
// or swapped is refused, with the file, the line and what was expected,
// instead of having its values stored at the wrong period or heading.  A mode
// stands once in a block (a drift block holds the modes of the first block);
// nothing may follow the last block.
//
// Status: ierr = -1 on failure with the message lines on msgunit; unchanged
// on success.  A table whose mode numbers lie outside 1..6, whose drift
// blocks hold 13 lines or more, or that yields no direction, is refused.
// A water depth given as "infinite" comes back as INFINITE_DEPTH.
#pragma once

#include <complex>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace hydro {

/// The water depth the store holds for infinite depth (every depth of
/// 100000 m or more is infinite).
inline constexpr float INFINITE_DEPTH = 1.0e6f;

void WAMPAR(int unit, float& gravity, float& lscale, float& depth, float& density, int msgunit, int& ierr);

void RWFMWAM(int unit, int msgunit, int mode, float lscale, int& ititle, int& nfre, int& ndir, int& iordf, int& iordd,
             plat::Array1<float>& fre, plat::Array1<float>& dir, plat::Array3<std::complex<float>>& tf,
             std::string& idtext, int& ierr);

void RWDCWAM(int unit, int msgunit, int mode, float lscale, float gravity, float density, int& ititle, int& nfre,
             int& ndir, int& nlblk, int& iordf, int& iordd, int ndof, plat::Array1<float>& fre,
             plat::Array1<float>& dir, plat::Array3<float>& coef, std::string& idtext, int& ierr);

void SORTIX(const plat::Array1<float>& values, plat::Array1<int>& index, int order = 1);

}  // namespace hydro
